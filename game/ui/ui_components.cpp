/*
 * Tells the engine how to build the interface classes from content and how to hand them their
 * services. RegisterUiComponents first lists each class with its base and fields, then the data
 * assets, then the Construct methods to call on each class that takes services. The two templates
 * above it turn those method pointers into injectors: the parameter types of a Construct decide
 * what is resolved from the container, so no service is named here. A class that gains a field or
 * a Construct has to be given it in this list as well.
 */
#include "game/ui/ui_components.h"

#include <tuple>
#include <type_traits>

#include "engine/assets/component_registry.h"
#include "engine/di/injection.h"
#include "game/level/level_service.h"
#include "game/level/progress_service.h"
#include "game/services/audio_service.h"
#include "game/services/connection_service.h"
#include "game/services/hint_service.h"
#include "game/services/settings_service.h"
#include "game/services/vorlin_service.h"
#include "game/ui/base_button.h"
#include "game/ui/base_ui_item.h"
#include "game/ui/base_window.h"
#include "game/ui/block_ui.h"
#include "game/ui/connection_ui.h"
#include "game/ui/debug_service.h"
#include "game/ui/debug_ui_controller.h"
#include "game/ui/hint_button.h"
#include "game/ui/hold_area_ui_controller.h"
#include "game/ui/level_num_text.h"
#include "game/ui/level_task_text.h"
#include "game/ui/loading_scene_ui.h"
#include "game/ui/loose_ui_window.h"
#include "game/ui/losing_emojis.h"
#include "game/ui/next_level_button.h"
#include "game/ui/rate_us_popup.h"
#include "game/ui/restart_button.h"
#include "game/ui/right_corner_content.h"
#include "game/ui/settings_panels.h"
#include "game/ui/slider_controller.h"
#include "game/ui/ui.h"
#include "game/ui/ui_service.h"
#include "game/ui/ui_show_hide_transition.h"
#include "game/ui/win_effect_controller.h"

namespace {

using engine::di::Container;

// Works out the needed services from the signature of `method`. C is deduced apart from Self, so a
// method declared in a base class can be called on a derived object: for DefaultWindow, Self is
// DefaultWindow and C is the class that declares Construct.
template <class Self, class C, class... Args>
void CallConstruct(Self& self, Container& container, void (C::*method)(Args...)) {
  // Braces fix the order: dependencies are resolved left to right.
  std::tuple<Args...> args{engine::di::detail::ResolveArg<Args>(container)...};
  // The arguments are passed on as the tuple's own elements. For a reference parameter the element
  // is itself a reference, so Construct gets the resolved service and not a copy of it.
  std::apply([&](auto&... a) { (self.*method)(a...); }, args);
}

// Each class up the chain has its own Construct for the services it keeps; the container runs
// them base first, as the classes list them.
template <class T, class... Methods>
void RegisterConstructs(Methods... methods) {
  // The method pointers are captured by value because the injector runs long after this call has
  // returned. The key is the type T itself, which is why classes that add no Construct of their
  // own, such as DefaultWindow, still have a line below.
  engine::di::RegisterInjector(typeid(T), [methods...](engine::Component& component, Container& container) {
    // The injector is handed a plain Component, so the real type is recovered here; a component
    // that is not a T makes the cast throw std::bad_cast. The fold below then runs the methods
    // from left to right.
    T& self = dynamic_cast<T&>(component);
    (CallConstruct(self, container, methods), ...);
  });
}

}  // namespace

