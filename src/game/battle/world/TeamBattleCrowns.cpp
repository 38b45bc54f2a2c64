/*
 * Runs the crown race: the spawner creates crowns on free map points, a character's touch turns a
 * crown into a point for its team, and the display tests each new total against the winning count.
 * The master client drives this chain, and its results reach the other copies as remote calls
 * whose handlers apply them locally. A crown occupies its point by being a child of it, so
 * spawning and pickup meet through the transform hierarchy. Two flags order the end: IsOnlyOne
 * marks the master's decision, IsRaceOver marks that a copy has applied it. Reset must run before
 * a new race, since it clears both flags and loads the winning count.
 */
#include "game/battle/world/TeamBattleCrowns.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/timing/Timer.h"
#include "engine/ui/Widgets.h"
#include "game/app/GameBalanceManager.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/character/GameCharacterTeamBattle.h"
#include "game/battle/world/Map_TeamBattle3vs3.h"
#include "game/battle/world/TeamBattleClock.h"
#include "game/battle/world/TeamBattleContext.h"
#include "game/battle/world/WorldWidgets.h"
#include "realtime/RoomClient.h"

namespace {

using Team = RoomTypes::Team;

// Picked-up crowns wait here for their removal, far from the origin.
const eng::Vector3 kDestroyBufferPosition{1000, 0, 0};

// An unset reference is skipped, so a scene may leave out some of the effects.
void setShown(const eng::Ref<eng::GameObject>& obj, bool shown) {
  if (obj) obj->SetActive(shown);
}

// Gives the share of a bar to fill, capped at full: 3 of 5 gives 0.6 and 7 of 5 gives 1. A maximum
// of zero or less would divide badly, so the bar is then full for a positive count and empty
// otherwise.
float fill(int count, int max) {
  if (max <= 0) return count > 0 ? 1.0f : 0.0f;
  return static_cast<float>(std::min(count, max)) / static_cast<float>(max);
}

// Looks on the collider's own object and not on its parents, so the touching collider must sit
// beside the GameCharacter component. Other colliders give null and the triggers ignore them.
GameCharacter* characterOf(eng::Collider* other) {
  if (!other || !other->gameObject()) return nullptr;
  return other->gameObject()->GetComponent<GameCharacter>();
}

}  // namespace

// ---- the crown ----------------------------------------------------------------------------------------------------

TeamBattleContext& Crown::Context() const { return context ? *context : Seam<TeamBattleContext>(); }

// Reads the place from the creation data. A non-null item [0] takes precedence over item [1], and
// a bad item [0] does not fall back to the drop position. When no place can be used, the crown
// warns, stays where it was created and still plays its rise.
void Crown::OnNetInstantiate() {
  isDestroy = false;
  TeamBattleContext& ctx = Context();
  eng::Transform& t = transform();
  const rt::Value* first = instantiationData.size() > 0 ? &instantiationData[0] : nullptr;
  const rt::Value* second = instantiationData.size() > 1 ? &instantiationData[1] : nullptr;
  if (first && !first->isNull()) {
    // Only the map's crown points hold crowns.
    Map_TeamBattle3vs3* map = ctx.Map();
    eng::GameObject* point =
        first->type() == rt::ValueType::String && map ? map->CrownPointNamed(first->asString()) : nullptr;
    if (!point) {
      ctx.Warn("the crown " + std::to_string(viewId) + " names no crown point of the map");
    } else {
      // Becoming a child of the point is what marks the point as taken for SpawnCrown. The local
      // values follow because they are relative to this new parent.
      t.SetParent(&point->transform(), false);
      t.setLocalPosition({0, 1, 0});
      t.setLocalScale({kSpawnPointScale, kSpawnPointScale, kSpawnPointScale});
    }
  } else if (second && !second->isNull()) {
    if (second->type() != rt::ValueType::Vector3) {
      ctx.Warn("the crown " + std::to_string(viewId) + " came with a drop position that is not a position");
    } else {
      const eng::Vector3 p = second->asVector3();
      t.setLocalPosition({0, 1, 0});
      // Only x and z come from the drop data; the height is the one the line above has just given.
      // Without a parent, a drop at (4, 7, -2) puts the crown at (4, 1, -2).
      t.setPosition({p.x, t.position().y, p.z});
      t.setLocalScale({kDropScale, kDropScale, kDropScale});
    }
  } else {
    ctx.Warn("the crown " + std::to_string(viewId) + " came without a place");
  }
  t.setLocalEulerAngles({0, 0, 0});
  ShowAnim();
}

