/*
 * Keeps a running free-for-all or 10 vs 10 match stocked. CheckObjects_Start does one full pass at
 * once and then arms two timers, one for UpkeepTick and one for the chest boxes; CheckObjects_Stop
 * ends both, along with the bot routine. A bot's data flows one way: the players' levels are
 * summed, averaged and scaled, then rolled into a BotInput, packed as creation data and handed to
 * the room. The room, the battle root and the item manager are looked up again at each use and may
 * be null. Timers, bot routine and nickname index are state of the component, so arming again has
 * to stop the old run first.
 */
#include "game/match/MasterClientManager.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "engine/core/Transform.h"
#include "engine/text/Number.h"
#include "engine/timing/Timer.h"
#include "game/app/BalanceValue.h"
#include "game/app/GameBalanceManager.h"
#include "game/battle/character/CharacterContext.h"
#include "game/battle/character/CharacterNetwork.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/character/GameCharacterAI.h"
#include "game/battle/world/BattleLinks.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GameTimelineManager.h"
#include "game/battle/world/GroundItemManager.h"
#include "game/battle/world/MapLoadPosition.h"
#include "game/battle/world/Map_X.h"
#include "game/match/AIManager.h"
#include "game/match/GameStartManager.h"
#include "game/match/MasterClientManager_FFAMode.h"
#include "game/match/MatchLinks.h"
#include "game/match/UIPlayers.h"
#include "game/match/Zarq_NetworkManager.h"
#include "realtime/RoomClient.h"

namespace {
using RoomType = RoomTypes::RoomType;
using Title = ZarqErrorManager::ErrorTitle;

GamePlay* battle() { return GamePlay::Instance(); }

// Null without a battle root or network manager. A non-null result says nothing about being
// connected or in a room; callers test that themselves.
rt::RoomClient* room() {
  GamePlay* root = battle();
  return root && root->zarq_NetworkManager ? &root->zarq_NetworkManager->Room() : nullptr;
}

GroundItemManager* items() {
  GamePlay* root = battle();
  return root ? root->groundItemManager.get() : nullptr;
}

// Children that are null or carry no GameCharacter are skipped, so the number of calls can be
// lower than childCount of the same container.
template <class F>
void forEachCharacter(eng::GameObject* container, F&& f) {
  if (!container) return;
  for (const auto& child : container->children())
    if (GameCharacter* gc = child ? child->GetComponent<GameCharacter>() : nullptr) f(*gc);
}

// Counts every child, with or without a GameCharacter; an unset container counts as empty.
int childCount(const eng::Ref<eng::GameObject>& container) {
  return container ? static_cast<int>(container->children().size()) : 0;
}

// Single-precision average, cut toward zero.
int average(long long sum, int count, float aiLevel) {
  // Without players there is nothing to divide by, and every average becomes 0.
  if (count <= 0) return 0;
  // The volatile floats force both steps to be rounded to single precision before the cut. Sum 10
  // over 3 players at level 1.5: 10/3 is stored as 3.3333333, and the product, a hair below 5,
  // rounds to 5.0 and gives 5. Kept at higher precision, that product would be cut to 4.
  volatile float mean = static_cast<float>(sum) / static_cast<float>(count);
  volatile float scaled = mean * aiLevel;
  return eng::text::TruncToInt32(scaled);
}
}  // namespace

// ---- bot data -------------------------------------------------------------------------------------------

void BotPlayerSums::Add(const GameCharacter& gc) {
  // The count must rise with the sums, since it is the divisor of every average.
  ++count;
  attack += gc.attackLevel;
  life += gc.lifeLevel;
  move += gc.moveLevel;
  defence += gc.defLevel;
  ignoreDefence += gc.ignoreDefLevel;
  dashTime += gc.dashTimeLevel;
  healing += gc.healingPlusLevel;
  dashAttack += gc.dashAttackPlusLevel;
  spinnerGrade += gc.SpinnerGrade;
  spinnerLevel += gc.SpinnerLevel;
  rank += gc.RankLevel;
}

