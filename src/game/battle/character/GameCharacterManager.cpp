/*
 * Turns the player's saved profile into a networked character for a match and rebuilds the menu
 * previews of the equipped spinner and aura. For a match, profile and balance rows become creation
 * data, the room client creates the network object, and the character is found again through that
 * object's user data before it is parented and named. The result is kept in gameCharacter, which
 * the battle links read at call time, so they give neutral answers until a character has been
 * made. Failed lookups are reported through the context and end in a default, an empty preview or
 * a null result.
 */
#include "game/battle/character/GameCharacterManager.h"

#include <vector>

#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "game/app/GameBalanceManager.h"
#include "game/battle/character/BattleControls.h"
#include "game/battle/character/CharacterContext.h"
#include "game/battle/character/CharacterData.h"
#include "game/battle/character/CharacterNetwork.h"
#include "game/battle/character/CharacterTemplates.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/world/BattleLinks.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GroundItemContext.h"
#include "realtime/RoomClient.h"

CharacterContext& GameCharacterManager::Context() const { return context ? *context : Seam<CharacterContext>(); }

void GameCharacterManager::Awake() {
  // Registration comes before the root check, so it also happens on an object without a GamePlay
  // component; the wiring below is for the battle root alone.
  RegisterCharacterTemplates();
  GamePlay* root = gameObject()->GetComponent<GamePlay>();
  if (!root) return;
  SetUpBattleControls(*root);
  // The ground items' calls into the character.
  GroundItemContext& items = Seam<GroundItemContext>();
  // These three hooks are filled only when empty, so a handler installed earlier stays. The links
  // further down are overwritten on each Awake instead, so that they point at the newest manager.
  if (!items.addDamage)
    items.addDamage = [](GameCharacter& gc, const std::string& attacker, int damage, bool ignoringDefense) {
      gc.AddDamage(attacker, damage, ignoringDefense);
    };
  if (!items.dead) items.dead = [](GameCharacter& gc) { gc.Dead(); };
  if (!items.killMe) items.killMe = [](GameCharacter& gc) { gc.KillMe(); };
  // The links are stored outside this component, so they capture a Ref and test both it and
  // gameCharacter on each call. The character is usually made later than Awake, hence no pointer
  // to it is captured here.
  eng::Ref<GameCharacterManager> self(this);
  BattleLinks& links = Seam<BattleLinks>();
  links.hasOwnCharacter = [self] { return self && self->gameCharacter; };
  links.ownNickName = [self] { return self && self->gameCharacter ? self->gameCharacter->NickName : std::string(); };
  links.ownGoldLevel = [self] { return self && self->gameCharacter ? int{self->gameCharacter->goldLevel} : 1; };
  links.ownTeam = [self] {
    return self && self->gameCharacter ? self->gameCharacter->CurrentTeam : RoomTypes::Team::None;
  };
  // Works for the object passed in, not just the own character. On false, team and stars are left
  // as the caller had them.
  links.characterTeamStars = [](eng::GameObject& obj, RoomTypes::Team& team, int& stars) {
    auto* gc = obj.GetComponent<GameCharacter>();
    if (!gc) return false;
    team = gc->CurrentTeam;
    stars = gc->teamStarPoint;
    return true;
  };
}

