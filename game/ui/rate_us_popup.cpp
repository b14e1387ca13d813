/*
 * Runs the rating flow from a won level to the store page. A win at the chosen level number makes
 * the popup ask the SDK service, whose callback event brings up the star window after a delay. A
 * tapped star reports to its bar, the bar stores the rating and raises Rated, and the popup then
 * lights the submit button. Submitting reads the rating back from the bar, may open the store
 * link, and closes the popup for good.
 */
#include "game/ui/rate_us_popup.h"

#include <cctype>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/task.h"
#include "engine/device/app_identity.h"
#include "engine/device/url.h"
#include "engine/render/sprite.h"
#include "game/level/level_service.h"
#include "game/level/progress_service.h"
#include "game/services/vorlin_service.h"

namespace Yarrik_UI::Elements {

// ---------------------------------------------------------------- stars

void StarItem::OnEnable() {
  image = GetComponent<engine::UiImage>();
  button = GetComponent<engine::Button>();
  if (button) {
    clickToken = button->onClick.Subscribe([this] { OnClicked(); }, this);
  } else {
    engine::Log::Error("StarItem on '" + gameObject()->Path() + "' needs a Button on its object");
  }
  // Comes after the image lookup, since SetActive can only change the sprite of an image already
  // found. Every enable puts the star back to its default state.
  SetActive(m_defaultState);
}

// Re-enabling must not stack a second click handler.
void StarItem::OnDisable() {
  if (button) button->onClick.Unsubscribe(clickToken);
  clickToken = 0;
}

void StarItem::SetActive(bool value) {
  active = value;
  if (image) image->SetSprite(value ? m_fullSprite : m_emptySprite);
}

// The star does not fill itself; whoever listens to Clicked decides which stars are full.
void StarItem::OnClicked() {
  if (Clicked.HasSubscribers()) Clicked.Raise();
}

void StarsBar::Start() {
  for (size_t i = 0; i < m_stars.size(); ++i) {
    if (!m_stars[i]) continue;
    // The position in the list gives the rating: the star at index 2 reports 3. An empty slot is
    // skipped but still uses up its number.
    const int starRating = static_cast<int>(i) + 1;
    m_stars[i]->Clicked.Subscribe([this, starRating] { OnStarSelect(starRating); }, this);
  }
}

// Redraws the whole row, so a lower choice also empties stars: with 3, indexes 0 to 2 are full and
// the rest empty. The rating is stored before Rated is raised, so listeners already read the new
// value.
void StarsBar::OnStarSelect(int starRating) {
  rating = starRating;
  for (size_t i = 0; i < m_stars.size(); ++i) {
    if (m_stars[i]) m_stars[i]->SetActive(static_cast<int>(i) < starRating);
  }
  if (Rated.HasSubscribers()) Rated.Raise();
}

}  // namespace Yarrik_UI::Elements

// ---------------------------------------------------------------- submit button

engine::UiImage* RateUsButton::ButtonImage() const {
  // Falls back to an image on its own object when there is no toolkit button. Either way the
  // result can be null, so callers test it.
  return _button ? _button->image() : GetComponent<engine::UiImage>();
}

void RateUsButton::SetOnOffSprite(bool state) {
  if (engine::UiImage* picture = ButtonImage()) picture->SetSprite(state ? onSprite : offSprite);
}

// ---------------------------------------------------------------- popup

namespace {

// One host shared by all popups, created on first use. SetStoreHost is the only writer, so
// GooglePlayLink can use the value without checking it again.
std::string& StoreHostValue() {
  static std::string host = RateUsPopup::DefaultStoreHost;
  return host;
}

// A host name only: nothing that could change the scheme, the port, the user or the path.
bool IsHostName(const std::string& host) {
  if (host.empty() || host.size() > 253 || host.front() == '.' || host.back() == '.') return false;
  for (char c : host) {
    // The cast matters: isalnum is undefined for negative char values. "a-b.c" passes, while
    // "a:80", "a/b" and "u@a" are refused.
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') return false;
  }
  return host.find("..") == std::string::npos;
}

// A package name as stores know it: dot-separated words of letters, digits and underscores.
bool IsPackageName(const std::string& id) {
  // Together these tests keep every dot-separated word non-empty.
  if (id.empty() || id.front() == '.' || id.back() == '.' || id.find("..") != std::string::npos) return false;
  for (char c : id) {
    // No character that passes has a meaning in a URL query, so the name can be appended to the
    // link unescaped.
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.') return false;
  }
  return true;
}

}  // namespace

