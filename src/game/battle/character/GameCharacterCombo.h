#pragma once
// Orb combos of a character. Every copy of a character counts the orbs its character touches on
// that client; three orbs of one colour in a row make a combo, a timed boost of one stat: red the
// damage, blue the defence, green the maximum energy (and the energy with it). Only the owning
// copy starts a combo: it applies the boost and sends the colour's call to the other copies, which
// accept it from the owner only and apply the same boost to their copy.
//
// The boosts come from the balance rows "Orb_1" (red), "Orb_2" (blue) and "Orb_3" (green), each
// a JSON array of texts: [1] the multiplier (single precision), [2] the duration in seconds.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "game/net/RemoteCalls.h"
#include "game/seams/SeamRegistry.h"

namespace eng {
class ParticleSystem;
}
class ComboUI;
class GameCharacter;

// What the combo code asks of the battle around it. Unset links go through the battle root: the
// display's combo strip, its guide talk box, and the golem state kept on the character.
struct ComboLinks {
  std::function<ComboUI*()> comboUI;
  std::function<void(const std::string&)> showGuideText;
  std::function<bool(GameCharacter&)> isTransformation;

  ComboUI* ComboStrip() const;
  void ShowGuideText(const std::string& text) const;
  bool IsTransformation(GameCharacter& gc) const;
};
// The links of the running game: Seam<ComboLinks>() (one set per process; ResetSeams puts the defaults back).

class GameCharacterComboController : public eng::Component {
 public:
  enum class ComboType { None = 0, Red = 1, Blue = 2, Green = 3, Playing_Red = 4, Playing_Blue = 5, Playing_Green = 6 };

  static constexpr const char* kPlayComboRed = "PunRPC_PlayCombo_Red";
  static constexpr const char* kPlayComboBlue = "PunRPC_PlayCombo_Blue";
  static constexpr const char* kPlayComboGreen = "PunRPC_PlayCombo_Green";
  static constexpr int kOrbsForCombo = 3;

  // ---- the record, in declaration order ----
  eng::Ref<GameCharacter> gameCharacter;
  int GetComboCount = 0;
  std::vector<std::string> Orb_1;
  std::vector<std::string> Orb_2;
  std::vector<std::string> Orb_3;
  ComboType CurrentComboType = ComboType::None;
  eng::Subscription ComboTimer;

  // The three combo calls, part of the characters' call table.
  static void AddCalls(CallTable<GameCharacter>& calls);

  // Count 0, no colour, the balance rows read again; the own player's strip cleared.
  void Init();
  // One orb of colour cType collected.
  void AddCombo(int cType);
  // Starts the combo of the colour being counted once three orbs are in (owning copy only).
  void CheckCombo();

  // Owning copy only: the combo here, then its call to the other copies.
  void PlayCombo_Red();
  void PlayCombo_Blue();
  void PlayCombo_Green();
  // The combo on this copy.
  void PunRPC_PlayCombo_Red();
  void PunRPC_PlayCombo_Blue();
  void PunRPC_PlayCombo_Green();

  void OnDestroy() override;

  // A combo of some colour runs on this copy.
  bool IsPlaying() const;
  static bool IsPlaying(ComboType t);

 private:
  struct Boost;
  static const Boost& BoostOf(ComboType colour);
  bool OwnPlayer() const;
  void PlayOwned(ComboType colour);
  void Play(ComboType colour);
  // Puts the stat of the combo whose timer is pending back (the timer's work, without Init).
  void RestorePending();
  void RefreshEnergyBar();
  int& Stat(ComboType colour);

  // The combo whose restore is pending.
  ComboType pendingColour_ = ComboType::None;
  int pendingSaved_ = 0;
  eng::Ref<eng::ParticleSystem> pendingEffect_;
};
