/*
 * Runs the free-for-all phases as a chain of scaled timers: NextState raises the phase, Run_State
 * arms that phase's timers, and the flood timer calls NextState again. CurrentState and
 * selectLavaArea are shared by the timer steps and the remote handlers, so a copy that only
 * follows holds the same phase and selection but arms no timers. Receive passes each incoming call
 * through the checks in Calls before a PunRPC_ handler runs. Room properties are the lasting
 * record, read back by onMasterClientSwitched and ResumeAsMaster. Init must run before a match,
 * and Listen before the room callbacks can arrive.
 */
#include "game/match/MasterClientManager_FFAMode.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/random/Random.h"
#include "engine/timing/Timer.h"
#include "engine/tween/Tween.h"
#include "game/app/BalanceDataManager.h"
#include "game/app/GameStart.h"
#include "game/app/StaticSet.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/world/BattleMessages.h"
#include "game/battle/world/DestroyObjects.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GroundItemContext.h"
#include "game/battle/world/GroundItemManager.h"
#include "game/battle/world/GroundItems.h"
#include "game/battle/world/MapLoadPosition.h"
#include "game/battle/world/Map_X.h"
#include "game/battle/world/Orb.h"
#include "game/match/MasterClientManager.h"
#include "game/match/RoomMatchmaker.h"
#include "game/match/Zarq_NetworkManager.h"

namespace {
using State = MasterClientManager_FFAMode::State;

GamePlay* battle() { return GamePlay::Instance(); }

// Copies the child pointers first, so a loop that destroys or detaches children does not walk a
// list that is changing under it. A null container gives an empty list, which lets callers pass
// unset containers straight in.
std::vector<eng::GameObject*> childrenOf(eng::GameObject* container) {
  std::vector<eng::GameObject*> out;
  if (!container) return out;
  for (const auto& c : container->children()) out.push_back(c.get());
  return out;
}

// A key that is present with a null value counts as absent.
bool hasProperty(rt::RoomClient* room, const std::string& key) {
  if (!room || !room->room()) return false;
  auto it = room->room()->properties.find(key);
  return it != room->room()->properties.end() && !it->second.isNull();
}

// A value of another type gives nothing, just as a missing key does, so asString is reached for
// strings only.
std::optional<std::string> stringProperty(rt::RoomClient* room, const std::string& key) {
  if (!room || !room->room()) return std::nullopt;
  auto it = room->room()->properties.find(key);
  if (it == room->room()->properties.end() || it->second.type() != rt::ValueType::String) return std::nullopt;
  return it->second.asString();
}

// Exact float equality with the height ignored: (2, 0, 5) matches (2, 1, 5), while any difference
// in x or z is a miss.
bool sameXZ(eng::Vector3 a, eng::Vector3 b) { return a.x == b.x && a.z == b.z; }
// Compares squared lengths to spare the root, so the 1e-5 tolerance is squared too. Height counts
// here, unlike in sameXZ.
bool samePosition(eng::Vector3 a, eng::Vector3 b) { return (a - b).sqrMagnitude() < 1e-5f * 1e-5f; }
}  // namespace

// ---- the game's side --------------------------------------------------------------------------------------

rt::RoomClient* FFAModeContext::Room() {
  // An explicitly set room wins over the battle root's, so a machine can run without any battle
  // root.
  if (room) return room;
  GamePlay* root = battle();
  return root && root->zarq_NetworkManager ? &root->zarq_NetworkManager->Room() : nullptr;
}

// Compares addresses and never dereferences client, which may already be gone when Unlisten asks.
// A network manager whose object is waiting to be destroyed counts as gone.
bool FFAModeContext::RoomAlive(const rt::RoomClient* client) {
  if (room) return room == client;
  GamePlay* root = battle();
  if (!root || !root->zarq_NetworkManager) return false;
  Zarq_NetworkManager& z = *root->zarq_NetworkManager;
  return z.gameObject() && !z.gameObject()->destroyPending() && &z.Room() == client;
}

// Falls back to FFA when there is no battle root or network manager, so InFreeForAllRoom holds in
// that case.
RoomTypes::RoomType FFAModeContext::JoinRoomType() {
  GamePlay* root = battle();
  return root && root->zarq_NetworkManager ? root->zarq_NetworkManager->JoinRoomType : RoomTypes::RoomType::FFA;
}

