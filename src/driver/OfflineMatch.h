#pragma once
// A whole offline free-for-all match played by the autopilot, for the game binary's
// --offline-match run, the benchmark and the tests: once the menu is up it installs the match
// components, loads the free-for-all map, starts an offline match with a fixed seed, lets the
// autopilot steer the own spinner, writes a line per game second (spinners alive, own energy,
// kills, stars), and when the match is over writes what the result panel shows and stored, presses
// the panel's menu button and checks that the menu is back.
//
// The match ends as matches do (the own spinner dies, or it is the last one standing); after
// `playSeconds` of play the run leaves the match the way the exit button does (game over after
// 3 s).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

struct OfflineMatchOptions {
  uint64_t seed = 1;
  double playSeconds = 180;
  bool autopilot = true;
  // The room's head count, the own spinner included (0: the free-for-all count of 10).
  int headCount = 0;
  // The most stars on the ground at once (0: the balance's count).
  int starPoints = 0;
  // Keeps the own spinner's shield up and its energy full, so that it plays on for the whole run
  // (benchmarks).
  bool invulnerable = false;
  // When above 0, the items on the ground are held at least at this count: star points are dropped
  // at random spots of the arena (from a generator of the run's own, seeded by `seed`) whenever
  // fewer lie there (benchmarks).
  int groundItems = 0;
  // Presses the result panel's menu button once the counting is over.
  bool returnToMenu = true;
  // Receives every line of the run; stdout when unset.
  std::function<void(const std::string&)> print;
};

struct OfflineMatchResult {
  bool started = false;
  bool ended = false;
  bool backAtMenu = false;
  int botsCreated = 0;
  // Game time and creation-data size of every bot made.
  std::vector<double> botTimes;
  std::vector<size_t> botDataSizes;
  std::vector<std::string> botNames;
  double playedSeconds = 0;
  bool leftByTime = false;
  // What the result panel showed and stored.
  int score = 0;
  int best = 0;
  int boxes = 0;
  double boxGold = 0;
  int ladderScore = 0;
  int killsStored = 0;
  double coinsStored = 0;
  int matchKills = 0;
  std::vector<std::string> lines;
};

class OfflineMatch : public eng::Component {
 public:
  enum class Phase { WaitMenu, Joining, Playing, Ending, Result, Leaving, Done, Failed };

  OfflineMatchOptions options;
  OfflineMatchResult result;
  Phase phase = Phase::WaitMenu;
  // Called once when the run is done (or failed), with the result.
  std::function<void(const OfflineMatchResult&)> onDone;

  // A run on its own object of the active scene.
  static OfflineMatch* Begin(OfflineMatchOptions options, std::function<void(const OfflineMatchResult&)> onDone = {});

  void Update() override;
  bool Finished() const { return phase == Phase::Done || phase == Phase::Failed; }

  // The items lying on the ground of the battle: star points, heal kits, orbs and breakables.
  static int ItemsOnTheGround();

 private:
  void Print(const std::string& line);
  void Fail(const std::string& why);
  void StartMatch();
  void SecondLine();
  void ReadResult();
  void HoldGroundItems();

  double startedAt_ = 0;
  long long nextSecond_ = 1;
  double joinDeadline_ = 0;
  double endingSince_ = 0;
  int leaveFrames_ = 0;
  uint64_t dropState_ = 0;
};