eng::GameObject* GameCharacterManager::Instantiate_Mine_GameCharacter(int /*index*/) {
  CharacterContext& ctx = Context();
  if (!ctx.room) {
    ctx.Report("Instantiate_Mine_GameCharacter / no room client");
    return nullptr;
  }
  MyCharacterProfile me = ctx.ReadMyProfile();

  // The equipped spinner's row; a row this build cannot read gives way to the default spinner's.
  GameBalanceData_Spinner spinner;
  // If the default row cannot be read either, the second lookup throws out of this method;
  // MakeMine catches that, reports it and returns null.
  try {
    spinner = ctx.SpinnerRow(me.spinner.ID);
  } catch (const std::exception& e) {
    ctx.Report(std::string("Instantiate_Mine_GameCharacter / ") + e.what() + "; the default spinner stands in");
    spinner = ctx.SpinnerRow(CharacterData::kDefaultSpinnerID);
  }
  std::optional<GameBalanceData_Spinner> aura;
  // The optional is assigned only after the lookup has returned, so an unequipped aura and an
  // unreadable one end the same way: a null aura for the equipment and kNoData as the aura name.
  if (me.aura.ID != CharacterData::kNoData) {
    try {
      aura = ctx.SpinnerRow(me.aura.ID);
    } catch (const std::exception& e) {
      ctx.Report(std::string("Instantiate_Mine_GameCharacter / ") + e.what() + "; no aura is sent");
    }
  }

  using D = CharacterData;
  D::PlayerInput in;
  auto skin = D::SkinNumber(spinner.Spinner_PrefabName);
  if (!skin)
    ctx.Report("Instantiate_Mine_GameCharacter / the spinner model " + spinner.Spinner_PrefabName +
               " has no skin number; the default skin stands in");
  in.skin = skin ? *skin : D::kDefaultSkin;
  in.levels.attack = me.upgradeLevels[D::Up_Attack];
  in.levels.life = me.upgradeLevels[D::Up_Life];
  in.levels.move = me.upgradeLevels[D::Up_Move];
  in.levels.defence = me.upgradeLevels[D::Up_Defence];
  in.levels.ignoreDefence = me.upgradeLevels[D::Up_IgnoreDefence];
  in.levels.dashTime = me.upgradeLevels[D::Up_DashTime];
  in.levels.healing = me.upgradeLevels[D::Up_Healing];
  in.levels.dashAttack = me.upgradeLevels[D::Up_DashAttack];
  in.rank = me.level;
  in.nickName = me.nickName;
  in.clanName = me.clanName;
  in.spinnerGrade = me.spinnerGrade;
  in.spinnerLevel = me.spinnerLevel;
  in.ladderScore = me.ladderScore;
  // This is the profile's ID even when the default row stood in above; the skin and the equipment
  // come from the row.
  in.spinnerID = me.spinner.ID;
  in.equipment = D::ComputeEquipment(spinner, me.spinnerLevel, aura ? &*aura : nullptr, me.auraLevel);
  in.auraName = aura ? aura->Spinner_PrefabName : std::string(D::kNoData);

  rt::InstantiateOptions opt;
  opt.position = {2000, 0, 0};
  opt.rotation = eng::Quaternion::identity();
  opt.group = 0;
  opt.data = D::MakePlayer(in);
  // Turns on the transform stream; CharacterTransformSync does nothing for an object that does not
  // sync its transform.
  opt.syncTransform = true;
  rt::NetObject* net = ctx.room->instantiate(CharacterNetwork::kPlayerTemplate, opt);
  if (!net) return nullptr;
  // The pointer form of any_cast gives null on a type mismatch instead of throwing, so user data
  // of another type ends in a null result, as does an empty Ref.
  const auto* ref = std::any_cast<eng::Ref<GameCharacter>>(&net->userData);
  return ref && *ref ? (*ref)->gameObject() : nullptr;
}

// Shared by both public makers. An exception during creation is reported here and becomes a null
// result, so callers have just the null case to handle.
GameCharacter* GameCharacterManager::MakeMine(bool resetPosition) {
  CharacterContext& ctx = Context();
  eng::GameObject* obj = nullptr;
  try {
    obj = Instantiate_Mine_GameCharacter(0);
  } catch (const std::exception& e) {
    ctx.Report(std::string("MakeMyGameCharacter / ") + e.what());
  }
  // Leaving before the assignment keeps the previous gameCharacter when creation failed.
  if (!obj) return nullptr;
  GameCharacter* gc = obj->GetComponent<GameCharacter>();
  gameCharacter = gc;
  eng::GameObject* pos = CharacterPos ? CharacterPos.get() : ctx.CharacterPos();
  if (pos) obj->transform().SetParent(&pos->transform(), true);
  // Skipped for the 10 vs 10 room, where zeroing the position would undo the spawn point chosen at
  // creation. The rotation is reset in both cases.
  if (resetPosition) obj->transform().setLocalPosition({0, 0, 0});
  obj->transform().setLocalEulerAngles({0, 0, 0});
  if (!gc) return nullptr;
  MyCharacterProfile me = ctx.ReadMyProfile();
  gc->SetNickName(me.nickName);
  gc->SetScoreText();
  // The gold level is not among the levels put into the creation data, so it is set directly on
  // this client's character, where the ownGoldLevel link reads it.
  gc->goldLevel = me.upgradeLevels[CharacterData::Up_Gold];
  return gc;
}