Map_X* FFAModeContext::Map() {
  GamePlay* root = battle();
  return root && root->mapLoadPosition ? root->mapLoadPosition->map_A.get() : nullptr;
}

GroundItemManager* FFAModeContext::Items() {
  GamePlay* root = battle();
  return root ? root->groundItemManager.get() : nullptr;
}

// Entries may be null when a container is not set; PunRPC_ChangeGolem relies on childrenOf to turn
// those into empty lists.
std::vector<eng::GameObject*> FFAModeContext::CharacterContainers() {
  GamePlay* root = battle();
  if (!root) return {};
  return {root->CharacterPos.get(), root->OtherPlayerPos.get(), root->AIPlayerPos.get()};
}

std::optional<std::string> FFAModeContext::BalanceText(const std::string& key) {
  GameStart* a = GameStart::Instance();
  return a && a->balanceDataManager ? a->balanceDataManager->GetData(key) : std::nullopt;
}

void FFAModeContext::ShowDecreaseMap() {
  if (GamePlay* root = battle(); root && root->gameMessageText) root->gameMessageText->Show_DecreaseMap();
}

void FFAModeContext::MakeAIs() {
  if (GamePlay* root = battle(); root && root->masterClientManager) root->masterClientManager->MakeAIs();
}

void FFAModeContext::TransformGolem(GameCharacter& gc) { Seam<GroundItemContext>().TransformGolem(gc); }

bool FFAModeContext::IsLog() { return eng::LogEnabled(eng::LogLevel::Info); }

void FFAModeContext::Print(const std::string& line) { eng::LogNotice("ffa", line); }

// ---- the machine ------------------------------------------------------------------------------------------

const char* MasterClientManager_FFAMode::StateName(State s) {
  // Indexed by the enum's numeric value, so the names must stay in the order of State, and the
  // bound below must follow the last entry.
  static const char* const kNames[] = {"None",   "Start",  "Lock_1",   "Lock_2",   "Lock_3",
                                       "Lock_4", "Lock_5", "Lock_All", "FightTime"};
  const int i = static_cast<int>(s);
  return i >= 0 && i <= 8 ? kNames[i] : "?";
}

FFAModeContext& MasterClientManager_FFAMode::Context() {
  // One default context is shared by every machine that has none of its own, so a room set on it
  // would apply to all of them.
  static FFAModeContext defaults;
  return context ? *context : defaults;
}

bool MasterClientManager_FFAMode::IsMaster() {
  rt::RoomClient* r = Context().Room();
  return r && r->isMasterClient();
}

bool MasterClientManager_FFAMode::InFreeForAllRoom() { return Context().JoinRoomType() == RoomTypes::RoomType::FFA; }

void MasterClientManager_FFAMode::Log(const std::string& line) {
  if (Context().IsLog()) Context().Print(line);
}

// Does nothing outside a room. The target leaves out the sender, which is why the master also
// performs each step locally.
void MasterClientManager_FFAMode::SendOthers(const char* method, rt::ValueArray args) {
  if (rt::RoomClient* r = Context().Room(); r && r->inRoom())
    r->rpc(viewId, method, rt::RpcTarget::Others, std::move(args));
}

// True only for an index inside LavaAreas whose entry is set. It says nothing about
// LavaAreaDangers, which may be shorter, so marker accesses make their own size check.
bool MasterClientManager_FFAMode::ValidArea(int idx) {
  Map_X* map = Context().Map();
  return map && idx >= 0 && static_cast<size_t>(idx) < map->LavaAreas.size() && map->LavaAreas[idx];
}

void MasterClientManager_FFAMode::Init() {
  // Phase, timers, pending resume and selection are cleared together; a timer left from an earlier
  // match would otherwise push the new one forward.
  CurrentState = State::None;
  StateTimer.Dispose();
  DangerTime_Stop();
  resume_.Dispose();
  selectLavaArea.reset();
  // Set before the balance text is read, so missing or unreadable text leaves a 20 second cycle.
  timeScale = 20.0;
  if (auto text = Context().BalanceText("ProhibitedAreaTime")) {
    try {
      size_t used = 0;
      const double v = std::stod(*text, &used);
      // The whole text must be consumed: "25" is taken, but "25s" stops after two of three
      // characters and is rejected. The test v == v fails only for NaN, which stod can parse.
      if (used == text->size() && v == v) timeScale = v;
      else Context().Print("MasterClientManager_FFAMode / \"ProhibitedAreaTime\" is not a number: " + *text);
    } catch (const std::exception&) {
      // stod throws when no number can be read or the value is out of range; both end here with
      // the default kept.
      Context().Print("MasterClientManager_FFAMode / \"ProhibitedAreaTime\" is not a number: " + *text);
    }
  }
}

