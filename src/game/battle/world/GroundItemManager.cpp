/*
 * Keeps the ground stocked with heal kits, stars, combo orbs, chests and destroyable objects.
 * Reset stops the item routines, recounts and reads the caps; the Set functions then start named
 * routines that spread the creations over time. Each routine makes a fixed number of tries through
 * a Make_ function, which checks the cap, asks the context for a position and counts the item
 * last. Star points and jewels come from the local pool, while the other items are created through
 * the room client and only by the master client. The current counts are shared by the routines and
 * the Make_ functions, so a recount has to come before the tries.
 */
#include "game/battle/world/GroundItemManager.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/random/Random.h"
#include "engine/text/Number.h"
#include "game/app/GameBalanceManager.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/world/GroundItemContext.h"
#include "game/battle/world/GroundItemNetwork.h"
#include "game/battle/world/GroundItems.h"
#include "game/battle/world/WorldPool.h"
#include "realtime/RoomClient.h"

namespace {

using RoomType = RoomTypes::RoomType;
using FFAState = GroundItemContext::FFAState;

// Room objects are instantiated at this point; the position meant for the item travels as the
// first value of the instantiation data.
const eng::Vector3 kCreatePosition{2000, 0, 0};
// The pause after each star point or heal kit try: 10 tries take about one second.
constexpr double kStepSeconds = 0.1;
const char* const kOrbColours[] = {"Orb_Red", "Orb_Blue", "Orb_Green"};

// The comparison is exact because the context returns precisely zero for "no position". A point
// lying exactly at the origin is therefore skipped too.
bool isZero(const eng::Vector3& v) { return v.x == 0 && v.y == 0 && v.z == 0; }

// The parent is set first, because the local rotation and scale that follow are relative to it.
// With a null parent the object stays where it hangs now.
void place(eng::GameObject& obj, eng::GameObject* parent, eng::Vector3 pos) {
  eng::Transform& t = obj.transform();
  if (parent && t.parent() != &parent->transform()) t.SetParent(&parent->transform(), true);
  t.setPosition(pos);
  t.setLocalRotation(eng::Quaternion::identity());
  t.setLocalScale(eng::Vector3::one());
}

// A value read as an integer: decimal text, or a number.
std::optional<int> asInt(const rt::Value& v) {
  // Text is the form SetChestBox_Timer itself stores, so "12" reads back as 12. A long outside the
  // int range, such as 3000000000, gives nothing instead of a cut-off number.
  if (v.type() == rt::ValueType::String) return eng::text::ParseInt32(v.asString());
  if (v.type() == rt::ValueType::Int) return v.asInt();
  if (v.type() == rt::ValueType::Long) {
    const long long l = v.asLong();
    if (l >= INT32_MIN && l <= INT32_MAX) return static_cast<int>(l);
  }
  return std::nullopt;
}

}  // namespace

// A context set on this manager wins over the shared one. New stars and jewels receive the same
// pointer, also when it is null.
GroundItemContext& GroundItemManager::Context() const { return context ? *context : Seam<GroundItemContext>(); }

void GroundItemManager::Awake() { RegisterGroundItemTemplates(); }

eng::GameObject* GroundItemManager::ContainerOf(Map_X::ItemType type) const {
  switch (type) {
    case Map_X::ItemType::Chest: return ChestBoxPos.get();
    case Map_X::ItemType::DestroyObject: return DestroyObjectPos.get();
    case Map_X::ItemType::HealKit: return HealKitPos.get();
    case Map_X::ItemType::Star: return StarPointPos.get();
    case Map_X::ItemType::Combo: return ComboPos.get();
  }
  return nullptr;
}

// Inactive children are left out, so an item that was switched off but still hangs in its
// container frees its place under the cap at the next recount.
int GroundItemManager::ActiveChildren(const eng::Ref<eng::GameObject>& container) {
  if (!container) return 0;
  int n = 0;
  for (const auto& child : container->children())
    if (child->activeSelf()) ++n;
  return n;
}

// ---- balance values ---------------------------------------------------------------------------------------------