// The current local height is the target of the rise, so the final position must be set before
// this call. From height 1 the crown jumps down to -4 and climbs back to 1 in half a second.
void Crown::ShowAnim() {
  eng::Transform& t = transform();
  eng::Vector3 p = t.localPosition();
  const float y = p.y;
  p.y = y - kRiseDrop;
  t.setLocalPosition(p);
  rise_.Kill();
  rise_ = eng::Tweens::DOLocalMoveY(t, y, kRiseSeconds);
}

// The flag is set before the network call, so a repeated request ends at the first line. The
// object is looked up because the room may no longer hold this view id.
void Crown::DestroyObject() {
  if (!client || !client->isMasterClient() || isDestroy) return;
  isDestroy = true;
  if (client->object(viewId)) client->destroy(viewId);
}

// Enter and stay events can both report the same touch, so isGet is set before anything is scored
// and one crown counts once. The character gets its crown point first, then the team total rises,
// which may already decide the race. A character of neither team still uses up the crown without
// changing a total.
void Crown::Pickup(GameCharacter& gc) {
  TeamBattleContext& ctx = Context();
  if (!ctx.IsMasterClient() || isGet) return;
  isGet = true;
  TeamBattleCharacter::AddCrownPoint(gc);
  if (CrownUI* crowns = ctx.Crowns()) {
    if (gc.CurrentTeam == Team::Red) crowns->AddRed();
    if (gc.CurrentTeam == Team::Blue) crowns->AddBlue();
  }
  eng::GameObject* buffer = ctx.DestroyBufferPos();
  // Leaving the crown point frees it for the next spawn at once, without waiting for the network
  // removal. The world position is set after the change of parent, so it holds whatever the
  // buffer's own position is.
  transform().SetParent(buffer ? &buffer->transform() : nullptr, true);
  transform().setPosition(kDestroyBufferPosition);
  DestroyObject();
}

void Crown::OnTriggerEnter(eng::Collider* other) {
  if (GameCharacter* gc = characterOf(other)) Pickup(*gc);
}

// Covers a character that was already inside the trigger when the enter event brought no pickup,
// for instance on a copy that became master afterwards.
void Crown::OnTriggerStay(eng::Collider* other) {
  if (GameCharacter* gc = characterOf(other)) Pickup(*gc);
}

void Crown::OnDestroy() { rise_.Kill(); }

// ---- the crown display ---------------------------------------------------------------------------------------------

TeamBattleContext& CrownUI::Context() const { return context ? *context : Seam<TeamBattleContext>(); }

bool CrownUI::Send(const char* method, rt::RpcTarget target, rt::ValueArray args) {
  return Context().Send(TeamBattleViews::kCrownUI, method, target, std::move(args));
}

// The labels and bars are refreshed after both counts and maxima are set, since the bars use both.
// Dropping the panel timer keeps a victory from the previous race from opening its panel in the
// new one.
void CrownUI::Reset() {
  const int need = Context().Balance().Team_VictoryReqCrown;
  BlueCount = 0;
  RedCount = 0;
  BlueCountMax = need;
  RedCountMax = need;
  SetText();
  IsOnlyOne = false;
  IsRaceOver = false;
  ResultPanelTimer.Dispose();
  setShown(TeamBattle_Action_Start, false);
  setShown(TeamBattle_Action_Draw, false);
  setShown(TeamBattle_Action_Defeat, false);
  setShown(TeamBattle_Action_Victory, false);
}