void MasterClientManager_FFAMode::NextState() {
  if (!IsMaster()) return;
  Log(std::string("NextState() / ") + StateName(CurrentState));
  // Lock_All (7) may still advance to FightTime (8); from 8 the call returns, so the phase never
  // leaves the enum.
  if (static_cast<int>(CurrentState) > static_cast<int>(State::Lock_All)) return;
  CurrentState = static_cast<State>(static_cast<int>(CurrentState) + 1);
  // Runs before the phase is published. In a lava phase this sends the selected area first, so the
  // other copies are sent the selection ahead of the phase number.
  Run_State();
  SetRoomPropertieFFAModeState();
  SendOthers(kNextState, {rt::Value(static_cast<int32_t>(CurrentState))});
}

// Acts on CurrentState without changing it, so ResumeAsMaster can use it to enter a restored phase
// from its beginning.
void MasterClientManager_FFAMode::Run_State() {
  if (!IsMaster()) return;
  switch (CurrentState) {
    case State::None: break;
    case State::Start:
      StateTimer.Dispose();
      // Passing this as the owner ties the timer to the component, as its callback captures the
      // same pointer.
      StateTimer = eng::Timer::Once(
          kStateSeconds, [this] { NextState(); }, eng::TimeKind::Scaled, this);
      break;
    case State::Lock_1:
    case State::Lock_2:
    case State::Lock_3:
    case State::Lock_4:
    case State::Lock_5: DangerTime_Start(); break;
    case State::Lock_All:
      // Two timer sets run side by side here: the danger timers flood the last area and lead to
      // FightTime, while StateTimer brings the golem step. With timeScale at 20, the marker and
      // the golem step both fall 10 seconds in.
      DangerTime_Start();
      StateTimer.Dispose();
      StateTimer = eng::Timer::Once(
          kStateSeconds, [this] { GolemStep(); }, eng::TimeKind::Scaled, this);
      Context().MakeAIs();
      break;
    case State::FightTime:
      // A room that is already closed is left alone, so resuming in FightTime sends no further
      // room changes.
      if (rt::RoomClient* r = Context().Room(); r && r->room() && r->room()->open) {
        r->setRoomOpen(false);
        r->setRoomVisible(false);
      }
      break;
  }
}

void MasterClientManager_FFAMode::GolemStep() {
  if (GroundItemManager* items = Context().Items(); items && items->ComboPos) {
    for (eng::GameObject* obj : childrenOf(items->ComboPos.get()))
      if (Orb* orb = obj ? obj->GetComponent<Orb>() : nullptr) orb->DestroyItem();
  }
  ChangeGolem();
}

// Records the golem property, transforms the characters on this copy by calling the handler
// directly, then tells the others, because SendOthers does not reach the sender.
void MasterClientManager_FFAMode::ChangeGolem() {
  if (!IsMaster()) return;
  SetRoomPropertieGolemTime();
  PunRPC_ChangeGolem();
  SendOthers(kChangeGolem, {});
}

// Starts one lava cycle of timeScale seconds. Earlier timers are disposed before new ones are
// armed, so re-entering a phase restarts its cycle instead of running two.
void MasterClientManager_FFAMode::DangerTime_Start() {
  SelectDangerPoint();
  const double t = timeScale;
  GameTimer.Dispose();
  GameTimer = eng::Timer::Once(
      t,
      [this] {
        // The flood must come before NextState: the next lava phase calls SelectDangerPoint, which
        // replaces the selection that ShowDangerArea reads.
        ShowDangerArea();
        NextState();
      },
      eng::TimeKind::Scaled, this);
  DangerTimer.Dispose();
  // The marker leads the flood by kMarkerLead: with a cycle of 20 it shows after 10 seconds. A
  // cycle of 8 would give -2, so the delay is held at 0 and the marker has the full 8 seconds.
  DangerTimer = eng::Timer::Once(
      t > kMarkerLead ? t - kMarkerLead : 0.0, [this] { ShowDangerPoint(); }, eng::TimeKind::Scaled, this);
}