std::optional<int> GroundItemManager::BalanceInt(const std::string& key, const std::optional<std::string>& text) {
  // Missing and malformed text both end as an empty result with a warning; callers then keep the
  // cap they had.
  std::optional<int> v = text ? eng::text::ParseInt32(*text) : std::nullopt;
  if (!v) Context().Warn("the balance value " + key + " is " + (text ? "not an integer: " + *text : "absent"));
  return v;
}

namespace {
// Element i of a JSON array of texts; nothing when the text is not such an array or is too short.
std::optional<std::string> arrayItem(const std::optional<std::string>& text, size_t i) {
  if (!text) return std::nullopt;
  // With exceptions turned off, bad JSON gives a discarded value that fails the is_array test. The
  // elements must be quoted: ["4","7"] with i = 1 gives "7", while [4,7] gives nothing.
  nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
  if (!j.is_array() || i >= j.size() || !j[i].is_string()) return std::nullopt;
  return j[i].get<std::string>();
}
}  // namespace

std::optional<int> GroundItemManager::BalanceArrayInt(const std::string& key, size_t i) {
  const std::optional<std::string> text = Context().BalanceText(key);
  std::optional<std::string> item = arrayItem(text, i);
  std::optional<int> v = item ? eng::text::ParseInt32(*item) : std::nullopt;
  if (!v)
    Context().Warn("the balance value " + key + " has no integer at [" + std::to_string(i) +
                   "]: " + text.value_or("(absent)"));
  return v;
}

std::optional<float> GroundItemManager::BalanceArrayFloat(const std::string& key, size_t i) {
  const std::optional<std::string> text = Context().BalanceText(key);
  std::optional<std::string> item = arrayItem(text, i);
  std::optional<double> v = item ? eng::text::ParseFloat32(*item) : std::nullopt;
  if (!v) {
    Context().Warn("the balance value " + key + " has no number at [" + std::to_string(i) +
                   "]: " + text.value_or("(absent)"));
    return std::nullopt;
  }
  return static_cast<float>(*v);
}

// Without balance data this is 0, so the chest limit is 0 and SetChestBox_Timer makes none.
int GroundItemManager::ChestCountPerPlayer() {
  GameBalanceManager* balance = Context().Balance();
  if (!balance) return 0;
  return Context().JoinRoomType() == RoomType::Team10v10 ? balance->vs10_Chest_Count : balance->Chest_Count;
}

// ---- control ------------------------------------------------------------------------------------------------------

void GroundItemManager::Reset() {
  // The routines stop before the recount, so none of them goes on adding to the fresh numbers.
  StopGroundItem();
  CurrentStarPointCount = ActiveChildren(StarPointPos);
  CurrentHealKitCount = ActiveChildren(HealKitPos);
  CurrentComboCount = ActiveChildren(ComboPos);
  makedChestCount = 0;
  maxCheckCount = 0;
  // A malformed table keeps the caps that were read before, entry by entry.
  const std::optional<std::string> text = Context().BalanceText("CrashObjectCount");
  nlohmann::json caps = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  if (!caps.is_array() || caps.size() < static_cast<size_t>(kDestroyObjectKinds))
    Context().Warn("the balance value CrashObjectCount is not a list of 20 counts: " + text.value_or("(absent)"));
  // Runs over all kinds even when the table is bad. A list of 5 valid texts writes the warning,
  // updates kinds 0 to 4 and leaves the other caps as they were.
  for (size_t k = 0; k < static_cast<size_t>(kDestroyObjectKinds); ++k) {
    CurrentDestroyObjectcount[k] = 0;
    if (!caps.is_array() || k >= caps.size() || !caps[k].is_string()) continue;
    if (auto v = eng::text::ParseInt32(caps[k].get<std::string>())) MaxDestroyObjectCount[k] = *v;
  }
}

void GroundItemManager::StopGroundItem() {
  // The destroy object routine is not in this list; StopDestroyObjects ends it.
  for (const char* name : {kRoutineCounts, kRoutineStarPoint, kRoutineHealKit, kRoutineChestBox, kRoutineCombo})
    eng::StopRoutine(this, name);
}

