#pragma once
// The 10 vs 10 clock and team registry (`GamePlay.team10vs10Manager`).
//
// Every client keeps the clock of the match: it starts at the balance value "vs10_Time" when the
// room has been joined, ticks every 0.1 s toward EndTime (UTC) and, with less than a second left,
// ends the match once on this client and opens the right result screen. The master client's
// clock is the reference: it sends its remaining time to the others at the start and to each
// player who joins later.
//
// Each new character gets a side: a copy this client does not control guesses (its owner sends
// the real side), an own bot goes to the side with fewer bots, the own player to the side whose
// registered ladder scores sum lower. The registry lives in the room properties
// "Red_Player_<actor>" / "Blue_Player_<actor>" = ladder score, "-1" once that player has left;
// the master writes it, for the others through "PunRPC_AddTeamInfo", which it accepts only for
// the sender's own key with a decimal value.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscription.h"
#include "engine/timing/Clock.h"
#include "game/net/RemoteCalls.h"
#include "game/types/RoomTypes.h"
#include "realtime/RoomClient.h"

class GameCharacter;
class Map_TeamBattle10vs10;
class TextLabel;
class Result_TeamBattle_Panel;

// What the clock and registry of one game ask of the game around them; the defaults go through
// the root objects.
class Team10vs10Context {
 public:
  virtual ~Team10vs10Context() = default;
  rt::RoomClient* room = nullptr;
  virtual rt::RoomClient* Room();
  virtual bool RoomAlive(const rt::RoomClient* client);
  virtual RoomTypes::RoomType JoinRoomType();
  // `GameStartManager.CurrentGameStartType` is Online.
  virtual bool IsOnlineStart();
  // The balance value "vs10_Time" in seconds.
  virtual int MatchSeconds();
  virtual GameCharacter* OwnCharacter();
  virtual eng::GameObject* AIPlayerPos();
  // The 10 vs 10 map in use (`GamePlay.map_TeamBattle10vs10`).
  virtual Map_TeamBattle10vs10* Map();
  // `InGameUI_TeamBattle.ShowClearEffect`: 1 victory, 2 defeat, 3 draw, 0 none.
  virtual int ShowClearEffect();
  // The leaderboard's first score differs from its second and its first name is the own nickname.
  virtual bool OwnPlayerLeadsAlone();
  // `Result_TeamBattle_Panel.Show`, `Result_TheLastSurvivor_Panel.Show`,
  // `GameClearManager.GameOver_Force`.
  virtual void ShowTeamBattleResult();
  virtual void ShowLastSurvivor();
  virtual void GameOverForce();
  // Failures under the error title Team10vs10Manager.
  virtual void Report(const std::string& message, const std::vector<std::string>* hints);
  virtual bool IsLog();
  virtual void Print(const std::string& line);
};

class Team10vs10Manager : public eng::Component, public rt::RoomListener {
 public:
  using Team = RoomTypes::Team;
  static constexpr const char* kSetTimeText = "PunRPC_SetTimeText";
  static constexpr const char* kAddTeamInfo = "PunRPC_AddTeamInfo";
  static constexpr const char* kRedPrefix = "Red_Player_";
  static constexpr const char* kBluePrefix = "Blue_Player_";
  static constexpr const char* kLeft = "-1";
  static constexpr double kTickSeconds = 0.1;
  static constexpr double kResultDelaySeconds = 2.0;

  // ---- the record, in declared order ----
  eng::Ref<Result_TeamBattle_Panel> result_TeamBattle_Panel;
  eng::Ref<TextLabel> Time_Team10vs10;
  eng::Ticks EndTime = 0;
  eng::Subscription GameTimeTimerDispose;
  bool OnlyOne = true;

  int viewId = 3;
  Team10vs10Context* context = nullptr;
  Team10vs10Context& Context();

  // How often the match end ran on this client (for the log and the tests).
  int matchEnds = 0;
  int refusedCalls = 0;

  Team10vs10Manager();

  // ---- the clock ----
  void CallGameStart();
  int64_t GetRemainTime();
  void SetTimeText(int64_t remainTimeSec);
  void PunRPC_SetTimeText(int64_t remainTimeSec);
  void SetGameTimeTimer(int64_t sec);
  void GameStop();
  void GameEnd();
  void ShowVictory();
  static std::string LongToStringTime(int64_t second);

  // ---- teams ----
  Team WhereMyTeam(GameCharacter& gc);
  void PunRPC_AddTeamInfo(const std::string& id, const std::string& level);
  void SetMyPostion(GameCharacter* gc);

  // The calls of this manager's scene view: the clock from the master client, and each player's
  // own team entry, which only the master client's copy keeps.
  static const CallTable<Team10vs10Manager>& Calls();
  // A call that reached this manager's scene view; refusals are counted in refusedCalls.
  CallRefusal Receive(const CallSenders& who, const rt::RpcCall& call, std::string* why);
  // The same with the senders of this manager's room; false (with the reason) refuses it.
  bool ReceiveCall(const rt::RpcCall& call, std::string* why);

  // ---- service callbacks ----
  void Listen(rt::RoomClient& client);
  void Unlisten();
  void onPlayerEntered(const rt::Player& player) override;
  void onPlayerLeft(const rt::Player& player) override;

  void OnDestroy() override;

  // The registry sums over a property table: the ladder scores of the keys that contain the
  // prefix, "-1" and values that are not decimal integers skipped.
  struct TeamSums {
    long long blue = 0, red = 0;
    int blueCount = 0, redCount = 0;
  };
  static TeamSums SumRegistry(const rt::Properties& properties);

 private:
  void Tick();
  bool IsMaster();
  eng::Subscription resultTimer_;
  eng::Subscription victoryTimer_;
  rt::RoomClient* listening_ = nullptr;
};