void MasterClientManager_FFAMode::DangerTime_Stop() {
  GameTimer.Dispose();
  DangerTimer.Dispose();
}

// Draws one area that is set but not yet active. When none is left the selection stays empty, the
// marker and flood steps return early, and GameTimer still advances the phase.
void MasterClientManager_FFAMode::SelectDangerPoint() {
  selectLavaArea.reset();
  Map_X* map = Context().Map();
  if (!map) return;
  std::vector<int> closed;
  for (size_t i = 0; i < map->LavaAreas.size(); ++i)
    if (map->LavaAreas[i] && !map->LavaAreas[i]->activeSelf()) closed.push_back(static_cast<int>(i));
  if (closed.empty()) return;
  // The draw is a position in closed, not an area index. With areas 1 and 4 closed, a draw of 1
  // picks area 4.
  const int pick = closed[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(closed.size())))];
  selectLavaArea = DataIsNotOpne{map->LavaAreas[static_cast<size_t>(pick)], pick};
  if (IsMaster()) SendOthers(kSelectDangerPoint, {rt::Value(static_cast<int32_t>(pick))});
}

void MasterClientManager_FFAMode::ShowDangerPoint() {
  if (!IsMaster() || !selectLavaArea) return;
  Log("ShowDangerPoint()");
  // The index needs no lower bound check, because selections are stored only from the closed list
  // or after ValidArea.
  const int idx = selectLavaArea->idx;
  Map_X* map = Context().Map();
  if (map && static_cast<size_t>(idx) < map->LavaAreaDangers.size() && map->LavaAreaDangers[idx])
    map->LavaAreaDangers[idx]->SetActive(true);
  SendOthers(kShowDangerPoint, {rt::Value(static_cast<int32_t>(idx))});
}

void MasterClientManager_FFAMode::ShowDangerArea() {
  if (!IsMaster() || !selectLavaArea) return;
  Log("ShowDangerArea()");
  const int idx = selectLavaArea->idx;
  // Recorded in the room before the flood is shown, so a client that misses the call can still
  // open this area from the property when the master changes.
  SetRoomPropertie_OpenLava(idx);
  FloodArea(idx, true);
  SendOthers(kShowDangerArea, {rt::Value(static_cast<int32_t>(idx))});
}

// Shared by the master's timer step and the remote handler. The master flag chooses how breakables
// are matched to the area's points and whether star points are removed.
void MasterClientManager_FFAMode::FloodArea(int idx, bool master) {
  // Comes before the index check, so the message appears even if the map or area is missing.
  Context().ShowDecreaseMap();
  Map_X* map = Context().Map();
  if (!map || !ValidArea(idx)) return;
  eng::GameObject* area = map->LavaAreas[static_cast<size_t>(idx)].get();
  if (static_cast<size_t>(idx) < map->LavaAreaDangers.size() && map->LavaAreaDangers[idx])
    map->LavaAreaDangers[idx]->SetActive(false);
  area->SetActive(true);
  eng::Transform& t = area->transform();
  eng::Vector3 p = t.localPosition();
  // Only the height is reset, to kLavaDepth, so the tween lifts the area from -3 to 0 in its
  // parent's space over two seconds.
  t.setLocalPosition({p.x, kLavaDepth, p.z});
  eng::Tweens::DOLocalMoveY(t, 0.0f, kLavaRiseSeconds);

  const MapPointGroupData* points = nullptr;
  if (map->AreaMapPoints) {
    auto it = map->AreaMapPoints->find(idx);
    if (it != map->AreaMapPoints->end()) points = &it->second;
  }
  GroundItemManager* items = Context().Items();
  // The lava is already rising at this point; an area without listed points simply clears no
  // objects.
  if (!points || !items) return;
  for (eng::GameObject* obj : childrenOf(items->DestroyObjectPos.get())) {
    auto* breakable = obj ? obj->GetComponent<DestroyObjects_X>() : nullptr;
    if (!breakable) continue;
    const eng::Vector3 at = obj->transform().position();
    for (const auto& point : points->DestroyObjects) {
      if (!point) continue;
      const eng::Vector3 q = point->transform().position();
      // The master compares x and z only, while other copies compare the full position within a
      // tiny tolerance.
      if (master ? sameXZ(at, q) : samePosition(at, q)) {
        breakable->DestroyItem_toLava();
        // One matching point is enough; stopping here asks each breakable to go once even if two
        // points coincide.
        break;
      }
    }
  }
  if (!master) return;
  for (eng::GameObject* obj : childrenOf(items->StarPointPos.get())) {
    auto* star = obj ? obj->GetComponent<StarPoint>() : nullptr;
    if (!star) continue;
    const eng::Vector3 at = obj->transform().position();
    for (const auto& point : points->Stars) {
      if (point && sameXZ(at, point->transform().position())) {
        star->DestroyObject();
        break;
      }
    }
  }
}