// In a free-for-all room the first routine also sets the combo cap, so SetCombo has to come after
// it to use the new value.
void GroundItemManager::SetGroundItem() {
  eng::StartRoutine(this, SetGroundItem_Timer(), kRoutineCounts);
  eng::StartRoutine(this, SetGroundItem_StarPoint_Timer(), kRoutineStarPoint);
  eng::StartRoutine(this, SetGroundItem_HealKit_Timer(), kRoutineHealKit);
}

void GroundItemManager::SetChestBox() { eng::StartRoutine(this, SetChestBox_Timer(), kRoutineChestBox); }
void GroundItemManager::SetCombo() { eng::StartRoutine(this, SetCombo_Timer(), kRoutineCombo); }
void GroundItemManager::StopCombo() { eng::StopRoutine(this, kRoutineCombo); }
void GroundItemManager::SetDestroyObjects() {
  eng::StartRoutine(this, SetDestroyObjects_Timer(), kRoutineDestroyObjects);
}
void GroundItemManager::StopDestroyObjects() { eng::StopRoutine(this, kRoutineDestroyObjects); }

void GroundItemManager::CheckTrashGO() {
  GroundItemContext& ctx = Context();
  if (!ctx.IsMasterClient()) return;
  eng::GameObject* bots = ctx.AIPlayerPos();
  if (!bots) return;
  // The bots are collected before any is handled, because KillMe and destroy may change the child
  // list that is being walked.
  std::vector<eng::Ref<GameCharacter>> found;
  for (const auto& child : bots->children())
    if (auto* gc = child->GetComponent<GameCharacter>()) found.emplace_back(gc);
  rt::RoomClient* room = ctx.Room();
  for (auto& ref : found) {
    if (!ref) continue;
    ctx.KillMe(*ref);
    // The reference is tested again because KillMe may have removed the bot. One that is still
    // there is destroyed only when its energy is used up.
    if (!ref || ref->currentEnergy > 0) continue;
    // Only an object the room client knows under a non-zero view id can be destroyed through the
    // room.
    const int viewId = ref->ViewID();
    if (room && viewId != 0 && room->object(viewId)) room->destroy(viewId);
  }
}

// ---- placement of dropped items --------------------------------------------------------------------------------

eng::GameObject* GroundItemManager::Make_StarPoint(eng::Vector3 pos) {
  // This overload neither checks the cap nor counts the star; the one without arguments does both
  // around it.
  eng::GameObject* parent = StarPointPos.get();
  eng::GameObject* obj =
      WorldPool::Spawn(WorldPool::kGamePlayPool, StarPoint::kTemplate, parent ? &parent->transform() : nullptr);
  if (!obj) {
    Context().Warn("no star point template in the pool");
    return nullptr;
  }
  place(*obj, parent, pos);
  if (auto* star = obj->GetComponent<StarPoint>()) {
    // The manager and the context are set before the animation starts, so the star never runs it
    // without them.
    star->manager = this;
    star->context = context;
    star->ShowAnim();
  }
  return obj;
}

eng::GameObject* GroundItemManager::Make_Jewel(int index, eng::Vector3 pos) {
  // The index must fit both the known kinds and the container list. An empty entry in that list is
  // accepted, and the jewel then gets no parent.
  if (index < 0 || index >= kJewelKinds || static_cast<size_t>(index) >= JewelPos.size()) return nullptr;
  eng::GameObject* parent = JewelPos[static_cast<size_t>(index)].get();
  eng::GameObject* jewel = WorldPool::Spawn(WorldPool::kGamePlayPool, "Jewel_" + std::to_string(index),
                                            parent ? &parent->transform() : nullptr);
  if (!jewel) return nullptr;
  place(*jewel, parent, pos);
  if (auto* j = jewel->GetComponent<GroundItem_Jewel>()) {
    j->context = context;
    j->ShowAnim();
    GameBalanceManager* balance = Context().Balance();
    const std::vector<std::string>* gold = balance ? &balance->jewelryGold : nullptr;
    std::optional<int> value;
    // The gold list may be shorter than the jewel kinds. A missing or unreadable entry only writes
    // the warning; the jewel is still placed and returned.
    if (gold && static_cast<size_t>(index) < gold->size())
      value = eng::text::ParseInt32((*gold)[static_cast<size_t>(index)]);
    if (value) {
      j->exp = *value;
    } else {
      Context().Warn("the balance value JewelryGold has no integer for jewel " + std::to_string(index));
    }
  }
  return jewel;
}