// Classes such as SettingsUI and SettingsPopUp name this function as a friend, which lets it take
// the addresses of their private fields. Moving those entries into a helper function would lose
// that access.
void RegisterUiComponents() {
  using R = engine::ComponentRegistry;
  R::RegisterEnum<UIShowHideMode>("UIShowHideMode", {{"general", UIShowHideMode::general},
                                                     {"OpenAnimation", UIShowHideMode::OpenAnimation},
                                                     {"CloseAnimation", UIShowHideMode::CloseAnimation},
                                                     {"BothAnimation", UIShowHideMode::BothAnimation}});

  // Has no fields to fill: its mode is worked out at run time from the clips of the item, by
  // SetShowHideMode.
  R::Register<UIShowHideTransition>("UIShowHideTransition");
  // The limits suit what the transition does with the values. A duration of 0 is allowed and
  // switches the item at once instead of fading it, and a delay of 0.01 or less starts without a
  // wait.
  R::Register<BaseUiItem>("BaseUiItem")
      .Field("AnimationComponent", &BaseUiItem::AnimationComponent)
      .Field("OpenAnimation", &BaseUiItem::OpenAnimation)
      .Field("CloseAnimation", &BaseUiItem::CloseAnimation)
      .Field("showDuration", &BaseUiItem::showDuration, engine::Between(0.0f, 5.0f))
      .Field("hideDuration", &BaseUiItem::hideDuration, engine::Between(0.0f, 1.0f))
      .Field("delay", &BaseUiItem::delay, engine::Between(0.0f, 10.0f));
  // Base links a class to the entry of its parent, so the shared fields are listed once.
  // SettingsPopUp, for example, names BaseWindow, which names BaseUiItem, where showDuration is
  // listed.
  R::Register<BaseWindow>("BaseWindow").Base<BaseUiItem>().Field("CloseButtons", &BaseWindow::CloseButtons);
  R::Register<BaseButton>("BaseButton")
      .Base<BaseUiItem>()
      .Field("onStateObjects", &BaseButton::onStateObjects)
      .Field("offStateObjects", &BaseButton::offStateObjects)
      .Field("onHoldButtonObjects", &BaseButton::onHoldButtonObjects);

  // Adds no fields to those of BaseWindow, as DefaultButton and CloseSpace add none to those of
  // BaseButton.
  R::Register<DefaultWindow>("DefaultWindow").Base<BaseWindow>();
  R::Register<DefaultButton>("DefaultButton").Base<BaseButton>();
  R::Register<CloseSpace>("CloseSpace").Base<BaseButton>();
  R::Register<BlockUI>("BlockUI").Base<BaseWindow>();
  R::Register<RightCornerContent>("RightCornerContent").Base<BaseWindow>();
  R::Register<LoadingSceneUI>("LoadingSceneUI").Base<BaseWindow>();
  R::Register<NextLevelButton>("NextLevelButton").Base<BaseButton>();
  R::Register<HintButton>("HintButton")
      .Base<BaseButton>()
      .Field("loadingObjects", &HintButton::loadingObjects)
      .Field("defaultObjects", &HintButton::defaultObjects);
  R::Register<RestartButton>("RestartButton").Base<BaseButton>();
  // The field names repeat the members' spelling, leading underscore included. They are strings,
  // so renaming a member does not rename them.
  R::Register<LooseUIWindow>("LooseUIWindow")
      .Base<BaseWindow>()
      .Field("_losingEmojis", &LooseUIWindow::_losingEmojis)
      .Field("_button", &LooseUIWindow::_button)
      .Field("losingEmoji", &LooseUIWindow::losingEmoji);

  // Registered without a Base, so none of the item, window or button fields are listed for it.
  R::Register<LevelNumText>("LevelNumText").Field("_levelNumText", &LevelNumText::_levelNumText);
  R::Register<LevelTaskText>("LevelTaskText").Field("_levelTaskText", &LevelTaskText::_levelTaskText);
  // Has neither fields here nor an entry among the injectors below.
  R::Register<HoldAreaUIController>("HoldAreaUIController");
  R::Register<WinEffectController>("WinEffectController")
      .Field("_winConfetti", &WinEffectController::_winConfetti)
      .Field("checkAnim", &WinEffectController::checkAnim);
  R::Register<ConnectionUI>("ConnectionUI")
      .Field("noConnectionWindow", &ConnectionUI::noConnectionWindow)
      .Field("badConnectionWindow", &ConnectionUI::badConnectionWindow);
  // The slider given here is the one Awake subscribes to; if it is left empty, Awake logs an error
  // and no value change is forwarded.
  R::Register<Yarrik_UI::SliderController>("SliderController")
      .Field("slider", &Yarrik_UI::SliderController::slider);
  R::Register<DebugUiController>("DebugUiController")
      .Base<BaseWindow>()
      .Field("sliderController", &DebugUiController::sliderController)
      .Field("levelNumInSlider", &DebugUiController::levelNumInSlider)
      .Field("leftButton", &DebugUiController::leftButton)
      .Field("rightButton", &DebugUiController::rightButton)
      .Field("debugMenu", &DebugUiController::debugMenu);
  R::Register<Ombrel::SettingsButton>("SettingsButton").Base<BaseButton>();
  R::Register<Ombrel::SettingsPopUp>("SettingsPopUp")
      .Base<BaseWindow>()
      .Field("m_vibroButton", &Ombrel::SettingsPopUp::m_vibroButton)
      .Field("m_soundButton", &Ombrel::SettingsPopUp::m_soundButton)
      .Field("m_musicButton", &Ombrel::SettingsPopUp::m_musicButton)
      .Field("m_gdprButton", &Ombrel::SettingsPopUp::m_gdprButton)
      .Field("m_debugButton", &Ombrel::SettingsPopUp::m_debugButton)
      .Field("m_supportButton", &Ombrel::SettingsPopUp::m_supportButton);
  // Its button fields largely match those of SettingsPopUp, but it is a separate class outside the
  // Ombrel namespace, so a switch added to both needs an entry in both. m_buttonGroup is a
  // RectTransform, not a button.
  R::Register<SettingsUI>("SettingsUI")
      .Base<BaseWindow>()
      .Field("m_settingsButton", &SettingsUI::m_settingsButton)
      .Field("m_vibroButton", &SettingsUI::m_vibroButton)
      .Field("m_soundButton", &SettingsUI::m_soundButton)
      .Field("m_musicButton", &SettingsUI::m_musicButton)
      .Field("m_gdprButton", &SettingsUI::m_gdprButton)
      .Field("m_debugButton", &SettingsUI::m_debugButton)
      .Field("m_buttonGroup", &SettingsUI::m_buttonGroup);
  R::Register<Yarrik_UI::Elements::StarItem>("StarItem")
      .Field("m_emptySprite", &Yarrik_UI::Elements::StarItem::m_emptySprite)
      .Field("m_fullSprite", &Yarrik_UI::Elements::StarItem::m_fullSprite)
      .Field("m_defaultState", &Yarrik_UI::Elements::StarItem::m_defaultState);
  R::Register<Yarrik_UI::Elements::StarsBar>("StarsBar")
      .Field("m_stars", &Yarrik_UI::Elements::StarsBar::m_stars);
  R::Register<RateUsButton>("RateUsButton")
      .Base<BaseButton>()
      .Field("offSprite", &RateUsButton::offSprite)
      .Field("onSprite", &RateUsButton::onSprite);
  R::Register<RateUsPopup>("RateUsPopup")
      .Base<BaseWindow>()
      .Field("m_stars", &RateUsPopup::m_stars)
      .Field("m_rateButton", &RateUsPopup::m_rateButton)
      .Field("m_closeButton", &RateUsPopup::m_closeButton);

  // The lose window shows one of these at every fail; it cannot do without.
  R::RegisterData<LosingEmojis>("LosingEmojis")
      .Field("emojis", &LosingEmojis::emojis,
             engine::Validator<std::vector<std::shared_ptr<engine::Sprite>>>(
                 [](const std::vector<std::shared_ptr<engine::Sprite>>& emojis) {
                   // The returned text is the complaint, and an empty one accepts the list. Only
                   // the count is looked at: a list with no entries is refused, a list with one
                   // entry passes.
                   return emojis.empty() ? std::string("must hold at least one picture") : std::string();
                 }));
  // Registered as data because UI is an asset and not a component. It has no injector below
  // either, since BindUI passes it the container directly.
  R::RegisterData<UI>("UI")
      .Field("MainCanvas", &UI::MainCanvas)
      .Field("BlockCanvas", &UI::BlockCanvas)
      .Field("OverlayCanvas", &UI::OverlayCanvas)
      .Field("EventSystem", &UI::EventSystem)
      .Field("uiElements", &UI::uiElements)
      .Field("overlayUIElements", &UI::overlayUIElements);

  // From here on each line gives a class and the Construct methods to run on it, in the order they
  // are written.
  RegisterConstructs<DefaultWindow>(&BaseWindow::Construct);
  RegisterConstructs<DefaultButton>(&BaseButton::Construct);
  RegisterConstructs<CloseSpace>(&BaseButton::Construct);
  // The base's Construct comes first, so the services kept by BaseWindow are in place when
  // BlockUI's own runs. The same order holds for the other classes with two methods.
  RegisterConstructs<BlockUI>(&BaseWindow::Construct, &BlockUI::Construct);
  RegisterConstructs<RightCornerContent>(&BaseWindow::Construct, &RightCornerContent::Construct);
  RegisterConstructs<LoadingSceneUI>(&BaseWindow::Construct, &LoadingSceneUI::Construct);
  RegisterConstructs<NextLevelButton>(&BaseButton::Construct, &NextLevelButton::Construct);
  RegisterConstructs<HintButton>(&BaseButton::Construct, &HintButton::Construct);
  RegisterConstructs<RestartButton>(&BaseButton::Construct, &RestartButton::Construct);
  RegisterConstructs<LooseUIWindow>(&BaseWindow::Construct, &LooseUIWindow::Construct);
  // Has a single Construct of its own and no base one to run before it.
  RegisterConstructs<LevelNumText>(&LevelNumText::Construct);
  RegisterConstructs<LevelTaskText>(&LevelTaskText::Construct);
  RegisterConstructs<WinEffectController>(&WinEffectController::Construct);
  RegisterConstructs<ConnectionUI>(&ConnectionUI::Construct);
  RegisterConstructs<DebugUiController>(&BaseWindow::Construct, &DebugUiController::Construct);
  RegisterConstructs<Ombrel::SettingsButton>(&BaseButton::Construct);
  RegisterConstructs<Ombrel::SettingsPopUp>(&BaseWindow::Construct, &Ombrel::SettingsPopUp::Construct);
  // SettingsUI::Construct takes four references, so the container is asked for the settings,
  // debug, level and UI services, in that order, after BaseWindow::Construct has finished.
  RegisterConstructs<SettingsUI>(&BaseWindow::Construct, &SettingsUI::Construct);
  RegisterConstructs<RateUsButton>(&BaseButton::Construct);
  RegisterConstructs<RateUsPopup>(&BaseWindow::Construct, &RateUsPopup::Construct);
}
