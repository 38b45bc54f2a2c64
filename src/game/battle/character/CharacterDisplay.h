#pragma once
// What a character shows: the overhead status bar, the spinner model's anchors and ground
// marker, the effect holder with the character's particle effects, and the optional holder of
// attach points for pooled effects.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "engine/ui/Widgets.h"
#include "engine/view/View.h"

class GameCharacter;

// The overhead status bar of a character.
class GameCharacterStatusInfo : public eng::Component {
 public:
  // The highlight colours (8-bit red, green, blue, alpha).
  static constexpr eng::Color kRed{252 / 255.0f, 43 / 255.0f, 43 / 255.0f, 1.0f};
  static constexpr eng::Color kBlue{43 / 255.0f, 43 / 255.0f, 252 / 255.0f, 1.0f};
  static constexpr eng::Color kNormal{252 / 255.0f, 184 / 255.0f, 43 / 255.0f, 1.0f};

  eng::Ref<GameCharacter> gameCharacter;
  eng::Ref<eng::WorldText> Name;
  eng::Ref<eng::SpriteProgressBar> EnergyBar;
  eng::Ref<eng::GameObject> RankImage;
  eng::Ref<eng::GameObject> CrownImage;
  eng::Ref<eng::WorldText> CrownCount;
  eng::Ref<eng::GameObject> StarImage;
  eng::Ref<eng::WorldText> StarCount;
  eng::Ref<eng::WorldText> Name_clan;
  eng::Ref<eng::TintedSprite> ProgressBarHighlight;
  eng::Ref<eng::GameObject> TeamRed;
  eng::Ref<eng::GameObject> TeamBlue;
  eng::Ref<eng::GameObject> NoWifi;
  eng::Ref<eng::WorldText> LevelCount;

  // Shows or hides the no-signal mark.
  void SetNoWifi(bool isEnable);
  bool NoWifiShown() const;
  // Team looks: the red or blue team object and the energy bar highlight colour.
  void SetRedColor();
  void SetBlueColor();
  void SetNormalColor();

  // Writes a label when it exists.
  static void SetText(const eng::Ref<eng::WorldText>& label, const std::string& text);
  static void SetShown(const eng::Ref<eng::GameObject>& obj, bool shown);

 private:
  void SetTeamLook(bool red, bool blue, eng::Color highlight);
};

// On every spinner model: where the aura goes, the part the physics turns as the spinner rolls,
// and the ground marker.
class SpinnerInfo : public eng::Component {
 public:
  eng::Ref<eng::GameObject> AuraPartsRootPos;
  eng::Ref<eng::GameObject> RockObject;
  eng::Ref<eng::GameObject> groundDecal;

  // Shows the marker and lays it onto the ground again.
  void ShowDecal();
  void HideDecal();
  // Lays the marker onto the ground again without changing whether it shows.
  void BakeDecal();
};

// The character's particle effects.
class GameCharacterEffectController : public eng::Component {
 public:
  static constexpr int kEffectCount = 13;

  eng::Ref<GameCharacter> gameCharacter;
  eng::Ref<eng::ParticleSystem> fx_Dash;
  eng::Ref<eng::ParticleSystem> fx_DashAtkUp;
  eng::Ref<eng::ParticleSystem> fx_FallingImpact;
  eng::Ref<eng::ParticleSystem> fx_Hit_A;
  eng::Ref<eng::ParticleSystem> fx_Hit_B;
  eng::Ref<eng::ParticleSystem> fx_Orb_Blue;
  eng::Ref<eng::ParticleSystem> fx_Orb_Fire;
  eng::Ref<eng::ParticleSystem> fx_Orb_Green;
  eng::Ref<eng::ParticleSystem> fx_PlayerDeath;
  eng::Ref<eng::ParticleSystem> fx_Shield;
  eng::Ref<eng::ParticleSystem> fx_SmokeTrail;
  eng::Ref<eng::ParticleSystem> fx_WhiteLines;
  eng::Ref<eng::ParticleSystem> fx_Transform;

  // Switches every effect off.
  void Init();
  // The effects in field order.
  std::array<eng::Ref<eng::ParticleSystem>*, kEffectCount> Effects();
};

// Attach points for pooled effect instances. When the character goes, what hangs on them is not
// destroyed with it: pooled instances go back to the pool "PoolManager" and everything is
// detached to stand on its own.
class CharacterFXPositonController : public eng::Component {
 public:
  static constexpr const char* kPool = "PoolManager";

  eng::Ref<eng::GameObject> Position_FxGun;
  eng::Ref<eng::GameObject> Position_FxDash;
  eng::Ref<eng::GameObject> Position_FxHit;
  eng::Ref<eng::GameObject> Position_FxHeal;
  eng::Ref<eng::GameObject> Position_FxLvUp;

  // Returns and detaches what hangs on the anchors, for each anchor that is set, in field order.
  // The character's removal runs it before the character's object is destroyed (once destruction
  // has begun, the objects below are already going with it).
  void ReleaseAnchors();
};
