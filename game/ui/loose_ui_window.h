#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_image.h"
#include "game/ui/base_button.h"
#include "game/ui/base_window.h"
#include "game/ui/losing_emojis.h"

class HintService;
namespace Infrastructure {
class LevelService;
}

// The lose window: shown by every fail with the next emoji of its list, together with its button;
// hidden by a reset, a win or a hint about to play. Physics levels may move the emoji.
class LooseUIWindow : public BaseWindow {
 public:
  std::string TypeName() const override { return "LooseUIWindow"; }

  void Construct(Infrastructure::LevelService& levelService, Ombrel::UIService& uiService,
                 HintService& hintService);

  int EmojiIndex() const { return emojiIndex; }

 protected:
  void OnAwake() override;

 private:
  friend void RegisterUiComponents();

  // The window's own show and hide take its button along; close buttons hide the window alone.
  void Show();
  void Hide();
  void MoveEmoji(engine::Vec2 p);

  std::shared_ptr<LosingEmojis> _losingEmojis;
  engine::Ref<BaseButton> _button;
  engine::Ref<engine::UiImage> losingEmoji;
  Infrastructure::LevelService* levelService = nullptr;
  int emojiIndex = 0;
  Ombrel::UIService* _uiService = nullptr;
  engine::Vec2 defaultLosingImagePos;
  bool defaultPosTaken = false;
  HintService* _hintService = nullptr;
};
