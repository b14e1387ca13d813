#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/physics/rigidbody2d.h"
#include "game/geometry/sliced_object.h"
#include "tests/e2e/replay.h"

namespace {

using rubout_test::Replay;

TEST(Level03, CuttingThePlankDropsTheBallIntoTheCup) {
  Replay replay;
  replay.StartAt(2);
  replay.OnLevel("Level03", "level_03_win.json");
  // Every cut-off piece by name: where it was first seen and the lowest point it reached.
  struct Track {
    float firstY = 0;
    float lowestY = 0;
    bool dynamic = false;
  };
  std::map<std::string, Track> pieces;
  replay.onFrame = [&](app::Application& app, std::int64_t) {
    for (SlicedObject* piece : app.runtime().scene().FindObjectsOfType<SlicedObject>()) {
      const float y = piece->gameObject()->transform().position().y;
      auto [it, fresh] = pieces.try_emplace(piece->gameObject()->name(), Track{y, y});
      it->second.lowestY = std::min(it->second.lowestY, y);
      if (auto* body = piece->gameObject()->GetComponent<engine::Rigidbody2D>())
        it->second.dynamic = body->bodyType() == engine::RigidbodyType2D::Dynamic;
    }
  };
  ASSERT_TRUE(replay.Run(400)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level03, won Level03");
  EXPECT_TRUE(replay.LevelCompletedLogged(3)) << replay.SdkLog();
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), 3);
  EXPECT_EQ(replay.Errors(), "");

  // The cut leaves the hooked end on the wall: one piece, the right end, falls under gravity from
  // the shelf (y 2.8) down into the cup (floor at y -6.9).
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces.begin()->first.rfind("Shelf_", 0), 0u) << pieces.begin()->first;
  EXPECT_TRUE(pieces.begin()->second.dynamic);
  EXPECT_GT(pieces.begin()->second.firstY, 2.0f);
  EXPECT_LT(pieces.begin()->second.lowestY, -5.0f);
}

}  // namespace
