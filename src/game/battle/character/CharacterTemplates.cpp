/*
 * Builds the game objects behind the character templates and hands the builders to the resource
 * system under their path names. RegisterCharacterTemplates is the entry point; the registered
 * lambdas call buildCharacter or buildSpinnerModel when a template is instantiated. A character is
 * put together from its root outwards: network view and GameCharacter first, then body, collider
 * and controller parts, then the child objects for model, aura, status bar, effects and anchors.
 * The spinner model is not part of the character template; GameCharacter adds it at creation, once
 * the character data names a skin.
 */
#include "game/battle/character/CharacterTemplates.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Resources.h"
#include "game/battle/character/CharacterControllers.h"
#include "game/battle/character/CharacterDisplay.h"
#include "game/battle/character/CharacterNetwork.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/world/BattleGeometry.h"

using eng::GameObject;

namespace {
// Local height above the character's root. GameCharacter::kRaisedStatusBarY, 16.2, is a second and
// higher position for the same bar.
constexpr float kStatusBarY = 12.0f;

// The object is created active and switched off afterwards, so an inactive child still exists and
// can be shown later without being built.
GameObject* child(GameObject* parent, const std::string& name, bool active = true) {
  GameObject* g = GameObject::Create(name, parent);
  if (!active) g->SetActive(false);
  return g;
}

eng::WorldText* label(GameObject* parent, const std::string& name, const std::string& text = "") {
  auto* l = child(parent, name)->AddComponent<eng::WorldText>();
  l->setText(text);
  return l;
}

// Sets the look of a bar before any character data is read: stars shown, crown, team marks and
// signal warning hidden. The crown and star counts hang under the bar, not under their images, so
// image and count have to be switched separately, as CreateTeam3vs3 does.
GameCharacterStatusInfo* buildStatusBar(GameObject* root, GameCharacter* gc) {
  GameObject* bar = child(root, "StatusInfo");
  bar->transform().setLocalPosition({0, kStatusBarY, 0});
  auto* info = bar->AddComponent<GameCharacterStatusInfo>();
  info->gameCharacter = gc;
  info->Name = label(bar, "Name", "NoName");
  info->EnergyBar = child(bar, "EnergyBar")->AddComponent<eng::SpriteProgressBar>();
  info->ProgressBarHighlight =
      child(info->EnergyBar->gameObject(), "ProgressBarHighlight")->AddComponent<eng::TintedSprite>();
  info->ProgressBarHighlight->setColor(GameCharacterStatusInfo::kNormal);
  info->RankImage = child(bar, "RankImage");
  // The level number is a child of the rank image, unlike the two counts below, which sit beside
  // their images.
  info->LevelCount = label(info->RankImage.get(), "LevelCount", "1");
  info->CrownImage = child(bar, "CrownImage", false);
  info->CrownCount = label(bar, "CrownCount", "0");
  info->CrownCount->gameObject()->SetActive(false);
  info->StarImage = child(bar, "StarImage");
  info->StarCount = label(bar, "StarCount", "0");
  info->Name_clan = label(bar, "Name_clan");
  info->TeamRed = child(bar, "TeamRed", false);
  info->TeamBlue = child(bar, "TeamBlue", false);
  info->NoWifi = child(bar, "NoWifi", false);
  return info;
}

// The effect slots are filled by position: the order of the names must be the order in which
// Effects() lists its slots, or an effect plays under the wrong name.
GameCharacterEffectController* buildEffects(GameObject* root, GameCharacter* gc) {
  GameObject* holder = child(root, "Effects");
  auto* fx = holder->AddComponent<GameCharacterEffectController>();
  fx->gameCharacter = gc;
  // Raising kEffectCount without adding a name here would leave a null pointer at the end of the
  // array, which cannot be turned into an object name.
  static const char* const names[GameCharacterEffectController::kEffectCount] = {
      "fx_Dash",       "fx_DashAtkUp",  "fx_FallingImpact", "fx_Hit_A",       "fx_Hit_B",
      "fx_Orb_Blue",   "fx_Orb_Fire",   "fx_Orb_Green",     "fx_PlayerDeath", "fx_Shield",
      "fx_SmokeTrail", "fx_WhiteLines", "fx_Transform"};
  int i = 0;
  // The first slot takes names[0], fx_Dash, the second names[1], fx_DashAtkUp, and so on.
  for (eng::Ref<eng::ParticleSystem>* slot : fx->Effects())
    *slot = child(holder, names[i++])->AddComponent<eng::ParticleSystem>();
  return fx;
}

void buildAnchors(GameObject* root) {
  GameObject* holder = child(root, "FXPositions");
  auto* anchors = holder->AddComponent<CharacterFXPositonController>();
  anchors->Position_FxGun = child(holder, "Position_FxGun");
  anchors->Position_FxDash = child(holder, "Position_FxDash");
  anchors->Position_FxHit = child(holder, "Position_FxHit");
  anchors->Position_FxHeal = child(holder, "Position_FxHeal");
  anchors->Position_FxLvUp = child(holder, "Position_FxLvUp");
}

// Adds a controller to the root and gives it its way back to the character. T needs a
// gameCharacter member; storing the result in GameCharacter is up to the caller.
template <class T>
T* part(GameObject* root, GameCharacter* gc) {
  auto* p = root->AddComponent<T>();
  p->gameCharacter = gc;
  return p;
}

// Players and bots share this builder; they differ in root name, tag and the extra AI part. The
// GameCharacter must exist before the parts, which point back to it, and the body before the
// physics part, which takes it over.
GameObject* buildCharacter(GameObject* parent, bool bot) {
  GameObject* root =
      GameObject::Create(bot ? CharacterNetwork::kBotTemplate : CharacterNetwork::kPlayerTemplate, parent);
  // "OtherPlayer" holds until the data is read: ReadPlayerItems changes the tag to "Player" on the
  // copy that this client owns.
  root->setTag(bot ? "Mob" : "OtherPlayer");
  root->AddComponent<CharacterNetView>();
  auto* gc = root->AddComponent<GameCharacter>();
  auto* body = root->AddComponent<eng::Rigidbody>();
  // The body starts kinematic and without gravity, so a fresh copy stays where it is put until
  // other code changes this.
  body->setIsKinematic(true);
  body->setUseGravity(false);
  gc->mRigidbody = body;
  gc->mSphereCollider = root->AddComponent<eng::SphereCollider>(BattleGeometry::kCharacterRadius);
  gc->mSphereCollider->setContactFilter(BattleGeometry::kContactDefault | BattleGeometry::kContactCharacter, ~0u);
  gc->gameCharacterMovements = part<GameCharacterMovements>(root, gc);
  gc->gameCharacterPhysics = part<GameCharacterPhysics>(root, gc);
  gc->gameCharacterPhysics->ridgidbody = body;
  part<CharacterTransformSync>(root, gc);
  gc->gameCharacterComboController = part<GameCharacterComboController>(root, gc);
  gc->gameCharacterDestroyObjectController = part<GameCharacterDestroyObjectController>(root, gc);
  gc->gameCharacterLavaController = part<GameCharacterLavaController>(root, gc);
  gc->gameCharacterTransformationController = part<GameCharacterTransformationController>(root, gc);
  // Not stored in the GameCharacter here; ReadBotItems finds it with GetComponent and starts it.
  if (bot) part<GameCharacter_AI>(root, gc);
  gc->Spinner_Root = child(root, "Spinner_Root");
  gc->AuraPartsRoot = child(root, "AuraPartsRoot");
  gc->StatusInfo = buildStatusBar(root, gc);
  gc->gameCharacterEffectController = buildEffects(root, gc);
  buildAnchors(root);
  return root;
}

// A model carries a SpinnerInfo on its root, because MakeSpinnerModel looks for that component to
// show or hide the ground marker.
GameObject* buildSpinnerModel(GameObject* parent, int skin) {
  GameObject* root = GameObject::Create("Skin_" + std::to_string(skin), parent);
  auto* info = root->AddComponent<SpinnerInfo>();
  info->AuraPartsRootPos = child(root, "AuraPartsRootPos");
  info->AuraPartsRootPos->transform().setLocalPosition({0, 1.5f, 0});
  info->RockObject = child(root, "RockObject");
  info->groundDecal = child(root, "GroundDecal");
  info->groundDecal->AddComponent<eng::ProjectedDecal>();
  return root;
}
}  // namespace