// Grade and rank are scaled by aiLevel just like the levels, so an average can exceed what any
// player has: ranks 10 and 15 at 1.5 give 18.75, cut to 18. RollBot limits the rank afterwards.
BotAverages BotAverages::From(const BotPlayerSums& s, float aiLevel) {
  BotAverages a;
  a.attack = average(s.attack, s.count, aiLevel);
  a.life = average(s.life, s.count, aiLevel);
  a.move = average(s.move, s.count, aiLevel);
  a.defence = average(s.defence, s.count, aiLevel);
  a.ignoreDefence = average(s.ignoreDefence, s.count, aiLevel);
  a.dashTime = average(s.dashTime, s.count, aiLevel);
  a.healing = average(s.healing, s.count, aiLevel);
  a.dashAttack = average(s.dashAttack, s.count, aiLevel);
  a.spinnerGrade = average(s.spinnerGrade, s.count, aiLevel);
  a.spinnerLevel = average(s.spinnerLevel, s.count, aiLevel);
  a.rank = average(s.rank, s.count, aiLevel);
  return a;
}

// The search ends at the first entry above rank + 1, so the list has to be in ascending order.
// With {1, 3, 5, 8} and rank 4 the limit is 5, the entry 8 ends the loop and the result is 2. An
// empty list gives 0.
int MasterClientManager::SkinRange(const std::vector<int>& skinOpenLv, int rank) {
  int k = 0;
  for (size_t i = 0; i < skinOpenLv.size(); ++i) {
    if (skinOpenLv[i] > rank + 1) break;
    k = static_cast<int>(i);
  }
  return k;
}

// All draws come from the one generator in statement order. Moving a draw, or adding one in
// between, changes every later value of the bot for the same generator state.
CharacterData::BotInput MasterClientManager::RollBot(const BotAverages& a, const std::vector<int>& skinOpenLv,
                                                     const GameBalanceData_Spinner& spinner, eng::Vector3 position,
                                                     const std::string& nickName, eng::Rng& rng) {
  // Range leaves out its upper bound, hence the + 1: an average of 4 rolls 1 to 4.
  auto level = [&rng](int avg) { return rng.Range(1, avg + 1); };
  CharacterData::BotInput in;
  in.position = position;
  in.nickName = nickName;
  in.levels.attack = level(a.attack);
  in.levels.life = level(a.life);
  in.levels.move = level(a.move);
  in.levels.defence = level(a.defence);
  in.levels.ignoreDefence = level(a.ignoreDefence);
  in.levels.dashTime = level(a.dashTime);
  // The scaled average may lie above the highest bot rank; 18 is brought down to 17 here, and the
  // draw below then covers 0 to 17.
  const int maxRank = std::clamp(a.rank, 0, kMaxBotRank);
  in.rank = rng.Range(0, maxRank + 1);
  const int k = SkinRange(skinOpenLv, in.rank);
  in.skin = rng.Range(CharacterData::kDefaultSkin, CharacterData::kDefaultSkin + k);
  in.levels.healing = level(a.healing);
  in.levels.dashAttack = level(a.dashAttack);
  in.spinnerGrade = level(a.spinnerGrade);
  in.spinnerLevel = level(a.spinnerLevel);
  // The stats come from the average spinner level, not the rolled one.
  const int L = a.spinnerLevel;
  // No draw is involved, so bots made from the same averages and spinner row have identical
  // equipment even when their levels differ.
  auto stat = [&](int k2) { return CharacterData::ItemStat(spinner, k2, L); };
  in.equipment.damage = eng::text::TruncToInt32(stat(0));
  in.equipment.energy = eng::text::TruncToInt32(stat(1));
  in.equipment.speed = stat(2);
  in.equipment.defence = eng::text::TruncToInt32(stat(5));
  in.equipment.dashTime = stat(7);
  in.equipment.healing = stat(8);
  in.equipment.dashAttack = stat(9);
  return in;
}

