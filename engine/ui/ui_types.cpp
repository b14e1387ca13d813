/*
 * Ties the names used in content to component types, their base types and their fields. The fields
 * are private and are named here by member pointer, which the friend declarations in the classes
 * allow. No setter is involved, so its checks and updates do not run for these values;
 * RectTransform and Slider catch up in Awake(), the one by placing its transform, the other by
 * bringing its range and value in order.
 */
#include "engine/ui/ui_types.h"

#include "engine/assets/component_registry.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

namespace engine {

void RegisterUiTypes() {
  using R = ComponentRegistry;
  R::RegisterEnum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                             {"UpperCenter", TextAnchor::UpperCenter},
                                             {"UpperRight", TextAnchor::UpperRight},
                                             {"MiddleLeft", TextAnchor::MiddleLeft},
                                             {"MiddleCenter", TextAnchor::MiddleCenter},
                                             {"MiddleRight", TextAnchor::MiddleRight},
                                             {"LowerLeft", TextAnchor::LowerLeft},
                                             {"LowerCenter", TextAnchor::LowerCenter},
                                             {"LowerRight", TextAnchor::LowerRight}});

  // A position stored this way leaves syncedVersion_ at kNeverWritten, so anchoredPosition()
  // returns it unchanged until Awake() has written it to the transform.
  R::Register<RectTransform>("RectTransform")
      .Field("anchorMin", &RectTransform::anchorMin_)
      .Field("anchorMax", &RectTransform::anchorMax_)
      .Field("pivot", &RectTransform::pivot_)
      .Field("anchoredPosition", &RectTransform::anchoredPosition_)
      .Field("sizeDelta", &RectTransform::sizeDelta_);
  R::Register<Canvas>("Canvas")
      .Field("sortingOrder", &Canvas::sortingOrder_)
      .Field("referenceResolution", &Canvas::referenceResolution_)
      .Field("matchWidthOrHeight", &Canvas::match_);
  R::Register<CanvasGroup>("CanvasGroup")
      .Field("alpha", &CanvasGroup::alpha_)
      .Field("interactable", &CanvasGroup::interactable_)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts_)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_);
  // Holds the fields that Image and Text share by naming Graphic as their base.
  R::Register<Graphic>("Graphic")
      .Field("color", &Graphic::color_)
      .Field("raycastTarget", &Graphic::raycastTarget_);
  R::Register<UiImage>("Image").Base<Graphic>().Field("sprite", &UiImage::sprite_);
  // The font path has no field here, so a text starts with Font::kDefaultPath until code calls
  // SetFontPath(). dirty_ starts out true, so stored values reach the first rendering without a
  // setter.
  R::Register<Text>("Text")
      .Base<Graphic>()
      .Field("text", &Text::text_)
      .Field("fontSize", &Text::fontSize_)
      .Field("alignment", &Text::alignment_);
  R::Register<Selectable>("Selectable").Field("interactable", &Selectable::interactable_);
  R::Register<Button>("Button").Base<Selectable>();
  // Both part references may stay empty: UpdateVisuals() skips a missing part, and with neither
  // set UpdateDrag() uses the slider's own rectangle as the track.
  R::Register<Slider>("Slider")
      .Base<Selectable>()
      .Field("minValue", &Slider::min_)
      .Field("maxValue", &Slider::max_)
      .Field("wholeNumbers", &Slider::wholeNumbers_)
      .Field("value", &Slider::value_)
      .Field("fillRect", &Slider::fill_)
      .Field("handleRect", &Slider::handle_);
  R::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup").Field("spacing", &HorizontalLayoutGroup::spacing_);
  // The string need not match the member's name. Content depends on the string, so a member can be
  // renamed alone but a string cannot.
  R::Register<EventSystem>("EventSystem").Field("pixelDragThreshold", &EventSystem::dragThreshold_);
}

}  // namespace engine
