/*
 * Counts the orbs a character touches and turns a run of one colour into a timed stat boost.
 * AddCombo counts and passes to CheckCombo, which on the owning copy leads through PlayOwned to
 * Play; on the other copies the calls registered in AddCalls lead to the same Play. Play saves the
 * stat, raises it and starts a timer that ends in Init and RestorePending. CurrentComboType
 * carries both the counting and the playing state, while the pending fields hold what must be put
 * back. Init has to fill the balance rows before a combo can start.
 */
#include "game/battle/character/GameCharacterCombo.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/text/Number.h"
#include "engine/timing/Timer.h"
#include "engine/view/View.h"
#include "game/app/BalanceValue.h"
#include "game/battle/character/CharacterContext.h"
#include "game/battle/character/CharacterDisplay.h"
#include "game/battle/character/CharacterNetwork.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/world/BattleMessages.h"
#include "game/battle/world/CharacterPickups.h"
#include "game/battle/world/ComboUI.h"
#include "game/battle/world/GamePlay.h"
#include "realtime/Value.h"

using ComboType = GameCharacterComboController::ComboType;

// ---- links ------------------------------------------------------------------------------------------------

ComboUI* ComboLinks::ComboStrip() const {
  // A set link decides alone: when it returns null, the battle root is not tried as a second
  // choice.
  if (comboUI) return comboUI();
  GamePlay* root = GamePlay::Instance();
  return root ? root->comboUI.get() : nullptr;
}

void ComboLinks::ShowGuideText(const std::string& text) const {
  if (showGuideText) return showGuideText(text);
  GamePlay* root = GamePlay::Instance();
  if (root && root->guideTalkUI) root->guideTalkUI->ShowText(text);
}

bool ComboLinks::IsTransformation(GameCharacter& gc) const {
  if (isTransformation) return isTransformation(gc);
  auto* state = gc.gameObject()->GetComponent<CharacterGroundState>();
  // A character without a ground state component counts as not transformed, so its combos run
  // normally.
  return state && state->golem.IsTransformation;
}

// ---- the colours --------------------------------------------------------------------------------------------

struct GameCharacterComboController::Boost {
  ComboType colour;
  ComboType playing;
  const char* row;
  const char* call;
  const char* guideKey;
  eng::Ref<eng::ParticleSystem> GameCharacterEffectController::*effect;
};

// Takes the counting colour or its playing form, so Blue and Playing_Blue give the same entry.
// Whatever is neither blue nor green, None included, gives red.
const GameCharacterComboController::Boost& GameCharacterComboController::BoostOf(ComboType colour) {
  static const Boost red{ComboType::Red, ComboType::Playing_Red, "Orb_1",
                         kPlayComboRed,  "Message_003",          &GameCharacterEffectController::fx_Orb_Fire};
  static const Boost blue{ComboType::Blue, ComboType::Playing_Blue, "Orb_2",
                          kPlayComboBlue,  "Message_004",           &GameCharacterEffectController::fx_Orb_Blue};
  static const Boost green{ComboType::Green, ComboType::Playing_Green,
                           "Orb_3",          kPlayComboGreen,
                           "Message_005",    &GameCharacterEffectController::fx_Orb_Green};
  switch (colour) {
    case ComboType::Blue:
    case ComboType::Playing_Blue: return blue;
    case ComboType::Green:
    case ComboType::Playing_Green: return green;
    default: return red;
  }
}

// ---- calls --------------------------------------------------------------------------------------------------

void GameCharacterComboController::AddCalls(CallTable<GameCharacter>& t) {
  using Handler = void (GameCharacterComboController::*)();
  auto add = [&t](const char* method, Handler handler) {
    // One table serves many characters, so the controller is looked up on the called character
    // when the call arrives. The handler is captured by value because the lambda runs after
    // AddCalls has returned.
    t.AddChecked(method, CallSender::Owner, {}, [handler](GameCharacter& gc, const rt::RpcCall&, std::string* why) {
      if (!gc.gameCharacterComboController) {
        *why = "this character has no combo counter";
        return false;
      }
      (gc.gameCharacterComboController.get()->*handler)();
      return true;
    });
  };
  add(kPlayComboRed, &GameCharacterComboController::PunRPC_PlayCombo_Red);
  add(kPlayComboBlue, &GameCharacterComboController::PunRPC_PlayCombo_Blue);
  add(kPlayComboGreen, &GameCharacterComboController::PunRPC_PlayCombo_Green);
}

// ---- counting -----------------------------------------------------------------------------------------------

bool GameCharacterComboController::IsPlaying(ComboType t) {
  return t == ComboType::Playing_Red || t == ComboType::Playing_Blue || t == ComboType::Playing_Green;
}