void CrownUI::SetText() {
  if (Text_Crown_Red) Text_Crown_Red->setText(std::to_string(RedCount.value()));
  if (Text_Crown_Blue) Text_Crown_Blue->setText(std::to_string(BlueCount.value()));
  if (Progress_Bar_Red) Progress_Bar_Red->setValue(fill(RedCount, RedCountMax));
  if (Progress_Bar_Blue) Progress_Bar_Blue->setValue(fill(BlueCount, BlueCountMax));
}

// The win test comes before the new total is sent, so for the deciding crown the win call goes out
// first and the total second. The count handler does not look at IsRaceOver, so the other copies
// still show the final number.
void CrownUI::AddRed() {
  TeamBattleContext& ctx = Context();
  if (!ctx.IsMasterClient()) return;
  RedCount += 1;
  if (ctx.LogOn()) ctx.Log("AddRed () " + std::to_string(RedCount.value()));
  SetText();
  CheckClearCount(Team::Red);
  Send(kAddRed, rt::RpcTarget::Others, {rt::Value(RedCount.value())});
}

void CrownUI::AddBlue() {
  TeamBattleContext& ctx = Context();
  if (!ctx.IsMasterClient()) return;
  BlueCount += 1;
  if (ctx.LogOn()) ctx.Log("AddBlue () " + std::to_string(BlueCount.value()));
  SetText();
  CheckClearCount(Team::Blue);
  Send(kAddBlue, rt::RpcTarget::Others, {rt::Value(BlueCount.value())});
}

// Receives the new total and not an increment, so applying the same call twice leaves the same
// count. The win test below ends at its master check on the other copies.
void CrownUI::PunRPC_AddRed(int count) {
  TeamBattleContext& ctx = Context();
  if (ctx.LogOn()) ctx.Log("PunRPC_AddRed () " + std::to_string(count));
  RedCount = count;
  SetText();
  CheckClearCount(Team::Red);
}

void CrownUI::PunRPC_AddBlue(int count) {
  TeamBattleContext& ctx = Context();
  if (ctx.LogOn()) ctx.Log("PunRPC_AddBlue () " + std::to_string(count));
  BlueCount = count;
  SetText();
  CheckClearCount(Team::Blue);
}

// Unlike the Add methods, this does not touch the master's own count here: the call goes to all
// copies and the handler does the subtraction. The type is the integer value of Team, and a count
// of zero or less sends nothing.
void CrownUI::SubCrwon(int type, int count) {
  if (!Context().IsMasterClient() || count <= 0) return;
  Send(kSubCrwon, rt::RpcTarget::All, {rt::Value(type), rt::Value(count)});
}

// Takes a difference, so every call must be applied exactly once to keep the copies equal. A type
// that is neither Blue nor Red changes no count.
void CrownUI::PunRPC_SubCrwon(int type, int count) {
  if (type == static_cast<int>(Team::Blue)) BlueCount -= count;
  if (type == static_cast<int>(Team::Red)) RedCount -= count;
  SetText();
}

// Tests only the team whose count has just changed. With a requirement of 10, a total of 9 does
// nothing and 10 sends the win.
void CrownUI::CheckClearCount(Team team) {
  TeamBattleContext& ctx = Context();
  if (ctx.LogOn()) ctx.Log("CheckClearCount ()");
  if (!ctx.IsMasterClient() || IsOnlyOne) return;
  const int need = ctx.Balance().Team_VictoryReqCrown;
  if (team == Team::Red && RedCount >= need) WinRed();
  if (team == Team::Blue && BlueCount >= need) WinBlue();
}