// Offline names simply count up (AI_0, AI_1, ...) and are not compared with names in use. Online
// the same index is a cursor into the ghost nicknames, which wraps at the end of the list.
std::string MasterClientManager::NextNickName(bool offline) {
  if (offline) return "AI_" + std::to_string(aiIndex++);
  GamePlay* root = battle();
  AIManager* names = root ? root->aiManager.get() : nullptr;
  const int size = names ? static_cast<int>(names->NickNames.size()) : 0;
  // A bot never takes a name that someone in the match bears already: a player of the room (the
  // ghost list holds real players' names) or a bot made before it.
  std::set<std::string> taken;
  if (root) {
    auto add = [&taken](GameCharacter& gc) { taken.insert(gc.NickName); };
    forEachCharacter(root->CharacterPos.get(), add);
    forEachCharacter(root->OtherPlayerPos.get(), add);
    forEachCharacter(root->AIPlayerPos.get(), add);
  }
  // The room's list also covers players who have no character under the three containers.
  if (rt::RoomClient* r = room(); r && r->inRoom())
    for (const rt::Player& p : r->players()) taken.insert(p.nickName);
  // At most one round through the list, so the loop ends even when every name is taken. With 30
  // names and the index at 28 it tries 28, 29, 0 and so on. Names passed over also move the index,
  // and the next call continues behind them.
  if (names && aiIndex >= 0 && aiIndex < size) {
    for (int tried = 0; tried < size; ++tried) {
      std::string name = names->NickNames[static_cast<size_t>(aiIndex)];
      ++aiIndex;
      if (aiIndex >= size) aiIndex = 0;
      if (!taken.count(name)) return name;
    }
    Seam<MatchLinks>().Report(Title::MasterClientManager, "MakeAIs_Timer / every one of the " + std::to_string(size) +
                                                              " ghost nicknames is in the match already");
  } else {
    Seam<MatchLinks>().Report(Title::MasterClientManager, "MakeAIs_Timer / no ghost nickname at " +
                                                              std::to_string(aiIndex) + " of " + std::to_string(size));
    // An index outside the list is brought back: at 40 of 30 it becomes 0, so this bot gets a
    // User_ name and the next call reads the list from its start.
    ++aiIndex;
    if (aiIndex >= size) aiIndex = 0;
  }
  std::string name;
  // Draws again until the name is free, from User_0 to User_99999.
  do {
    name = "User_" + std::to_string(eng::Random::Range(0, 100000));
  } while (taken.count(name));
  return name;
}

// ---- the upkeep -----------------------------------------------------------------------------------------

bool MasterClientManager::IsMasterClient() const {
  // True implies that room() is not null; LateClose and ChangeMasterClient use the pointer on the
  // strength of this test.
  rt::RoomClient* r = room();
  return r && r->inRoom() && r->isMasterClient();
}

void MasterClientManager::CheckObjects_Start() {
  const RoomType type = Seam<BattleLinks>().JoinRoomType();
  if (type != RoomType::FFA && type != RoomType::Team10v10) return;
  // Arming happens repeatedly in one match. Without this stop, an earlier bot routine could go on
  // beside the new one.
  CheckObjects_Stop();
  GameBalanceManager* balance = Seam<CharacterContext>().Balance();
  // This is a head count for the whole room, players included; MakeAIs_Timer subtracts those
  // present. Without balance data a 10 vs 10 room keeps the previous value.
  AICount = type == RoomType::FFA ? kFFABotCount : (balance ? balance->PlayerCount.AI : AICount);
  if (aiCountOverride > 0) AICount = aiCountOverride;
  // The first stocking happens right here, because the timer's first tick comes only after a full
  // period.
  if (GroundItemManager* g = items()) {
    g->CheckTrashGO();
    g->Reset();
    g->SetGroundItem();
    g->SetChestBox();
    if (type == RoomType::FFA) {
      g->SetCombo();
      g->SetDestroyObjects();
    }
  }
  MakeAIs();
  CheckMapLevel();
  const double tick = type == RoomType::FFA ? kFFATickSeconds : kTeam10vs10TickSeconds;
  CheckObjectsTimer = eng::Timer::Interval(
      tick, [this] { UpkeepTick(); }, eng::TimeKind::Scaled, this);
  // Also 0 when there is no balance manager, in which case the chest timer is not armed but the
  // upkeep timer still runs.
  const double chest = balance ? (type == RoomType::FFA ? balance->Chest_CoolTime : balance->vs10_Chest_CoolTime) : 0;
  if (chest > 0) {
    CheckChestBoxTimer = eng::Timer::Interval(
        chest,
        [] {
          if (GroundItemManager* g = items()) g->SetChestBox();
        },
        eng::TimeKind::Scaled, this);
  } else {
    Seam<MatchLinks>().Report(Title::MasterClientManager,
                              "CheckObjects_Start / the chest period is not above 0; no chest tick");
  }
}

