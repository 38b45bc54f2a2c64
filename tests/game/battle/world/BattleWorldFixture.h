#pragma once
// A main scene holding only the battle root, on a fresh engine, with fresh battle links.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/random/Random.h"
#include "game/battle/world/BattleLinks.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GamePlayScene.h"
#include "support/Seams.h"

class BattleWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSeams();
    eng::Random::Seed(20240611);
    engine.RegisterScene("BattleWorldTest", [this](eng::Scene&) { root = BuildBattleRoot(); });
    engine.LoadSceneNow("BattleWorldTest");
  }
  void TearDown() override { ResetSeams(); }

  // Runs frames of 0.1 s of game time.
  void Seconds(double s) { engine.RunFrames(static_cast<int>(s * 10 + 0.5), 0.1); }

  eng::Engine engine;
  GamePlay* root = nullptr;
};