// ---- single creations -------------------------------------------------------------------------------------------

bool GroundItemManager::CreateRoomObject(const std::string& templateName, rt::ValueArray data) {
  // False means that nothing was created, either for want of a client or because instantiate
  // returned null. The callers that count raise their count only on true.
  rt::RoomClient* room = Context().Room();
  if (!room) return false;
  rt::InstantiateOptions o;
  o.position = kCreatePosition;
  o.rotation = eng::Quaternion::identity();
  o.group = 0;
  o.roomObject = true;
  o.data = std::move(data);
  return room->instantiate(templateName, o) != nullptr;
}

void GroundItemManager::Make_HealKit() {
  GroundItemContext& ctx = Context();
  // The cap is tested before a position is asked for, and the count rises only after a successful
  // creation, so a failed try uses up no place.
  if (!ctx.IsMasterClient() || CurrentHealKitCount >= MaxHealKitCount) return;
  const eng::Vector3 pos = ctx.ItemPosition(Map_X::ItemType::HealKit);
  if (isZero(pos)) return;
  if (!CreateRoomObject(HealKit::kTemplate, {rt::Value(pos)})) return;
  CurrentHealKitCount += 1;
}

void GroundItemManager::Make_StarPoint() {
  // There is no master client test here: the star is a pool object of this process, so each client
  // makes its own.
  if (CurrentStarPointCount >= MaxStarPointCount) return;
  const eng::Vector3 pos = Context().ItemPosition(Map_X::ItemType::Star);
  if (isZero(pos)) return;
  if (!Make_StarPoint(pos)) return;
  CurrentStarPointCount += 1;
}

void GroundItemManager::Make_Combo() {
  GroundItemContext& ctx = Context();
  if (!ctx.IsMasterClient() || ctx.JoinRoomType() != RoomType::FFA) return;
  // The golem time property stops new orbs by merely being present; its value is not read.
  if (ctx.RoomProperty(kGolemTime) || CurrentComboCount >= MaxComboCount) return;
  const eng::Vector3 pos = ctx.ItemPosition(Map_X::ItemType::Combo);
  if (isZero(pos)) return;
  // The upper bound is exclusive, so r is 0, 1 or 2 and has to match the length of kOrbColours.
  const int r = eng::Random::Range(0, 3);
  if (!CreateRoomObject(std::string("ComboOrbs/") + kOrbColours[r], {rt::Value(pos)})) return;
  CurrentComboCount += 1;
}

void GroundItemManager::Make_DestroyObjects(int idx) {
  // idx counts from 0; the number in the template and balance names is kDestroyObjectFirstId +
  // idx.
  if (idx < 0 || idx >= kDestroyObjectKinds) return;
  GroundItemContext& ctx = Context();
  if (!ctx.IsMasterClient() || ctx.JoinRoomType() != RoomType::FFA) return;
  if (ctx.CurrentFFAState() == FFAState::FightTime) return;
  const size_t i = static_cast<size_t>(idx);
  if (CurrentDestroyObjectcount[i] >= MaxDestroyObjectCount[i]) return;
  const eng::Vector3 pos = ctx.ItemPosition(Map_X::ItemType::DestroyObject);
  if (isZero(pos)) return;
  const std::string id = std::to_string(kDestroyObjectFirstId + idx);
  // A missing factor counts as 0 after its warning, so the object is still created, with 0 as its
  // energy value.
  const float factor = BalanceArrayFloat("DestroyObjects_" + id, 0).value_or(0.0f);
  // volatile forces the product to be stored as a float before it is cut to an integer, so extra
  // precision in a register cannot change the result. An average of 150 and a factor of 1.25 give
  // 187.5 and then 187.
  volatile float product = static_cast<float>(ctx.RoomAttackAverage()) * factor;
  const int energy = eng::text::TruncToInt32(product);
  if (!CreateRoomObject("DestroyObjects/DestroyObjects_" + id, {rt::Value(pos), rt::Value(energy)})) return;
  CurrentDestroyObjectcount[i] += 1;
}