// Claims the single decision of the race. IsOnlyOne is set before the end call is sent, so a
// second win or a draw is turned away even while IsRaceOver is still false. Callers must send an
// end whenever this returns true, because the claim is released only by Reset.
bool CrownUI::Decide() {
  if (!Context().IsMasterClient() || IsOnlyOne || IsRaceOver) return false;
  IsOnlyOne = true;
  return true;
}

void CrownUI::WinRed() {
  if (Decide()) Send(kWinRed, rt::RpcTarget::All, {});
}

void CrownUI::WinBlue() {
  if (Decide()) Send(kWinBlue, rt::RpcTarget::All, {});
}

void CrownUI::Draw() {
  if (Decide()) Send(kDraw, rt::RpcTarget::All, {});
}

// Does not go through Decide, so the race stays open and a win or a draw can still follow
// overtime.
void CrownUI::OverTime() {
  if (!Context().IsMasterClient() || IsOnlyOne || IsRaceOver) return;
  PunRPC_OverTime();
  Send(kOverTime, rt::RpcTarget::Others, {});
}

// An overtime call that arrives after the end must not act on the clock that End has stopped.
void CrownUI::PunRPC_OverTime() {
  if (IsRaceOver) return;
  if (Text_EndTime* clock = Context().Clock()) clock->OverTime();
}

void CrownUI::PunRPC_WinRed() { End(Team::Red); }
void CrownUI::PunRPC_WinBlue() { End(Team::Blue); }
void CrownUI::PunRPC_Draw() { End(Team::None); }

// Applies the end on each copy, the master included, which gets here through its own call. The
// flag is set first so that nothing below can run twice.
void CrownUI::End(Team winner) {
  if (IsRaceOver) {
    Context().Log("CrownUI / the race is already over; a second end is ignored");
    return;
  }
  IsRaceOver = true;
  TeamBattleContext& ctx = Context();
  if (Text_EndTime* clock = ctx.Clock()) clock->TimeStop();
  if (GameCharacter* own = ctx.OwnCharacter()) ctx.StopController(*own);
  // The draw is tested before the team comparison; otherwise a player whose own team is None would
  // be shown a victory. Draw and defeat go straight to GameOver, while a victory opens its panel
  // after a delay.
  if (winner == Team::None) {
    setShown(TeamBattle_Action_Draw, true);
    ctx.GameOver();
  } else if (ctx.OwnTeam() == winner) {
    setShown(TeamBattle_Action_Victory, true);
    ShowResult_TeamBattle_Panel();
  } else {
    setShown(TeamBattle_Action_Defeat, true);
    ctx.GameOver();
  }
  if (Map_TeamBattle3vs3* map = ctx.Map()) map->GameStop();
}

// Keeping the subscription lets Reset and OnDestroy cancel a panel that has not opened yet.
void CrownUI::ShowResult_TeamBattle_Panel() {
  eng::Ref<CrownUI> self(this);
  ResultPanelTimer = eng::Timer::Once(
      kPanelDelaySeconds,
      [self] {
        if (self) self->Context().ShowVictoryPanel();
      },
      eng::TimeKind::Scaled, this);
}

// One table, built on first use, serves every display. Both ReceiveCall and the network part's
// scene view go through it, so a rule changed here holds on both paths.
const CallTable<CrownUI>& CrownUI::Calls() {
  static const CallTable<CrownUI> table = [] {
    using A = CallArg;
    constexpr CallSender master = CallSender::Master;
    CallTable<CrownUI> t("crown display");
    t.Add(kAddRed, master, {A::Int}, [](CrownUI& u, const rt::RpcCall& c) { u.PunRPC_AddRed(c.args[0].asInt()); });
    t.Add(kAddBlue, master, {A::Int}, [](CrownUI& u, const rt::RpcCall& c) { u.PunRPC_AddBlue(c.args[0].asInt()); });
    t.AddChecked(kSubCrwon, master, {A::Int, A::Int}, [](CrownUI& u, const rt::RpcCall& c, std::string* why) {
      // Subtracting a negative count would raise the total: -2 would add two crowns. Such a call
      // is refused with a reason before the handler runs.
      if (c.args[1].asInt() < 0) {
        *why = "a negative count";
        return false;
      }
      u.PunRPC_SubCrwon(c.args[0].asInt(), c.args[1].asInt());
      return true;
    });
    t.Add(kWinRed, master, {}, [](CrownUI& u, const rt::RpcCall&) { u.PunRPC_WinRed(); });
    t.Add(kWinBlue, master, {}, [](CrownUI& u, const rt::RpcCall&) { u.PunRPC_WinBlue(); });
    t.Add(kDraw, master, {}, [](CrownUI& u, const rt::RpcCall&) { u.PunRPC_Draw(); });
    t.Add(kOverTime, master, {}, [](CrownUI& u, const rt::RpcCall&) { u.PunRPC_OverTime(); });
    return t;
  }();
  return table;
}

