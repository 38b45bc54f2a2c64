#pragma once
// A whole online match played by the autopilot, for the game binary's --online-match run and the
// tests that start several game processes against one room server and one backend: once the menu
// is up and the login is through, it installs the online side of the match, chooses the mode as
// the battle-mode popup stores it, presses the start popup's quick-join button, lets the autopilot
// steer the own spinner, and writes one line per event that the tests read:
//
//   online: friend <name> online                     --wait-friend: the friend is online, the run starts
//   online: ready                                    at the menu, waiting for "start" (--control)
//   online: starting <mode> at ladder <l>             the start popup's quick join is pressed
//   online: joined <room name> as master|guest (players P), coins <c>   c: the coins at match start
//   online: team Blue|Red                            the own side in a 10 vs 10 match
//   online: characters <n> (players P, bots B)      whenever the count changes
//   online: bots <nickname>, ...                     the bots' names, whenever the count changes
//   online: nickname <name> registered|refused (<code>)  --nickname, after the login
//   online: saw <nickname> move                      another player's spinner moved
//   online: phase <name> at <t>                      the free-for-all phase, on every copy
//   online: flooded <k> at <t>                       lava areas flooded so far
//   online: kills <n>                                the own kill count
//   online: chests on the ground <g>, collected <c> at <t>   whenever either changes
//   online: knocked out at <t>                       the own spinner was knocked out
//   online: struck <nickname>                        a "strike" command's hit was sent
//   online: board <name> <score>, ...                the leaderboard's rows, whenever they change
//   online: history <nickname>, ...                  the stored recent players after the match
//   online: forged row <name> <score>                a "forge-row" command's row was sent
//   online: refused rows N                           leaderboard calls refused so far (wrong sender)
//   online: strike <nickname> missed|blocked         no such spinner in play, or a shield is up
//   online: master now at <t>                        this client became the master client
//   online: clock <m:ss>                             the 10 vs 10 clock, every 10 game seconds
//   online: match end <n>                            the 10 vs 10 match end ran (n times so far)
//   online: team result|mvp shown                    the team result or the MVP panel, then its OK
//   online: game over at <t>
//   online: result score <s> kills <k> ladder <l>    the result panel, counted
//   online: result chests <n>                        the chest screen comes first (chests collected);
//                                                    its lines follow (driver/ChestScreenRun.h), then
//                                                    the result panel's, then
//   online: menu shown (coins <c>, honey box gold <h>, chests opened <n>, ladder <l>, best score <b>,
//           kills <k>)                               after its main button, as the local store holds them
//   online: toast <sender>: <text>                   the chat toast came up (in any phase)
//   online: toast hidden after <s>                   and went, s game seconds later
//   online: pace <x>                                 game seconds per wall second while playing
//   online: done | online: failed <why>
//
// Times are game seconds since the own spinner was placed. After `playSeconds` of play the run
// leaves the match the way the exit button does.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "game/types/RoomTypes.h"

namespace eng {
class Engine;
}
class ChestScreenRun;

struct OnlineMatchOptions {
  RoomTypes::RoomType mode = RoomTypes::RoomType::FFA;
  RoomTypes::MapType map = RoomTypes::MapType::FFAMap1;
  double playSeconds = 120;
  bool autopilot = true;
  uint64_t seed = 0;  // 0: not seeded
  std::optional<int> ladderScore;
  std::string nickName;
  // The own spinner keeps away from the others instead of hunting them.
  bool evade = false;
  // The room's head count that a master fills with bots, players included ("--heads N"; 0: the
  // mode's count).
  int headCount = 0;
  // (In a 10 vs 10 match it keeps away from the other team only.)
  // The evading spinner still goes for the chests on the ground.
  bool seekChests = false;
  // When set, the run waits at the menu until the chat service has this friend online (so that the
  // room it opens invites him) before it starts ("--wait-friend NAME").
  std::string waitFriend;
  // Commands read line by line from this descriptor (standard input with --control): "start"
  // presses the quick join (the run waits for it at the menu and writes "online: ready"), "leave"
  // leaves the match at once, "strike <nickname>" takes the own spinner beside that player's
  // spinner, keeps it there a moment (so that every copy sees the two together) and sends the hit a
  // contact sends, without waiting for the physics to join them. -1: none, the run starts by itself.
  int controlFd = -1;
  std::function<void(const std::string&)> print;
};

