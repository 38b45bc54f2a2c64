/*
 * Builds the 25-item array that describes a character, and computes the equipment numbers that go
 * into it. MakePlayer and MakeBot fill a fresh array by index from an input struct and share
 * putEquipment for items 17 to 23. ComputeEquipment supplies those seven values from item rows
 * through ItemStat. The functions keep no state, so the same input gives the same result.
 */
#include "game/battle/character/CharacterData.h"

#include "engine/text/Number.h"

namespace {
// The stored type of an item is fixed here as int32, float or text, so an equipment field has to
// go through the helper that matches its type in Equipment.
rt::Value I(int v) { return rt::Value(static_cast<int32_t>(v)); }
rt::Value F(float v) { return rt::Value(v); }
rt::Value S(const std::string& v) { return rt::Value(v); }

void putEquipment(rt::ValueArray& d, const CharacterData::Equipment& e) {
  d[CharacterData::EquipDamage] = I(e.damage);
  d[CharacterData::EquipEnergy] = I(e.energy);
  d[CharacterData::EquipSpeed] = F(e.speed);
  d[CharacterData::EquipDefence] = I(e.defence);
  d[CharacterData::EquipDashTime] = F(e.dashTime);
  d[CharacterData::EquipHealing] = F(e.healing);
  d[CharacterData::EquipDashAttack] = F(e.dashAttack);
}
}  // namespace

rt::ValueArray CharacterData::MakePlayer(const PlayerInput& in) {
  // Every index from 0 to 24 is written below, so a new item needs a larger kCount and a line in
  // both builders.
  rt::ValueArray d(kCount);
  d[Type] = I(kPlayerType);
  d[P_Skin] = I(in.skin);
  d[P_Attack] = I(in.levels.attack);
  d[P_Life] = I(in.levels.life);
  d[P_Move] = I(in.levels.move);
  d[P_Defence] = I(in.levels.defence);
  d[P_IgnoreDefence] = I(in.levels.ignoreDefence);
  d[P_DashTime] = I(in.levels.dashTime);
  d[P_Rank] = I(in.rank);
  d[P_NickName] = S(in.nickName);
  d[P_ClanName] = S(in.clanName);
  d[Healing] = I(in.levels.healing);
  d[DashAttack] = I(in.levels.dashAttack);
  d[SpinnerGrade] = I(in.spinnerGrade);
  d[SpinnerLevel] = I(in.spinnerLevel);
  d[LadderScore] = I(in.ladderScore);
  d[SpinnerID] = S(in.spinnerID);
  putEquipment(d, in.equipment);
  d[AuraName] = S(in.auraName);
  return d;
}

rt::ValueArray CharacterData::MakeBot(const BotInput& in) {
  rt::ValueArray d(kCount);
  d[Type] = I(kBotType);
  // Indices 1 to 10 mean different things in the two layouts: item 9 is the skin here but the
  // nickname for a player. A reader must check Type first.
  d[B_Position] = rt::Value(in.position);
  d[B_NickName] = S(in.nickName);
  d[B_Attack] = I(in.levels.attack);
  d[B_Life] = I(in.levels.life);
  d[B_Move] = I(in.levels.move);
  d[B_Defence] = I(in.levels.defence);
  d[B_IgnoreDefence] = I(in.levels.ignoreDefence);
  d[B_DashTime] = I(in.levels.dashTime);
  d[B_Skin] = I(in.skin);
  d[B_Rank] = I(in.rank);
  d[Healing] = I(in.levels.healing);
  d[DashAttack] = I(in.levels.dashAttack);
  d[SpinnerGrade] = I(in.spinnerGrade);
  d[SpinnerLevel] = I(in.spinnerLevel);
  d[LadderScore] = I(0);
  d[SpinnerID] = S(kDefaultSpinnerID);
  putEquipment(d, in.equipment);
  d[AuraName] = S(kNoData);
  return d;
}

float CharacterData::ItemStat(const GameBalanceData_Spinner& row, int k, int level) {
  const size_t i = static_cast<size_t>(k);
  float base = i < row.Status.size() ? row.Status[i] : 0.0f;
  float gain = i < row.Status_LvUp.size() ? row.Status_LvUp[i] : 0.0f;
  // Level 1 adds nothing: base 10 with gain 2.5 gives 10 at level 1 and 15 at level 3. The level
  // is not clamped, so level 0 gives 7.5.
  return base + static_cast<float>(level - 1) * gain;
}

CharacterData::Equipment CharacterData::ComputeEquipment(const GameBalanceData_Spinner& spinner, int spinnerLevel,
                                                         const GameBalanceData_Spinner* aura, int auraLevel) {
  auto part = [&](int k, int which) {
    return which == 0 ? ItemStat(spinner, k, spinnerLevel) : (aura ? ItemStat(*aura, k, auraLevel) : 0.0f);
  };
  auto asInt = [&](int k) {
    // Each part is cut before adding: 10.6 and 5.6 give 10 + 5 = 15, where cutting the sum would
    // give 16.
    int v = eng::text::TruncToInt32(part(k, 0));
    if (aura) v += eng::text::TruncToInt32(part(k, 1));
    return v;
  };
  auto asFloat = [&](int k) { return aura ? part(k, 0) + part(k, 1) : part(k, 0); };
  Equipment e;
  // These stat numbers repeat kEquipStats by hand; the two must be changed together.
  e.damage = asInt(0);
  e.energy = asInt(1);
  e.speed = asFloat(2);
  e.defence = asInt(5);
  e.dashTime = asFloat(7);
  e.healing = asFloat(8);
  e.dashAttack = asFloat(9);
  return e;
}

std::optional<int> CharacterData::SkinNumber(const std::string& prefabName) {
  std::string rest = prefabName;
  // The search restarts from the front after each removal, so a prefix formed by the join goes
  // too: "SkSkin_in_5" becomes "Skin_5", then "5".
  for (auto at = rest.find("Skin_"); at != std::string::npos; at = rest.find("Skin_")) rest.erase(at, 5);
  return eng::text::ParseInt32(rest);
}

bool CharacterData::IsPlainName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // An embedded zero character is refused as well, because a C-string reader would end the name
  // there.
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}