bool CrownUI::ReceiveCall(const rt::RpcCall& call, std::string* why) {
  TeamBattleContext& ctx = Context();
  const CallSenders who{ctx.Room(), ctx.MasterActor(), ctx.MasterActor()};
  return Calls().Receive(*this, who, call, why) == CallRefusal::None;
}

void CrownUI::OnDestroy() { ResultPanelTimer.Dispose(); }

// ---- the crown spawner ------------------------------------------------------------------------------------------

TeamBattleContext& TeamBattle_CrownPoint::Context() const { return context ? *context : Seam<TeamBattleContext>(); }

void TeamBattle_CrownPoint::Reset() { SpawnTimer.Dispose(); }

// The old timer goes first, even on a copy that is not the master, so a restart never leaves two
// intervals running. The interval is chosen once here; a change of clock mode takes effect only
// with the next SpawnStart. Without a clock the Normal interval applies.
void TeamBattle_CrownPoint::SpawnStart() {
  Reset();
  TeamBattleContext& ctx = Context();
  if (!ctx.IsMasterClient()) return;
  Text_EndTime* clock = ctx.Clock();
  const bool normal = !clock || clock->CurrentMode == Text_EndTime::Mode::Normal;
  const GameBalanceManager& b = ctx.Balance();
  const int seconds = normal ? b.Team_CrownCoolTime : b.Team_CrownCoolTime_B;
  if (seconds <= 0) {
    ctx.Warn("the crown interval is " + std::to_string(seconds) + " s; no crowns are spawned");
    return;
  }
  SpawnTimer = eng::Timer::Interval(
      static_cast<double>(seconds), [this] { SpawnCrown(); }, eng::TimeKind::Scaled, this);
}

// Mastership is tested again on each tick, since it may have moved after the timer was started.
bool TeamBattle_CrownPoint::SpawnCrown() {
  TeamBattleContext& ctx = Context();
  if (!ctx.IsMasterClient()) return false;
  Map_TeamBattle3vs3* map = ctx.Map();
  if (!map) map = gameObject()->GetComponentInParent<Map_TeamBattle3vs3>();
  if (!map || map->Crowns.empty()) return false;
  const int n = static_cast<int>(map->Crowns.size());
  // The bound on the picks ends the search when every point is taken; the tick then makes no crown
  // and the next interval tries again.
  for (int i = 0; i < kPicks; ++i) {
    const int pick = ctx.PickIndex(n);
    if (pick < 0 || pick >= n) continue;
    eng::GameObject* point = map->Crowns[static_cast<size_t>(pick)].get();
    // Any child, active or not, makes the point count as taken.
    if (!point || point->transform().childCount() != 0) continue;
    // Only the point's name travels. Each copy finds its own point by that name in
    // OnNetInstantiate, so the maps must use the same names.
    return ctx.CreateRoomObject(Crown::kTemplate, {rt::Value(point->name())}) != nullptr;
  }
  return false;
}

void TeamBattle_CrownPoint::OnDestroy() { Reset(); }