bool RateUsPopup::SetStoreHost(const std::string& host) {
  if (!IsHostName(host)) {
    engine::Log::Error("setting 'storeHost': \"" + host + "\" is not a host name; keeping \"" +
                       StoreHostValue() + "\"");
    return false;
  }
  StoreHostValue() = host;
  return true;
}

const std::string& RateUsPopup::StoreHost() { return StoreHostValue(); }

// Returns an empty string on a bad identifier, which Submit takes as nothing to open.
std::string RateUsPopup::GooglePlayLink() {
  const std::string id = engine::ApplicationIdentifier();
  if (!IsPackageName(id)) {
    engine::Log::Error("The application identifier \"" + id + "\" is not a package name; no store link");
    return "";
  }
  return "https://" + StoreHostValue() + StorePath + id;
}

void RateUsPopup::Construct(Ombrel::VorlinService& vorlinService,
                            Infrastructure::ProgressService& progressService,
                            Infrastructure::LevelService& levelService) {
  _vorlinService = &vorlinService;
  _progressService = &progressService;
  _levelService = &levelService;
}

void RateUsPopup::OnAwake() {
  BaseWindow::OnAwake();
  if (!_vorlinService || !_progressService || !_levelService)
    engine::Log::Error("RateUsPopup on '" + gameObject()->Path() + "' was made without its services");
}

void RateUsPopup::Start() {
  if (!_vorlinService || !_progressService || !_levelService) return;
  levelWonToken = _levelService->OnLevelWon.Subscribe([this] { Check(); }, this);
  subscribed = true;
  _vorlinService->OnCustomRateUsPopUpCalled.Subscribe([this] { ShowCustomPopUp(); }, this);
  if (m_stars) m_stars->Rated.Subscribe([this] { OnRated(); }, this);
  if (m_rateButton) m_rateButton->OnClicked.Subscribe([this] { Submit(); }, this);
  if (m_closeButton) m_closeButton->OnClicked.Subscribe([this] { HideCustomPopUp(); }, this);
  if (m_rateButton) m_rateButton->SetOnOffSprite(false);
}

// The progress advances after the won handlers, so this is the won level's number.
void RateUsPopup::Check() {
  const int n = _progressService->LevelShowNumber();
  // With the level set to 4, a win at 3 changes nothing and keeps waiting, a win at 4 asks the
  // SDK, and a win at 7 only stops listening.
  if (n == m_rateUsLevel) {
    ShowRateUs();
  } else if (n > m_rateUsLevel) {
    Unsubscribe();
  }
}

void RateUsPopup::ShowRateUs() {
  _vorlinService->ShowRateUsPopup();
  Unsubscribe();
}

// Drops only the win handler; the SDK callback stays subscribed, so its answer can still open the
// popup. The flag makes a repeated call harmless.
void RateUsPopup::Unsubscribe() {
  if (!subscribed) return;
  _levelService->OnLevelWon.Unsubscribe(levelWonToken);
  subscribed = false;
}

// Takes pointer input at once, a second before it shows. The delays are real time and nothing
// cancels them, so each continuation first checks that the popup still exists.
void RateUsPopup::ShowCustomPopUp() {
  if (_canvasGroup) {
    _canvasGroup->SetInteractable(true);
    _canvasGroup->SetBlocksRaycasts(true);
  }
  engine::Ref<RateUsPopup> self(this);
  engine::DelayRealSeconds(ShowDelaySeconds).OnCompleted([self] {
    if (!self) return;
    self->Show();
    // Started only once the window shows, so the close button comes 1 + 3 = 4 seconds after the
    // callback.
    engine::DelayRealSeconds(CloseButtonDelaySeconds).OnCompleted([self] {
      if (self && self->m_closeButton) self->m_closeButton->Show();
    });
  });
}

void RateUsPopup::OnRated() {
  if (!m_rateButton) return;
  m_rateButton->SetOnOffSprite(true);
  if (engine::UiImage* picture = m_rateButton->ButtonImage()) picture->SetRaycastTarget(true);
}

// A rating of 4 or 5 opens the store. A lower one, a missing star row or an empty link just closes
// the popup.
void RateUsPopup::Submit() {
  if (m_stars && m_stars->Rating() > 3) {
    const std::string link = GooglePlayLink();
    if (!link.empty()) engine::Url::Open(link);
  }
  HideCustomPopUp();
}

void RateUsPopup::HideCustomPopUp() {
  Hide();
  // Delayed by the hide time, so the object outlives its own hiding.
  engine::Destroy(gameObject(), hideDuration);
}