// Gives 17 numbers: the run 80000 to 80014 with both ends included, which is 15, and two single
// ones. RegisterCharacterTemplates makes one template for each, so a skin added here becomes
// loadable.
const std::vector<int>& SpinnerSkins() {
  static const std::vector<int> skins = [] {
    std::vector<int> v;
    for (int s = 80000; s <= 80014; ++s) v.push_back(s);
    v.push_back(82065);
    v.push_back(82066);
    return v;
  }();
  return skins;
}

const std::vector<const char*>& AuraModels() {
  static const std::vector<const char*> names = {"Aura_6001", "Aura_6002", "Aura_6003", "Aura_6004",
                                                 "Aura_6005", "Aura_6006", "Aura_6007", "Aura_6008"};
  return names;
}

void RegisterCharacterTemplates() {
  static bool done = false;
  if (done) return;
  done = true;
  // The template names double as the root object names used in buildCharacter.
  eng::Resources::Register(CharacterNetwork::kPlayerTemplate, [](GameObject* p) { return buildCharacter(p, false); });
  eng::Resources::Register(CharacterNetwork::kBotTemplate, [](GameObject* p) { return buildCharacter(p, true); });
  // Skin 80000 becomes "Spinner3D/Skin_80000", the path that MakeSpinnerModel composes. The number
  // is captured by value because the lambda outlives the loop.
  for (int skin : SpinnerSkins())
    eng::Resources::Register("Spinner3D/Skin_" + std::to_string(skin),
                             [skin](GameObject* p) { return buildSpinnerModel(p, skin); });
  for (const char* aura : AuraModels()) {
    // Copied into a string so that the lambda owns its text. The aura template is a bare named
    // object without components.
    std::string name = aura;
    eng::Resources::Register(std::string("AuraParts/") + name,
                             [name](GameObject* p) { return GameObject::Create(name, p); });
  }
}