void MasterClientManager_FFAMode::SetRoomPropertieFFAModeState() {
  rt::RoomClient* r = Context().Room();
  if (!r || !r->isMasterClient() || !r->inRoom()) return;
  // Stored as decimal text, for example "4" for Lock_3, because ResumeAsMaster reads a string and
  // parses it.
  r->setRoomProperties({{kFFAModeState, rt::Value(std::to_string(static_cast<int>(CurrentState)))}});
}

void MasterClientManager_FFAMode::SetRoomPropertie_OpenLava(int idx) {
  rt::RoomClient* r = Context().Room();
  if (!r || !r->isMasterClient() || !r->inRoom()) return;
  // Each area has its own key, so opening one never rewrites another. The reader tests only that
  // the key is present, not its value.
  r->setRoomProperties({{kOpenLavaPrefix + std::to_string(idx), rt::Value("1")}});
}

void MasterClientManager_FFAMode::SetRoomPropertieGolemTime() {
  rt::RoomClient* r = Context().Room();
  if (!r || !r->isMasterClient() || !r->inRoom()) return;
  r->setRoomProperties({{kGolemTime, rt::Value("1")}});
}

// ---- handlers ---------------------------------------------------------------------------------------------

void MasterClientManager_FFAMode::PunRPC_NextState(int CurrentState_int) {
  // Only records the phase and does not call Run_State, so timers stay with the master. The cast
  // relies on the range check in Calls.
  CurrentState = static_cast<State>(CurrentState_int);
}

void MasterClientManager_FFAMode::PunRPC_SelectDangerPoint(int _idx) {
  Map_X* map = Context().Map();
  if (!map || !ValidArea(_idx)) return;
  // Reached only for a valid area; otherwise the earlier selection stays.
  selectLavaArea = DataIsNotOpne{map->LavaAreas[static_cast<size_t>(_idx)], _idx};
}

void MasterClientManager_FFAMode::PunRPC_ShowDangerPoint(int _idx) {
  Context().Print("PunRPC_ShowDangerPoint / " + std::to_string(_idx));
  Map_X* map = Context().Map();
  if (!map || !ValidArea(_idx)) return;
  // Sets the selection again, so the marker works even if the selecting call was missed.
  selectLavaArea = DataIsNotOpne{map->LavaAreas[static_cast<size_t>(_idx)], _idx};
  if (static_cast<size_t>(_idx) < map->LavaAreaDangers.size() && map->LavaAreaDangers[_idx])
    map->LavaAreaDangers[_idx]->SetActive(true);
}

void MasterClientManager_FFAMode::PunRPC_ShowDangerArea(int _idx) {
  Map_X* map = Context().Map();
  if (map && ValidArea(_idx)) selectLavaArea = DataIsNotOpne{map->LavaAreas[static_cast<size_t>(_idx)], _idx};
  // Passing false leaves star points to the master and uses the full-position match for
  // breakables.
  FloodArea(_idx, false);
}

void MasterClientManager_FFAMode::PunRPC_ChangeGolem() {
  for (eng::GameObject* container : Context().CharacterContainers())
    for (eng::GameObject* obj : childrenOf(container))
      if (GameCharacter* gc = obj ? obj->GetComponent<GameCharacter>() : nullptr) Context().TransformGolem(*gc);
}

// Brings a late joiner up to date. Areas are switched on directly, without the message, the rise
// or any clearing of objects. The list is applied whole or not at all, though the phase is taken
// either way.
void MasterClientManager_FFAMode::PunRPC_SyncData(int CurrentState_int, const std::string& openLavas_Str) {
  CurrentState = static_cast<State>(CurrentState_int);
  Map_X* map = Context().Map();
  if (!map) return;
  auto list = ParseOpenLavaList(openLavas_Str, static_cast<int>(map->LavaAreas.size()));
  if (!list) return;
  for (int i : *list)
    if (map->LavaAreas[static_cast<size_t>(i)]) map->LavaAreas[static_cast<size_t>(i)]->SetActive(true);
}

