#pragma once
// The crown race of a 3 vs 3 match. Crowns rise on the map's crown points at a timed interval and
// fall from knocked-out players; a character that touches a crown carries it and scores it for
// its team. The first team to reach `Team_VictoryReqCrown` wins; when the clock runs out the side
// with more crowns wins, equal counts go to overtime and then to a draw.
//
// The master client is the authority: it spawns the crowns, runs the pickups, keeps the counts,
// decides the end and mirrors it to the other copies. Every call of the crown display comes from
// the master client; a copy refuses one from anybody else. A race ends once: after the first end
// call a copy ignores any later one, the clock stops, and the master decides nothing more.
//
//   Crown                  the networked crown object (room-owned, template "Crown")
//   CrownUI                the two counts, their labels and bars, and the end of the race
//   TeamBattle_CrownPoint  the crown spawner of the 3 vs 3 map
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscription.h"
#include "engine/tween/Tween.h"
#include "engine/values/Masked.h"
#include "game/net/RemoteCalls.h"
#include "game/types/RoomTypes.h"
#include "realtime/Protocol.h"
#include "realtime/Value.h"

namespace eng {
class Collider;
class SpriteProgressBar;
}  // namespace eng
namespace rt {
class RoomClient;
struct RpcCall;
}  // namespace rt
class GameCharacter;
class Result_TeamBattle_Panel;
class TeamBattleContext;
class TextLabel;

class Crown : public eng::Component {
 public:
  static constexpr const char* kTemplate = "Crown";
  static constexpr float kRiseDrop = 5.0f;
  static constexpr float kRiseSeconds = 0.5f;
  static constexpr float kSpawnPointScale = 1.0f;
  static constexpr float kDropScale = 1.5f;

  int HealPoint = 10;
  // The network removal was asked for on this copy.
  bool isDestroy = false;
  // Already picked up.
  bool isGet = false;

  // Set by the networked creation before OnNetInstantiate.
  rt::RoomClient* client = nullptr;
  int viewId = 0;
  TeamBattleContext* context = nullptr;
  rt::ValueArray instantiationData;
  TeamBattleContext& Context() const;

  // The creation handler of this copy: on the crown point named by item [0], or at the drop
  // position of item [1]; then the rise.
  void OnNetInstantiate();
  void ShowAnim();
  // Master client, once: removes the crown from the network.
  void DestroyObject();
  // Master client: the first character to touch the crown carries it and scores it for its team.
  void Pickup(GameCharacter& gc);
  void OnTriggerEnter(eng::Collider* other) override;
  void OnTriggerStay(eng::Collider* other) override;
  void OnDestroy() override;

 private:
  eng::Tweener rise_;
};

class CrownUI : public eng::Component {
 public:
  using Team = RoomTypes::Team;

  static constexpr const char* kAddRed = "PunRPC_AddRed";
  static constexpr const char* kAddBlue = "PunRPC_AddBlue";
  static constexpr const char* kSubCrwon = "PunRPC_SubCrwon";
  static constexpr const char* kWinRed = "PunRPC_WinRed";
  static constexpr const char* kWinBlue = "PunRPC_WinBlue";
  static constexpr const char* kDraw = "PunRPC_Draw";
  static constexpr const char* kOverTime = "PunRPC_OverTime";
  static constexpr double kPanelDelaySeconds = 1.0;
  static constexpr int kInitialCountMax = 20;

  eng::Ref<eng::GameObject> TeamBattle_Action_Start;
  eng::Ref<eng::GameObject> TeamBattle_Action_Draw;
  eng::Ref<eng::GameObject> TeamBattle_Action_Defeat;
  eng::Ref<eng::GameObject> TeamBattle_Action_Victory;
  // The victory panel; the context's victory hook opens it.
  eng::Ref<Result_TeamBattle_Panel> result_TeamBattle_Panel;
  eng::MaskedInt BlueCount = 0;
  eng::MaskedInt RedCount = 0;
  eng::MaskedInt BlueCountMax = kInitialCountMax;
  eng::MaskedInt RedCountMax = kInitialCountMax;
  eng::Ref<TextLabel> Text_Crown_Red;
  eng::Ref<TextLabel> Text_Crown_Blue;
  eng::Ref<eng::SpriteProgressBar> Progress_Bar_Red;
  eng::Ref<eng::SpriteProgressBar> Progress_Bar_Blue;
  // The master client has decided the race.
  bool IsOnlyOne = false;
  // This copy has applied an end of the race.
  bool IsRaceOver = false;
  eng::Subscription ResultPanelTimer;

  TeamBattleContext* context = nullptr;
  TeamBattleContext& Context() const;

  // Counts 0, full marks `Team_VictoryReqCrown`, display refreshed, no decision, effects hidden.
  void Reset();
  // Master client: one crown for the team, the win test, the new total to the other copies.
  void AddRed();
  void AddBlue();
  // Master client: the team's count falls by count on every copy.
  void SubCrwon(int type, int count);
  void SetText();
  // Master client: the team wins once its count reaches `Team_VictoryReqCrown`.
  void CheckClearCount(Team team);
  // Master client, once per race: the end to every copy.
  void WinRed();
  void WinBlue();
  void Draw();
  // Master client: overtime on every copy (this one first).
  void OverTime();
  // After 1 s, the victory panel.
  void ShowResult_TeamBattle_Panel();

  // ---- remote-call handlers ----
  void PunRPC_AddRed(int count);
  void PunRPC_AddBlue(int count);
  void PunRPC_SubCrwon(int type, int count);
  void PunRPC_WinRed();
  void PunRPC_WinBlue();
  void PunRPC_Draw();
  void PunRPC_OverTime();
  // The calls of the crown display's scene view, all from the master client.
  static const CallTable<CrownUI>& Calls();
  // Applies a received call when the master client sent it and its arguments are sound; false,
  // with the reason, when it is refused.
  bool ReceiveCall(const rt::RpcCall& call, std::string* why = nullptr);

  void OnDestroy() override;

 private:
  void End(Team winner);
  bool Decide();
  bool Send(const char* method, rt::RpcTarget target, rt::ValueArray args);
};

class TeamBattle_CrownPoint : public eng::Component {
 public:
  static constexpr int kPicks = 100;

  // The interval subscription; empty when stopped.
  eng::Subscription SpawnTimer;
  TeamBattleContext* context = nullptr;
  TeamBattleContext& Context() const;

  void Reset();
  // Master client: a crown every `Team_CrownCoolTime` s in Normal time, every
  // `Team_CrownCoolTime_B` s in Boost and Overtime; the first one interval after the start.
  void SpawnStart();
  // Master client: up to 100 picks of a crown point; a crown on the first free one. True when a
  // crown was made.
  bool SpawnCrown();
  void OnDestroy() override;
};
