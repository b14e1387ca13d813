#pragma once

#include "engine/audio/audio_clip.h"

// The designer's sounds and volumes (volumes are source volumes, 0 to 1).
struct AudioConfig {
  engine::AudioClip levelWonSound;
  float levelWonVolume = 1;
  engine::AudioClip buttonUISound;
  float buttonUISoundVolume = 1;
  engine::AudioClip nextLevelSound;
  float nextLevelVolume = 1;
  engine::AudioClip backgroundMusic;
  float musicVolume = 1;
  // Part of the asset's layout; nothing in the game plays these.
  engine::AudioClip failSound;
  engine::AudioClip hintClip;
};