// Chest boxes are missing here because they have their own timer and period. A 10 vs 10 room
// leaves after the late close; the player count, combo and destroyable objects belong to the other
// branch.
void MasterClientManager::UpkeepTick() {
  const RoomType type = Seam<BattleLinks>().JoinRoomType();
  GroundItemManager* g = items();
  if (g) {
    g->CheckTrashGO();
    g->SetGroundItem();
  }
  MakeAIs();
  CheckMapLevel();
  if (type == RoomType::Team10v10) {
    LateClose();
    return;
  }
  if (GamePlay* root = battle(); root && root->uiPlayers) root->uiPlayers->SetPlayerCount();
  if (g) {
    g->SetCombo();
    g->SetDestroyObjects();
  }
}

void MasterClientManager::LateClose() {
  rt::RoomClient* r = room();
  // The master test has to come before r is used, since it also rules out a null room client.
  if (!IsMasterClient() || !team10vs10RemainTime || !r->room()) return;
  // The test for an open room makes the close happen once. At a tick of 10 seconds it falls on the
  // first tick with 30 seconds or less left. A closed room also ends the bot fill, as
  // MakeAIs_Timer requires an open one.
  if (team10vs10RemainTime() > kLateCloseSeconds || !r->room()->open) return;
  r->setRoomOpen(false);
  r->setRoomVisible(false);
}

void MasterClientManager::CheckObjects_Stop() {
  CheckObjectsTimer.Dispose();
  CheckChestBoxTimer.Dispose();
  // The routine sleeps between two bots, so disposing the timers alone would let a fill in
  // progress continue.
  eng::StopRoutine(this, kRoutineMakeAIs);
  if (masterClientManager_FFAMode) masterClientManager_FFAMode->DangerTime_Stop();
}

// The upkeep timer's callback holds this and must not outlive the component.
void MasterClientManager::OnDestroy() {
  CheckObjectsTimer.Dispose();
  CheckChestBoxTimer.Dispose();
  mapScaleTweener.Kill();
}

// Started under a name so that CheckObjects_Stop can end it by that name.
void MasterClientManager::MakeAIs() { eng::StartRoutine(this, MakeAIs_Timer(), kRoutineMakeAIs); }

eng::Routine MasterClientManager::MakeAIs_Timer() {
  rt::RoomClient* r = room();
  if (!r || !IsMasterClient() || !r->room() || !r->room()->open) co_return;
  // The last fight of a free-for-all match takes no newcomers. The phase is only reset when a
  // free-for-all match starts, so other room types do not read it.
  if (Seam<BattleLinks>().JoinRoomType() == RoomType::FFA && masterClientManager_FFAMode &&
      masterClientManager_FFAMode->CurrentState == MasterClientManager_FFAMode::State::FightTime)
    co_return;
  GamePlay* root = battle();
  if (!root) co_return;
  // The last 1 is the own character, which stands under CharacterPos and is in neither count. With
  // AICount 10, 3 bots and 2 other players, 4 bots are made. Zero or less makes none.
  const int max = AICount - childCount(root->AIPlayerPos) - childCount(root->OtherPlayerPos) - 1;
  for (int i = 0; i < max; ++i) {
    // Half a second passes between bots, so the client is fetched and its connection tested anew.
    // While disconnected, the remaining passes run through without waiting.
    r = room();
    if (!r || !r->isConnected()) continue;
    // A failure costs only this one bot. The next upkeep tick counts the heads again and fills the
    // gap.
    try {
      MakeOneBot();
    } catch (const std::exception& e) {
      Seam<MatchLinks>().Report(Title::MasterClientManager, e.what());
    }
    co_await eng::WaitSeconds{kBotStepSeconds};
  }
}

