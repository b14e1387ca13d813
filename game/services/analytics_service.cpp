/*
 * Listens to the level hub and reports to the publisher SDK; the start handler stores the number
 * that the win handler sends.
 */
#include "game/services/analytics_service.h"

#include "engine/sdk/publisher_sdk.h"
#include "game/level/level_service.h"
#include "game/level/progress_service.h"
#include "game/services/vorlin_app.h"

void AnalyticsService::Initialize() {
  _levelService.OnLevelStarted.Subscribe([this] { ClassicLevelStarted(); });
  _levelService.OnLevelWon.Subscribe([this] { ClassicLevelFinished(); });
}

void AnalyticsService::ClassicLevelStarted() {
  // Stored before the SDK check, so a win still has this level's number if the SDK appears
  // mid-level.
  levelNum = _progress.LevelShowNumber();
  if (engine::PublisherSdk* sdk = VorlinApp::Sdk()) sdk->LevelStarted(levelNum);
}

// The number taken at the level's start, whatever the progress says by now.
void AnalyticsService::ClassicLevelFinished() {
  if (engine::PublisherSdk* sdk = VorlinApp::Sdk()) sdk->LevelCompleted(levelNum, 0);
}
