#include "game/ui/loose_ui_window.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/level/level_service.h"
#include "game/services/hint_service.h"
#include "game/ui/ui_service.h"

namespace {
// Below this squared length a position counts as the zero vector.
constexpr float kZeroSqrLength = 1e-10f;
}  // namespace

void LooseUIWindow::Construct(Infrastructure::LevelService& levelService, Ombrel::UIService& uiService,
                              HintService& hintService) {
  this->levelService = &levelService;
  _uiService = &uiService;
  _hintService = &hintService;
}

void LooseUIWindow::OnAwake() {
  BaseWindow::OnAwake();
  if (!levelService || !_uiService || !_hintService) {
    engine::Log::Error("LooseUIWindow on '" + gameObject()->Path() + "' was made without its services");
    return;
  }
  levelService->OnLevelFailed.Subscribe([this] { Show(); }, this);
  levelService->OnResetDataBetweenLevels.Subscribe([this] { Hide(); }, this);
  levelService->OnLevelWon.Subscribe([this] { Hide(); }, this);
  _hintService->OnPreHintActivated.Subscribe([this] { Hide(); }, this);
  _uiService->OnFailImagePosUpdated.Subscribe([this](engine::Vec2 p) { MoveEmoji(p); }, this);
}

void LooseUIWindow::Show() {
  if (_losingEmojis && !_losingEmojis->emojis.empty()) {
    const int count = static_cast<int>(_losingEmojis->emojis.size());
    if (emojiIndex < 0 || emojiIndex >= count) emojiIndex = 0;
    if (losingEmoji) losingEmoji->SetSprite(_losingEmojis->emojis[emojiIndex]);
    emojiIndex = (emojiIndex + 1) % count;
  } else {
    engine::Log::Error("LooseUIWindow on '" + gameObject()->Path() + "' has no emojis to show");
  }
  BaseWindow::Show();
  if (_button) _button->Show();
}

void LooseUIWindow::Hide() {
  BaseWindow::Hide();
  if (_button) _button->Hide();
}

void LooseUIWindow::MoveEmoji(engine::Vec2 p) {
  if (!losingEmoji) return;
  // The picture's rectangle places it only once it has woken, after this window; nothing else
  // moves it, so its place at the first move is the one the template gave it.
  if (!defaultPosTaken) {
    defaultLosingImagePos = losingEmoji->transform().localPosition().xy();
    defaultPosTaken = true;
  }
  const engine::Vec2 place = p.SqrLength() < kZeroSqrLength ? defaultLosingImagePos : p;
  losingEmoji->transform().SetLocalPosition({place, 0});
}