const CallTable<MasterClientManager_FFAMode>& MasterClientManager_FFAMode::Calls() {
  using M = MasterClientManager_FFAMode;
  // Built on first use and then shared by all machines, so the handlers receive the machine as a
  // parameter and capture none.
  static const CallTable<M> table = [] {
    using A = CallArg;
    constexpr CallSender master = CallSender::Master;
    CallTable<M> t("free-for-all phases");
    auto phase = [](int v) { return v >= 0 && v <= static_cast<int>(State::FightTime); };
    t.AddChecked(kNextState, master, {A::Int}, [phase](M& m, const rt::RpcCall& c, std::string* why) {
      if (!phase(c.args[0].asInt())) {
        *why = c.method + " / phase out of range";
        return false;
      }
      m.PunRPC_NextState(c.args[0].asInt());
      return true;
    });
    using AreaCall = void (M::*)(int);
    // Registers the three area calls with one index check. The reference to t is used only while
    // the table is built; the stored lambda copies the handler pointer.
    auto area = [&t](const char* method, AreaCall handler) {
      t.AddChecked(method, master, {A::Int}, [handler](M& m, const rt::RpcCall& c, std::string* why) {
        if (!m.ValidArea(c.args[0].asInt())) {
          *why = c.method + " / lava area index out of range";
          return false;
        }
        (m.*handler)(c.args[0].asInt());
        return true;
      });
    };
    area(kSelectDangerPoint, &M::PunRPC_SelectDangerPoint);
    area(kShowDangerPoint, &M::PunRPC_ShowDangerPoint);
    area(kShowDangerArea, &M::PunRPC_ShowDangerArea);
    t.Add(kChangeGolem, master, {}, [](M& m, const rt::RpcCall&) { m.PunRPC_ChangeGolem(); });
    t.AddChecked(kSyncData, master, {A::Int, A::String}, [phase](M& m, const rt::RpcCall& c, std::string* why) {
      if (!phase(c.args[0].asInt())) {
        *why = c.method + " / malformed arguments";
        return false;
      }
      Map_X* map = m.Context().Map();
      // Without a map the count is 0, so only the empty list "[]" passes and any index is refused.
      const int count = map ? static_cast<int>(map->LavaAreas.size()) : 0;
      if (!ParseOpenLavaList(c.args[1].asString(), count)) {
        *why = c.method + " / malformed lava area list";
        return false;
      }
      m.PunRPC_SyncData(c.args[0].asInt(), c.args[1].asString());
      return true;
    });
    return t;
  }();
  return table;
}

// The single entry for remote calls: the table decides, and each refusal raises refusedCalls,
// while the caller gets the reason code back.
CallRefusal MasterClientManager_FFAMode::Receive(const CallSenders& who, const rt::RpcCall& call, std::string* why) {
  const CallRefusal r = Calls().Receive(*this, who, call, why);
  if (r != CallRefusal::None) ++refusedCalls;
  return r;
}

bool MasterClientManager_FFAMode::ReceiveCall(const rt::RpcCall& call, std::string* why) {
  return Receive(CallSenders::Of(Context().Room(), nullptr), call, why) == CallRefusal::None;
}

// ---- service callbacks ------------------------------------------------------------------------------------

void MasterClientManager_FFAMode::Listen(rt::RoomClient& client) {
  // Listening again to the same client is a no-op, so callbacks are not registered twice.
  if (listening_ == &client) return;
  Unlisten();
  client.addListener(this);
  listening_ = &client;
}

void MasterClientManager_FFAMode::Unlisten() {
  // The client may be destroyed before this component, so it is touched only if RoomAlive confirms
  // it. The pointer is dropped in both cases.
  if (listening_ && Context().RoomAlive(listening_)) listening_->removeListener(this);
  listening_ = nullptr;
}

void MasterClientManager_FFAMode::OnDestroy() {
  Unlisten();
  resume_.Dispose();
}