// Weighted draw: a row's chance is its rate divided by the sum of all rates. With rates 70, 20 and
// 10 a draw of 75 passes the first row (75 is not below 70) and takes the second (75 is below 90).
std::string GroundItemManager::DrawChestID(const std::vector<GameBalanceData_ChestPer>& rows) {
  std::vector<long long> rates;
  long long sum = 0;
  for (const auto& row : rows) {
    std::optional<int> rate = eng::text::ParseInt32(row.CheckRate);
    // A negative or unreadable rate weighs 0. Such a row adds nothing to the running sum and so
    // can never be the one chosen.
    const long long r = rate && *rate > 0 ? *rate : 0;
    rates.push_back(r);
    sum += r;
  }
  if (sum <= 0) return kDefaultChestID;
  // The sum is kept as long long because many int rates can exceed an int; the draw itself takes
  // an int, hence the limit.
  const int r = eng::Random::Range(0, static_cast<int>(std::min<long long>(sum, INT32_MAX)));
  long long running = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    running += rates[i];
    if (r < running) return rows[i].ChestID;
  }
  return kDefaultChestID;
}

void GroundItemManager::Make_ChestBox() {
  GroundItemContext& ctx = Context();
  if (!ctx.IsMasterClient()) return;
  GameBalanceManager* balance = ctx.Balance();
  // Stands in for the table when there is no balance manager; DrawChestID then returns the default
  // id.
  static const std::vector<GameBalanceData_ChestPer> kNone;
  std::string id;
  eng::Vector3 pos;
  if (ctx.JoinRoomType() == RoomType::Team10v10) {
    // Here the id is drawn before the position, so a random draw can be used up even when no
    // position is free. In the other branch a missing position ends the call before any draw.
    id = DrawChestID(balance ? balance->vs10_Chest_Per : kNone);
    pos = ctx.ItemPosition(Map_X::ItemType::Chest);
    if (isZero(pos)) return;
  } else {
    pos = ctx.ItemPosition(Map_X::ItemType::Chest);
    if (isZero(pos)) return;
    id = DrawChestID(balance ? balance->Chest_Per : kNone);
  }
  // The id becomes part of a template path: only digits are taken.
  if (!eng::text::ParseInt32(id) || id.find('-') != std::string::npos) {
    ctx.Warn("the chest rate table names a chest id that is not a number: " + id);
    return;
  }
  CreateRoomObject(ChestBox::kTemplatePrefix + id, {rt::Value(pos)});
}

// ---- the routines ---------------------------------------------------------------------------------------------------

eng::Routine GroundItemManager::SetGroundItem_Timer() {
  if (Context().JoinRoomType() == RoomType::FFA)
    if (auto orbs = BalanceArrayInt("OrbCount", 0)) MaxComboCount = 3 * *orbs;
  CurrentComboCount = ActiveChildren(ComboPos);
  // This wait is the only suspension in the body and is what makes the function a coroutine; no
  // work follows it.
  co_await eng::WaitSeconds{kStepSeconds};
}

eng::Routine GroundItemManager::SetGroundItem_HealKit_Timer() {
  GameBalanceManager* balance = Context().Balance();
  if (balance && !balance->healkit.empty()) {
    if (auto cap = BalanceInt("HealCount", balance->healkit[0])) MaxHealKitCount = *cap;
  } else {
    Context().Warn("the balance value HealCount is absent");
  }
  CurrentHealKitCount = ActiveChildren(HealKitPos);
  // The number of tries is fixed here. With a cap of 5 and 3 kits already lying there, 5 tries are
  // made: if positions are free, the first 2 create a kit and the other 3 return at the cap test.
  const int attempts = MaxHealKitCount;
  for (int i = 0; i < attempts; ++i) {
    // A try that falls in a moment without connection is used up, not repeated later.
    if (Context().IsConnected()) Make_HealKit();
    co_await eng::WaitSeconds{kStepSeconds};
  }
}

