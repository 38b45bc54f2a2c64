// A fixed-seed offline match is the same run every time: the lines it prints (one per game second,
// then the result) are byte for byte the same for two runs in one process, each in an engine of
// its own, and for two runs of the game binary. A different seed gives another match.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "driver/OfflineMatch.h"
#include "engine/core/Engine.h"
#include "game/app/startup/StartupFixture.h"
#include "game/compose/GameScenes.h"
#include "game/match/MatchLinks.h"
#include "game/menu/Main.h"
#include "support/GameProcess.h"
#include "support/Seams.h"

namespace {

// The lines of a 40 s match in a fresh engine and data folder.
std::vector<std::string> PlayInProcess(uint64_t seed) {
  std::vector<std::string> lines;
  startup_test::TempStorage temp;
  ResetSeams();
  {
    eng::Engine engine;
    GameScenes::Boot(engine);
    for (int i = 0; i < 120 && !(Main::Instance() && Main::Instance()->Started()); ++i) engine.Step(1.0 / 60);
    Seam<MatchLinks>().isInternetReachable = [] { return false; };
    OfflineMatchOptions o;
    o.seed = seed;
    o.playSeconds = 40;
    o.print = [&](const std::string& line) { lines.push_back(line); };
    OfflineMatch* run = OfflineMatch::Begin(o);
    for (int i = 0; i < 20 * 120 && !run->Finished(); ++i) engine.Step(0.05);
  }
  ResetSeams();
  return lines;
}

std::string PlayInAProcess(const std::string& seed) {
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("grumble-determinism-" + std::to_string(::getpid()) + "-" + seed);
  std::filesystem::remove_all(data);
  gameproc::GameRun r = gameproc::RunGame(
      "", "--headless --data '" + data.string() + "' --offline-match --fast --seed " + seed + " --match-seconds 40");
  std::filesystem::remove_all(data);
  EXPECT_EQ(r.exitCode(), 0) << r.out;
  return r.out;
}

}  // namespace

TEST(MatchDeterminism, OneSeedGivesTheSameRunTwiceInOneProcess) {
  const std::vector<std::string> first = PlayInProcess(7);
  ASSERT_GT(first.size(), 20u);
  EXPECT_NE(std::find(first.begin(), first.end(), std::string("offline match: back at the menu")), first.end());
  EXPECT_EQ(PlayInProcess(7), first);
}

TEST(MatchDeterminism, OneSeedGivesTheSameRunInTwoProcessesAndAnotherSeedAnotherRun) {
  const std::string first = PlayInAProcess("7");
  ASSERT_NE(first.find("t=30s"), std::string::npos) << first;
  EXPECT_EQ(PlayInAProcess("7"), first);
  EXPECT_NE(PlayInAProcess("3"), first);
}