void MasterClientManager_FFAMode::onMasterClientSwitched(const rt::Player&) {
  if (!InFreeForAllRoom()) return;
  rt::RoomClient* r = Context().Room();
  if (!r || !r->inRoom()) return;
  // The upkeep re-arms on the same notice and stops the lava timers as it does, so the machine
  // resumes on the next frame, after it.
  if (r->isMasterClient()) {
    // Replaces a resume still waiting from an earlier switch, so a phase is entered once.
    resume_.Dispose();
    resume_ = eng::Timer::NextFrame([this] { ResumeAsMaster(); }, this);
  }
  if (Map_X* map = Context().Map()) {
    for (size_t i = 0; i < map->LavaAreas.size(); ++i) {
      // Runs on every client in the room, not just the new master: floods recorded in the
      // properties are opened, and markers are hidden because the new master draws a fresh area.
      if (map->LavaAreas[i] && hasProperty(r, kOpenLavaPrefix + std::to_string(i))) map->LavaAreas[i]->SetActive(true);
      if (i < map->LavaAreaDangers.size() && map->LavaAreaDangers[i]) map->LavaAreaDangers[i]->SetActive(false);
    }
  }
}

void MasterClientManager_FFAMode::ResumeAsMaster() {
  rt::RoomClient* r = Context().Room();
  // Checked again because the room or the master role may have changed during the frame of delay.
  if (!r || !r->inRoom() || !r->isMasterClient()) return;
  if (auto text = stringProperty(r, kFFAModeState)) {
    const auto v = RoomNames::ParseDecimal(*text);
    if (v && *v >= 0 && *v <= static_cast<int>(State::FightTime)) {
      CurrentState = static_cast<State>(*v);
      Log(std::string("resume / ") + StateName(CurrentState));
      // The phase restarts at its beginning, since elapsed time is not stored: taking over 15
      // seconds into a 20 second cycle begins a new full cycle.
      Run_State();
      return;
    }
    Context().Print("MasterClientManager_FFAMode / the room's phase \"" + *text + "\" is not a phase");
  }
  // Without a usable stored phase, the machine steps on from its own CurrentState; a fresh one
  // goes from None to Start.
  NextState();
}

void MasterClientManager_FFAMode::onPlayerEntered(const rt::Player& player) {
  if (!InFreeForAllRoom() || !IsMaster()) return;
  Map_X* map = Context().Map();
  rt::RoomClient* r = Context().Room();
  if (!r) return;
  // Addressed to the newcomer alone. Without a map it carries "[]", which the receiver accepts as
  // no flooded areas.
  r->rpcToPlayer(viewId, kSyncData, player.actorNumber,
                 {rt::Value(static_cast<int32_t>(CurrentState)), rt::Value(map ? OpenLavaList(*map) : "[]")});
}

std::string MasterClientManager_FFAMode::OpenLavaList(const Map_X& map) {
  std::string out = "[";
  bool first = true;
  for (size_t i = 0; i < map.LavaAreas.size(); ++i) {
    if (!map.LavaAreas[i] || !map.LavaAreas[i]->activeSelf()) continue;
    if (!first) out += ",";
    out += std::to_string(i);
    first = false;
  }
  return out + "]";
}

std::optional<std::vector<int>> MasterClientManager_FFAMode::ParseOpenLavaList(const std::string& text, int count) {
  // The size is tested first, so front and back are never called on empty text, and a lone "["
  // cannot pass as both brackets.
  if (text.size() < 2 || text.front() != '[' || text.back() != ']' || text.size() > 1024) return std::nullopt;
  std::vector<int> out;
  const std::string body = text.substr(1, text.size() - 2);
  // "[]" is a valid empty list, distinct from the nullopt that means malformed.
  if (body.empty()) return out;
  size_t from = 0;
  while (true) {
    size_t at = body.find(',', from);
    // For "[0,3]" the body is "0,3": the comma at 1 yields "0", from becomes 2, and with no
    // further comma the rest yields "3".
    const std::string item = body.substr(from, at == std::string::npos ? std::string::npos : at - from);
    auto v = RoomNames::ParseDecimal(item);
    // One bad item rejects the whole list, so callers never see a partial result. With a count of
    // 5, index 4 passes and 5 fails.
    if (!v || *v < 0 || *v >= count) return std::nullopt;
    out.push_back(*v);
    if (at == std::string::npos) break;
    from = at + 1;
  }
  return out;
}