eng::Routine GroundItemManager::SetGroundItem_StarPoint_Timer() {
  if (auto cap = BalanceInt("StarPointCount", Context().BalanceText("StarPointCount"))) MaxStarPointCount = *cap;
  // A positive override beats the balance value, whether or not that could be read.
  if (starPointCountOverride > 0) MaxStarPointCount = starPointCountOverride;
  CurrentStarPointCount = ActiveChildren(StarPointPos);
  const int attempts = MaxStarPointCount;
  for (int i = 0; i < attempts; ++i) {
    Make_StarPoint();
    co_await eng::WaitSeconds{kStepSeconds};
  }
}

eng::Routine GroundItemManager::SetCombo_Timer() {
  // The cap is copied once, so a change to MaxComboCount during the run does not alter the number
  // of tries.
  const int attempts = MaxComboCount;
  for (int i = 0; i < attempts; ++i) {
    Make_Combo();
    co_await eng::WaitEndOfFrame{};
  }
}

eng::Routine GroundItemManager::SetDestroyObjects_Timer() {
  for (int i = 0; i < kDestroyObjectKinds; ++i) {
    const std::string name = "DestroyObjects_" + std::to_string(kDestroyObjectFirstId + i);
    int n = 0;
    if (DestroyObjectPos)
      for (const auto& child : DestroyObjectPos->children())
        if (child->activeSelf() && child->name().find(name) != std::string::npos) ++n;
    CurrentDestroyObjectcount[static_cast<size_t>(i)] = n;
  }
  for (int i = 0; i < kDestroyObjectKinds; ++i) {
    const size_t k = static_cast<size_t>(i);
    const int attempts = MaxDestroyObjectCount[k];
    for (int a = 0; a < attempts; ++a) {
      // Tested on every turn because counts can change between frames. This skip and the next go
      // on without waiting, so a full or held-back kind costs no frame.
      if (CurrentDestroyObjectcount[k] >= MaxDestroyObjectCount[k]) continue;
      // While every lava area is open only the last two kinds are refilled.
      if (Context().CurrentFFAState() == FFAState::Lock_All && i < 18) continue;
      Make_DestroyObjects(i);
      co_await eng::WaitEndOfFrame{};
    }
  }
}

eng::Routine GroundItemManager::SetChestBox_Timer() {
  // The reference is held across the waits below, so the context must outlive this routine.
  GroundItemContext& ctx = Context();
  if (!ctx.IsMasterClient() || !ctx.IsConnected() || !ctx.IsOnlineStart() || !ctx.InRoom()) co_return;
  // The room's count replaces the local one, so a client that becomes master carries on from the
  // number stored there. An unreadable value leaves the local count in place.
  if (auto stored = ctx.RoomProperty(kMakedChestCount)) {
    if (auto v = asInt(*stored)) {
      makedChestCount = *v;
    } else {
      ctx.Warn("the room property makedChestCount is not a count: " + stored->toString());
    }
  }
  const RoomType type = ctx.JoinRoomType();
  if (type == RoomType::FFA || type == RoomType::Team10v10) {
    // The limit covers the whole match, while one run makes at most one try per player. With 4
    // players and 3 chests each the limit is 12 and a run adds up to 4, so the third full run
    // reaches it.
    maxCheckCount = ctx.PlayerCount() * ChestCountPerPlayer();
    for (int i = 0; i < ctx.PlayerCount(); ++i) {
      if (makedChestCount < maxCheckCount && ctx.IsConnected()) {
        Make_ChestBox();
        makedChestCount += 1;
        co_await eng::WaitEndOfFrame{};
      }
    }
  }
  // Stored as text, which asInt accepts when the next run reads it.
  ctx.SetRoomProperty(kMakedChestCount, rt::Value(std::to_string(makedChestCount)));
  ctx.Log("Maked ChestCount " + std::to_string(makedChestCount));
}