// Returns true or throws; MakeAIs_Timer catches and reports. Everything that can be missing is
// checked before the room is asked to create the object.
bool MasterClientManager::MakeOneBot() {
  GamePlay* root = battle();
  rt::RoomClient* r = room();
  if (!root || !r) throw std::runtime_error("MakeAIs_Timer / no battle root or room");
  CharacterContext& ctx = Seam<CharacterContext>();

  // Position.
  Map_X* map = root->mapLoadPosition ? root->mapLoadPosition->map_A.get() : nullptr;
  if (!map || map->PlayerStartPoints.empty()) throw std::runtime_error("MakeAIs_Timer / no player start points");
  const int at = eng::Random::Range(0, static_cast<int>(map->PlayerStartPoints.size()));
  const auto& point = map->PlayerStartPoints[static_cast<size_t>(at)];
  if (!point) throw std::runtime_error("MakeAIs_Timer / start point " + std::to_string(at) + " is gone");
  const eng::Vector3 position = point->transform().position();

  // Averages over the players.
  BotPlayerSums sums;
  // Only players are summed. If bots were included, their scaled levels would feed into the next
  // averages.
  forEachCharacter(root->CharacterPos.get(), [&](GameCharacter& gc) { sums.Add(gc); });
  forEachCharacter(root->OtherPlayerPos.get(), [&](GameCharacter& gc) { sums.Add(gc); });
  GameBalanceManager* balance = ctx.Balance();
  const BotAverages averages = BotAverages::From(sums, balance ? balance->AI_Level : 1.5f);

  // Nickname.
  const bool offline = root->gameStartManager &&
                       root->gameStartManager->CurrentGameStartType == GameStartManager::GameStartType::Offline;
  const std::string nickName = NextNickName(offline);

  // Rolls and stats.
  auto skinText = ctx.BalanceText("SkinOpenLv");
  if (!skinText) throw BalanceDataError("MakeAIs_Timer / the balance value SkinOpenLv is missing");
  auto skinArray = BalanceValue::ParseArray(*skinText);
  if (!skinArray) throw BalanceDataError("MakeAIs_Timer / SkinOpenLv is not an array of texts");
  std::vector<int> skinOpenLv;
  for (const std::string& s : *skinArray) {
    auto v = BalanceValue::ParseInt(s);
    // One unreadable entry refuses the whole bot. Skipping it would shift the entries behind it,
    // and SkinRange returns a position in this list.
    if (!v) throw BalanceDataError("MakeAIs_Timer / SkinOpenLv holds \"" + s + "\"");
    skinOpenLv.push_back(*v);
  }
  const GameBalanceData_Spinner spinner = ctx.SpinnerRow(CharacterData::kDefaultSpinnerID);
  const CharacterData::BotInput bot = RollBot(averages, skinOpenLv, spinner, position, nickName, eng::Random::Shared());

  rt::InstantiateOptions opt;
  // The object is not created at the chosen start point; that position travels inside the creation
  // data.
  opt.position = {1000, 0, 0};
  opt.rotation = eng::Quaternion::identity();
  opt.group = 0;
  opt.data = CharacterData::MakeBot(bot);
  opt.roomObject = true;
  opt.syncTransform = true;
  rt::NetObject* net = r->instantiate(CharacterNetwork::kBotTemplate, opt);
  if (!net) throw std::runtime_error("MakeAIs_Timer / the room refused the bot");
  ++botsMade;
  // The pointer form of any_cast yields null for another content type instead of throwing. Such a
  // bot is counted but gets no name here and is not passed to the hook.
  if (const auto* ref = std::any_cast<eng::Ref<GameCharacter>>(&net->userData); ref && *ref) {
    (*ref)->SetNickName(opt.data[CharacterData::B_NickName].toString());
    if (onBotMade) onBotMade(**ref, opt.data);
  }
  return true;
}