bool GameCharacterComboController::IsPlaying() const { return IsPlaying(CurrentComboType); }

bool GameCharacterComboController::OwnPlayer() const {
  return gameCharacter && gameCharacter->currentPlayerType == GameCharacter::PlayerType::Player;
}

// Leaves the pending restore alone: a boost that is still running keeps its saved stat and its
// timer.
void GameCharacterComboController::Init() {
  GetComboCount = 0;
  CurrentComboType = ComboType::None;
  auto row = [this](const char* key) {
    // A missing character, a missing row and unreadable text all end as an empty row, which Play
    // later turns down with a report.
    std::optional<std::string> text = gameCharacter ? gameCharacter->Context().BalanceText(key) : std::nullopt;
    std::optional<std::vector<std::string>> items = text ? BalanceValue::ParseArray(*text) : std::nullopt;
    return items ? *items : std::vector<std::string>{};
  };
  Orb_1 = row("Orb_1");
  Orb_2 = row("Orb_2");
  Orb_3 = row("Orb_3");
  if (OwnPlayer())
    if (ComboUI* strip = Seam<ComboLinks>().ComboStrip()) strip->Reset();
}

void GameCharacterComboController::AddCombo(int cType) {
  // Only the three colours count; anything else received is not an orb.
  if (cType < static_cast<int>(ComboType::Red) || cType > static_cast<int>(ComboType::Green)) return;
  // Orbs touched during a combo are dropped, not kept for the next one; counting resumes once Init
  // sets the colour to None.
  if (IsPlaying()) return;
  const auto colour = static_cast<ComboType>(cType);
  ComboUI* strip = OwnPlayer() ? Seam<ComboLinks>().ComboStrip() : nullptr;
  if (CurrentComboType != ComboType::None && colour == CurrentComboType) {
    // The strip is told before CheckCombo, because CheckCombo can run Init, which resets the
    // strip. The other way round, this orb would be added to a strip just cleared.
    if (strip) strip->AddCombo(cType);
    GetComboCount += 1;
    CheckCombo();
    return;
  }
  // Another colour starts a new run with this orb as its first: red, red, blue leaves blue with
  // count 1, and two more blues complete it. One orb is below kOrbsForCombo, so no check is needed
  // here.
  CurrentComboType = colour;
  GetComboCount = 1;
  if (strip) {
    strip->Reset();
    strip->AddCombo(cType);
  }
}

void GameCharacterComboController::CheckCombo() {
  // A transformed character loses its run here whatever the count: a second red orb makes 2, then
  // Init sets it to 0.
  if (gameCharacter && Seam<ComboLinks>().IsTransformation(*gameCharacter)) {
    Init();
    return;
  }
  // The count can pass 3. On a copy that is not the owner PlayOwned returns early, so further orbs
  // make 4 or 5 until the owner's call arrives or the colour changes.
  if (GetComboCount < kOrbsForCombo) return;
  switch (CurrentComboType) {
    case ComboType::Red: PlayCombo_Red(); break;
    case ComboType::Blue: PlayCombo_Blue(); break;
    case ComboType::Green: PlayCombo_Green(); break;
    default: break;
  }
}

void GameCharacterComboController::PlayCombo_Red() { PlayOwned(ComboType::Red); }
void GameCharacterComboController::PlayCombo_Blue() { PlayOwned(ComboType::Blue); }
void GameCharacterComboController::PlayCombo_Green() { PlayOwned(ComboType::Green); }
void GameCharacterComboController::PunRPC_PlayCombo_Red() { Play(ComboType::Red); }
void GameCharacterComboController::PunRPC_PlayCombo_Blue() { Play(ComboType::Blue); }
void GameCharacterComboController::PunRPC_PlayCombo_Green() { Play(ComboType::Green); }

void GameCharacterComboController::PlayOwned(ComboType colour) {
  if (!gameCharacter || !gameCharacter->IsMine()) return;
  Play(colour);
  if (gameCharacter->photonView) gameCharacter->photonView->SendOthers(BoostOf(colour).call, {});
}

// ---- the boost ------------------------------------------------------------------------------------------------

int& GameCharacterComboController::Stat(ComboType colour) {
  // Needs gameCharacter to be set; Play and RestorePending check it first. Returning a reference
  // lets the same choice of field serve for reading, boosting and restoring.
  GameCharacter& gc = *gameCharacter;
  switch (BoostOf(colour).colour) {
    case ComboType::Blue: return gc.currentDefencePower;
    case ComboType::Green: return gc.maxEnergy;
    default: return gc.currentDamagePower;
  }
}