GameCharacter* GameCharacterManager::MakeMyGameCharacter() { return MakeMine(true); }

GameCharacter* GameCharacterManager::MakeMyGameCharacter_Team10vs10() { return MakeMine(false); }

namespace {
void destroyChildren(eng::GameObject* holder) {
  // The pointers are copied first because Destroy may change the child list while it is being
  // walked.
  std::vector<eng::GameObject*> children;
  for (const auto& c : holder->children()) children.push_back(c.get());
  for (eng::GameObject* c : children) eng::GameObject::Destroy(c);
}
}  // namespace

void GameCharacterManager::SetDummyCharacter() {
  CharacterContext& ctx = Context();
  eng::GameObject* holder = ctx.CharacterDummy();
  if (!holder) return;
  // The old preview goes before the lookups, so a failure below leaves the holder empty rather
  // than showing a spinner that is no longer equipped.
  destroyChildren(holder);
  try {
    LocalData_SelectdSpinner equipped = ctx.ReadMyProfile().spinner;
    GameBalanceData_Spinner row = ctx.SpinnerRow(equipped.ID);
    eng::GameObject* model = eng::Resources::Instantiate(kSpinnerModelPrefix + row.Spinner_PrefabName, holder);
    if (!model) {
      ctx.Report("SetDummyCharacter / no spinner model " + std::string(kSpinnerModelPrefix) + row.Spinner_PrefabName);
      return;
    }
    model->transform().setLocalPosition({0, 0, 0});
    model->transform().setLocalEulerAngles({0, 0, 0});
    model->transform().setLocalScale({1, 1, 1});
  } catch (const std::exception& e) {
    ctx.Report(std::string("SetDummyCharacter / ") + e.what());
  }
}

void GameCharacterManager::SetDummyAuraParts(eng::GameObject* auraPartsRootPos) {
  CharacterContext& ctx = Context();
  eng::GameObject* holder = ctx.AuraPartsDummy();
  if (!holder) return;
  destroyChildren(holder);
  try {
    LocalData_SelectdSpinner equipped = ctx.ReadMyProfile().aura;
    // The holder is already cleared at this point, so having no aura equipped simply shows none.
    if (equipped.ID == CharacterData::kNoData) return;
    GameBalanceData_Spinner row = ctx.SpinnerRow(equipped.ID);
    const std::string& name = row.Spinner_PrefabName;
    // The resource path is prefix plus prefab name: "Aura_6003" loads "AuraParts/Aura_6003".
    eng::GameObject* model = eng::Resources::Instantiate(kAuraModelPrefix + name, holder);
    if (!model) {
      ctx.Report("SetDummyAuraParts / no aura model " + std::string(kAuraModelPrefix) + name);
      return;
    }
    model->transform().setLocalPosition({0, 0, 0});
    // These three models lie flat; other auras are tilted 20 degrees about x. A new aura that
    // should lie flat has to be added here by name.
    const bool flat = name == "Aura_6003" || name == "Aura_6004" || name == "Aura_6005";
    model->transform().setLocalEulerAngles(flat ? eng::Vector3{0, 0, 0} : eng::Vector3{20, 0, 0});
    model->transform().setLocalScale({1, 1, 1});
    // Moves the holder, not the model: the model sits at local zero and so lands on the anchor.
    // Without an anchor the holder stays where it is.
    if (auraPartsRootPos) holder->transform().setPosition(auraPartsRootPos->transform().position());
  } catch (const std::exception& e) {
    ctx.Report(std::string("SetDummyAuraParts / ") + e.what());
  }
}