void MasterClientManager::CheckMapLevel() {
  GamePlay* root = battle();
  if (!root) return;
  long long damage = 0;
  long long ladder = 0;
  int counted = 0;
  auto add = [&](GameCharacter& gc) {
    damage += gc.currentDamagePower;
    ladder += gc.LadderScore;
    ++counted;
  };
  forEachCharacter(root->CharacterPos.get(), add);
  forEachCharacter(root->OtherPlayerPos.get(), add);
  // The + 1 stands for the own character and keeps the divisor above 0. Powers 100, 200 and 300
  // with two other players give 200. Every client computes this; the room name below is left to
  // the master.
  RoomAttackAverage = static_cast<int>(damage / (childCount(root->OtherPlayerPos) + 1));
  if (!IsMasterClient() || !root->zarq_NetworkManager) return;
  int level = 0;
  if (counted > 0) {
    // Rounded to single precision before the cut, as in average(): ladder scores 1000 and 1501
    // give 1250.
    volatile float mean = static_cast<float>(ladder) / static_cast<float>(counted);
    level = eng::text::TruncToInt32(mean);
  }
  Zarq_NetworkManager& net = *root->zarq_NetworkManager;
  net.Room().setRoomNameLocal(net.MakeRoomName(level));
}

void MasterClientManager::ChangeMasterClient() {
  GamePlay* root = battle();
  if (!root || !root->gameTimelineManager || !root->gameStartManager) return;
  const auto state = root->gameTimelineManager->CurrentState();
  if (state != GameTimelineManager::State::GamePlay && state != GameTimelineManager::State::GameClear_GameOver) return;
  if (root->gameStartManager->CurrentGameStartType != GameStartManager::GameStartType::Online) return;
  if (!IsMasterClient()) return;
  // The upkeep ends before the role is passed on, so this client's timers no longer tick
  // afterwards.
  CheckObjects_Stop();
  rt::RoomClient* r = room();
  const auto& players = r->players();
  if (players.empty()) return;
  // With nobody to take over, the room is closed and hidden so that no one joins it.
  if (players.size() == 1) {
    r->setRoomOpen(false);
    r->setRoomVisible(false);
    return;
  }
  const int me = r->localActor();
  // The successor is the first player in the room's list who is not the local one.
  for (const rt::Player& p : players) {
    if (p.actorNumber == me) continue;
    r->setMasterClient(p.actorNumber);
    return;
  }
}

void MasterClientManager::ResetMapSize() {
  // A scale tween still running would overwrite the size set below. It is ended even when the
  // reset then finds no root, map or balance data.
  mapScaleTweener.Kill();
  mapScaleTweener = eng::Tweener();
  GamePlay* root = battle();
  GameBalanceManager* balance = Seam<CharacterContext>().Balance();
  if (!root || !root->MapPos || !balance) return;
  std::optional<float> s;
  if (!balance->MapSizeChange.empty()) s = BalanceValue::ParseSingle(balance->MapSizeChange.front());
  if (!s) {
    Seam<MatchLinks>().Report(Title::MasterClientManager, "ResetMapSize / MapSizeChange has no readable first entry");
    return;
  }
  root->MapPos->transform().setLocalScale({*s, *s, *s});
}

void MasterClientManager::RefeshAIType() {
  GamePlay* root = battle();
  if (!root || !root->AIPlayerPos || !IsMasterClient()) return;
  for (const auto& child : root->AIPlayerPos->children()) {
    if (!child || !child->activeSelf()) continue;
    auto* ai = child->GetComponent<GameCharacter_AI>();
    auto* gc = child->GetComponent<GameCharacter>();
    if (!ai) continue;
    // Stopped first, so that the AI starts afresh instead of a second start on a running one.
    // Inactive bots are left as they are.
    ai->Stop_AI();
    ai->Start_AI(gc);
  }
}