void GameCharacterComboController::RefreshEnergyBar() {
  GameCharacter& gc = *gameCharacter;
  // A maximum of 0 shows an empty bar instead of dividing by zero; 50 of 200 shows 0.25.
  if (gc.StatusInfo && gc.StatusInfo->EnergyBar)
    gc.StatusInfo->EnergyBar->setValue(
        gc.maxEnergy != 0 ? static_cast<float>(gc.currentEnergy) / static_cast<float>(gc.maxEnergy) : 0.0f);
}

void GameCharacterComboController::Play(ComboType colour) {
  if (!gameCharacter) return;
  GameCharacter& gc = *gameCharacter;
  const Boost& boost = BoostOf(colour);
  const std::vector<std::string>& row =
      boost.colour == ComboType::Red ? Orb_1 : (boost.colour == ComboType::Blue ? Orb_2 : Orb_3);
  std::optional<float> multiplier = row.size() > 1 ? BalanceValue::ParseSingle(row[1]) : std::nullopt;
  std::optional<double> seconds = row.size() > 2 ? BalanceValue::ParseDouble(row[2]) : std::nullopt;
  // Turned down before any stat is touched. Init clears the run, so the next orb starts counting
  // from 1.
  if (!multiplier || !seconds) {
    gc.Context().Report(std::string("the balance row ") + boost.row +
                        " has no readable multiplier [1] and duration [2]; no combo");
    Init();
    return;
  }
  // A combo whose restore is still pending gives its stat back first, so no boost is kept for good.
  RestorePending();

  CurrentComboType = boost.playing;
  if (OwnPlayer()) Seam<ComboLinks>().ShowGuideText(gc.Context().Localize(boost.guideKey).value_or(""));

  int& stat = Stat(colour);
  // Read only after RestorePending. With damage 100 boosted to 150, reading earlier would save 150
  // as the normal value.
  const int saved = stat;
  // The volatile store forces the product to single precision before it is truncated, so extra
  // precision in a register cannot tip the result over a whole number.
  volatile float product = static_cast<float>(saved) * *multiplier;
  // Saturating: a stat near the int range (a mirrored maximum energy, a large multiplier) stays at
  // the range's limit instead of wrapping.
  stat = eng::text::TruncToInt32(product);
  if (boost.colour == ComboType::Green) {
    // Current energy grows by as much as the maximum did: 80 of 100 with multiplier 1.5 becomes
    // 130 of 150. The sum is made in 64 bits because it can leave the int range before the clamp.
    const int64_t grown = int64_t{gc.currentEnergy} + (int64_t{gc.maxEnergy} - saved);
    gc.currentEnergy = static_cast<int>(std::clamp<int64_t>(grown, std::numeric_limits<int>::min(), gc.maxEnergy));
    RefreshEnergyBar();
  }

  eng::Ref<eng::ParticleSystem> fx =
      gc.gameCharacterEffectController ? (gc.gameCharacterEffectController.get()->*boost.effect) : nullptr;
  if (fx) {
    fx->gameObject()->SetActive(true);
    fx->Stop(true);
    fx->Play(true);
  }

  // Kept in fields, not in the timer's lambda, so that a new Play can undo this boost before the
  // timer fires.
  pendingColour_ = boost.colour;
  pendingSaved_ = saved;
  pendingEffect_ = fx;
  ComboTimer = eng::Timer::Once(
      *seconds,
      [this] {
        Init();
        RestorePending();
      },
      eng::TimeKind::Scaled, this);
}

void GameCharacterComboController::RestorePending() {
  if (pendingColour_ == ComboType::None || !gameCharacter) return;
  const ComboType colour = pendingColour_;
  // Cleared at once, so a second call finds nothing pending and cannot write the old value again.
  pendingColour_ = ComboType::None;
  GameCharacter& gc = *gameCharacter;
  // The saved value is written back rather than divided out, since truncation loses the fraction:
  // 33 times 1.5 is stored as 49, and 49 divided by 1.5 would give 32.
  Stat(colour) = pendingSaved_;
  if (colour == ComboType::Green) {
    // Energy above the restored maximum is cut off, so 130 becomes 100 when the maximum returns to
    // 100; 40 stays 40.
    gc.currentEnergy = std::min(gc.currentEnergy, gc.maxEnergy);
    RefreshEnergyBar();
  }
  if (eng::Ref<eng::ParticleSystem> fx = pendingEffect_) {
    fx->gameObject()->SetActive(false);
    fx->Stop(true);
  }
  pendingEffect_ = nullptr;
}

// The timer's callback uses this controller, so it must not fire after the controller is gone.
void GameCharacterComboController::OnDestroy() { ComboTimer.Dispose(); }