class OnlineMatch : public eng::Component {
 public:
  enum class Phase { WaitMenu, Joining, Playing, Ending, Result, Done, Failed };

  OnlineMatchOptions options;
  Phase phase = Phase::WaitMenu;
  std::vector<std::string> lines;
  std::function<void(bool ok)> onDone;

  static OnlineMatch* Begin(OnlineMatchOptions options, std::function<void(bool ok)> onDone = {});

  void Update() override;
  bool Finished() const { return phase == Phase::Done || phase == Phase::Failed; }

 private:
  void Print(const std::string& line);
  void Fail(const std::string& why);
  void StartMatch();
  void Watch();
  void Evade();
  // True once the --nickname registration is answered (or not asked for, or timed out).
  bool RegisterNickName();
  // The own spinner's hit on another player's spinner as a contact sends it ("strike <nickname>").
  void Strike(std::string nickName);
  // Just out of collider contact, well within the reach a hit is accepted at.
  static constexpr float kStrikeGap = 2.2f;
  // "forge-row <name> <score>": a leaderboard row about anyone, sent to the others as a tampered
  // client would (the others refuse it unless it is about this client's own character).
  void ForgeRow(const std::string& nameAndScore);
  std::string lastBoard_;
  uint64_t lastRefusedRows_ = 0;
  static constexpr double kStrikeSettleSeconds = 0.4;
  std::string strikeTarget_;
  double strikeAt_ = 0;
  // Presses OK on the team result and the MVP panels once they have been up a moment.
  void ConfirmTeamPanels();
  bool ChestScreenAsked() const;
  // The commands that arrived since the last call.
  std::vector<std::string> ReadCommands();
  std::string controlBuffer_;
  // The chest screen's run, once game over opened it.
  std::shared_ptr<ChestScreenRun> chests_;
  double menuSince_ = -1;
  int lastGroundChests_ = -1;
  int lastCollectedChests_ = -1;
  bool menuShown_ = false;
  bool ready_ = false;
  bool startAsked_ = false;
  bool friendOnline_ = false;
  // --nickname: registered with the backend after the login, before the match starts (so the
  // other games' bots can bear it as a ghost name). 0 not sent, 1 waiting, 2 answered.
  int nickState_ = 0;
  double nickSentAt_ = 0;
  double Now() const;

  std::chrono::steady_clock::time_point wallStart_;
  double waitSince_ = 0;
  double startedAt_ = 0;
  double endingSince_ = 0;
  double panelSince_ = -1;
  int lastCharacters_ = -1;
  int lastPhase_ = -1;
  int lastFlooded_ = 0;
  int lastKills_ = 0;
  int lastMatchEnds_ = 0;
  // The chat toast: when it came up (unscaled game seconds), -1 while it is hidden.
  void WatchToast();
  double toastSince_ = -1;
  long long lastClockTen_ = -1;
  bool wasMaster_ = false;
  bool knockedOut_ = false;
  std::map<std::string, eng::Vector3> firstSeen_;
  std::set<std::string> sawMove_;
};

// The command line of an online run: --online-match ffa|10v10|10v10-2, --speed K (game time runs
// K times the wall clock), --ladder N (the own ladder score), --nickname NAME, --evade (the
// spinner keeps away from the others), --seek-chests (and goes for the chests on the ground),
// --wait-friend NAME (starts once that friend is online), --control (commands on standard input).
struct OnlineMatchArgs {
  bool on = false;
  double speed = 1.0;
  OnlineMatchOptions options;
};
// Consumes the argument at i (and its value); 1 when it was one of these, 0 when not, -1 when its
// value is wrong.
int ParseOnlineMatchArg(int argc, char** argv, int& i, OnlineMatchArgs& out);
// Steps frames of 1/60 s of game time, paced so that game time runs `speed` times the wall clock
// (a run that falls behind does not catch up).
void RunPacedHeadless(eng::Engine& engine, double speed, const std::function<bool()>& keepGoing, long long& ran);

// The clock of an online run: UTC that moves with the engine's unscaled time from the moment it
// is installed, so that a run paced faster than the wall clock keeps its match clocks in step
// with its timers.
void InstallGameTimeClock();
