// The character's stats from its upgrade levels and equipment, its 10 vs 10 size, and the aura.
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "engine/text/Number.h"
#include "game/app/GameBalanceManager.h"
#include "game/battle/character/CharacterContext.h"
#include "game/battle/character/CharacterData.h"
#include "game/battle/character/CharacterDisplay.h"
#include "game/battle/character/GameCharacter.h"

namespace {
// Sums that stay inside the int range whatever another copy of the game sent.
int addClamped(int64_t a, int64_t b) {
  // Both operands are 64 bits wide, so adding two int values cannot wrap before the bounds are
  // tested: 2147483647 + 1 becomes 2147483648 here and is returned as 2147483647.
  int64_t s = a + b;
  if (s > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (s < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(s);
}

// SetAuraParts stores the negated result in isUpRotate, so for these three names RotateAuraParts
// leaves out its extra 20 degree turn.
bool isFlatAura(const std::string& name) { return name == "Aura_6003" || name == "Aura_6004" || name == "Aura_6005"; }

constexpr const char* kAuraModelPrefix = "AuraParts/";
}  // namespace

// Works in two passes, first the balance rows by level, then the equipment on top. The two dash
// times are the exception: they are scaled in place from their present values, so a further call
// builds on the result of the last one.
void GameCharacter::SetPowerBaseLevel() {
  // The int64_t on the first term widens the whole chain, so seven large levels cannot overflow
  // before addClamped brings the sum back to int.
  int64_t lv =
      int64_t{attackLevel} + lifeLevel + moveLevel + defLevel + dashTimeLevel + healingPlusLevel + dashAttackPlusLevel;
  currentLv = addClamped(lv, 0);

  GameBalanceManager* balance = Context().Balance();
  auto value = [&](size_t row, int level) -> float {
    // A missing balance manager or a table that is too short throws instead of reading past the
    // end; currentLv is already set by then.
    if (!balance || row >= balance->outGameUpgradeStatus.size())
      throw std::runtime_error("the stat row Status_" + std::to_string(row) + " is not loaded");
    const GameBalanceData_Status& r = balance->outGameUpgradeStatus[row];
    // Level 1 gives the plain base: with BaseStatus 100 and LvUpStatus 10, level 3 gives 100 + 2 *
    // 10 = 120. The subtraction is done in 64 bits so that the lowest int level does not overflow.
    return r.BaseStatus + static_cast<float>(static_cast<int64_t>(level) - 1) * r.LvUpStatus;
  };
  // The numbers are positions in outGameUpgradeStatus, so reordering that table changes which stat
  // gets which row. Rows 3, 4 and 6 are not read here.
  currentDamagePower = eng::text::TruncToInt32(value(0, attackLevel));
  maxEnergy = eng::text::TruncToInt32(value(1, lifeLevel));
  speedPower = value(2, moveLevel);
  currentDefencePower = eng::text::TruncToInt32(value(5, defLevel));
  currentAddDashTime = value(7, dashTimeLevel);
  // Healing and dash attack are kept with 1 added, so a row value of 0.2 is stored as 1.2 before
  // the equipment adds its share.
  currentHealingPlus = value(8, healingPlusLevel) + 1;
  currentDashAttackDamagePower = value(9, dashAttackPlusLevel) + 1;

  using D = CharacterData;
  // The equipment is added after the row value was cut to an integer, so a fraction in the row
  // never combines with it.
  currentDamagePower = addClamped(currentDamagePower, Item(D::EquipDamage).asInt());
  maxEnergy = addClamped(maxEnergy, Item(D::EquipEnergy).asInt());
  speedPower += Item(D::EquipSpeed).asFloat();
  currentDefencePower = addClamped(currentDefencePower, Item(D::EquipDefence).asInt());
  currentAddDashTime += Item(D::EquipDashTime).asFloat();
  currentHealingPlus += Item(D::EquipHealing).asFloat();
  currentDashAttackDamagePower += Item(D::EquipDashAttack).asFloat();

  // currentAddDashTime is a fraction of the time, not seconds: 0.2 turns a dashTime of 0.5 into
  // 0.6. It must already hold the equipment's part here.
  dashTime = dashTime + dashTime * currentAddDashTime;
  dashDelayTime = dashDelayTime + currentAddDashTime * dashDelayTime;
}

// Reads currentLv, so SetPowerBaseLevel has to run first.
float GameCharacter::SetTeam10vs10Size() {
  GameBalanceManager* balance = Context().Balance();
  GameBalanceData_CharacterSize size = balance ? balance->CharacterSize : GameBalanceData_CharacterSize{};
  // With level 50, LvCount 100 and SizeMeasure 0.5 the scale is 0.5 * 0.5 + 1 = 1.25.
  float s = static_cast<float>(currentLv) / static_cast<float>(size.LvCount) * size.SizeMeasure + 1.0f;
  if (s > size.MaxSize) s = size.MaxSize;
  // The lower bound comes after the upper one, so a MaxSize below 1 still ends in a scale of 1.
  if (s < 1.0f) s = 1.0f;
  // NaN compares false with both bounds above and would otherwise reach the transform.
  if (std::isnan(s)) s = 1.0f;  // level 0 over a count of 0
  transform().setLocalScale({s, s, s});
  // The camera follows the size of the own player only: scale 1 gives 10, scale 1.25 gives 12.
  if (currentPlayerType == PlayerType::Player) Context().SetBattleCameraSize((s - 1.0f) * 8.0f + 10.0f);
  return s;
}

void GameCharacter::SetAuraParts() {
  // Looked up before the early returns, so spinnerInfo is refreshed even for a character without
  // an aura.
  spinnerInfo = Spinner ? Spinner->GetComponentInChildren<SpinnerInfo>(true) : nullptr;
  const std::string name = Item(CharacterData::AuraName).toString();
  if (name == CharacterData::kNoData) return;
  // The name becomes part of a resource path below, so one that is not plain is refused before
  // anything is loaded.
  if (!CharacterData::IsPlainName(name)) {
    Context().Warn(gameObject()->name() + ": refused the aura name \"" + name + "\"");
    return;
  }
  eng::GameObject* parent = AuraPartsRoot ? AuraPartsRoot.get() : gameObject();
  eng::GameObject* aura = eng::Resources::Instantiate(kAuraModelPrefix + name, parent);
  if (!aura) {
    Context().Warn(gameObject()->name() + ": no aura model " + kAuraModelPrefix + name);
    return;
  }
  AuraParts = aura;
  aura->transform().setLocalPosition({0, 0, 0});
  aura->transform().setLocalEulerAngles({0, 0, 0});
  aura->transform().setLocalScale({1, 1, 1});
  if (StatusInfo) {
    eng::Transform& bar = StatusInfo->transform();
    eng::Vector3 p = bar.localPosition();
    bar.setLocalPosition({p.x, kRaisedStatusBarY, p.z});
  }
  // Sets a world position and so replaces the local zero from above; it has to stay after that
  // reset.
  if (spinnerInfo && spinnerInfo->AuraPartsRootPos)
    aura->transform().setPosition(spinnerInfo->AuraPartsRootPos->transform().position());
  isUpRotate = !isFlatAura(name);
}

void GameCharacter::RotateAuraParts() {
  if (!AuraPartsRoot) return;
  eng::Transform& t = AuraPartsRoot->transform();
  // The target below, position - (position - last position), is the place of the last call, so the
  // aura root looks back along the way it came: moved from x = 1 to x = 2, it looks at x = 1.
  eng::Vector3 d = t.position() - RotateAuraPartsDir;
  t.setLocalEulerAngles({0, 0, 0});
  t.LookAt(t.position() - d);
  if (isUpRotate) t.Rotate({20, 0, 0}, true);
  // Kept last, as the starting point of the next call's direction.
  RotateAuraPartsDir = t.position();
}
