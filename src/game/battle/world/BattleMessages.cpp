/*
 * Turns message keys into localised text and shows it on the battle display for a limited time.
 * The Show_ methods pick a key and, for some lines, a number from the balance values, then go
 * through ShowCentre, which displays the line itself, or ShowGuide, which hands it to the guide
 * talk box held by GamePlay. A key without a text is logged and shown as it stands. Showing a
 * message replaces the pending one-shot timer, so an earlier message cannot take down a later one
 * too soon.
 */
#include "game/battle/world/BattleMessages.h"

#include "engine/core/Log.h"
#include "engine/text/Format.h"
#include "engine/timing/Timer.h"
#include "engine/tween/Tween.h"
#include "engine/view/View.h"
#include "game/app/GameBalanceManager.h"
#include "game/app/GameSoundManager.h"
#include "game/app/GameStart.h"
#include "game/app/LocalizationDataManager.h"
#include "game/battle/world/BattleLinks.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/WorldWidgets.h"

namespace {

// The scene values of the balance cache (its construction values when there is no root).
const GameBalanceManager& balance() {
  // The root is looked up on each call, so the real values are used as soon as they exist. The
  // static fallback lives until the program ends, which keeps the returned reference valid.
  GameStart* root = GameStart::Instance();
  if (root && root->gameBalanceManager) return *root->gameBalanceManager;
  static const GameBalanceManager defaults;
  return defaults;
}

// The localisation manager with its font lists (its construction values when there is no root).
const LocalizationDataManager& localization() {
  GameStart* root = GameStart::Instance();
  if (root && root->localizationDataManager) return *root->localizationDataManager;
  static const LocalizationDataManager defaults;
  return defaults;
}

}  // namespace

// ---- centre message ---------------------------------------------------------------------------

void GameMessageText::ShowCentre(const std::string& key, const int* value) {
  std::optional<PData_LocalizationItem> item = Seam<BattleLinks>().Localize(key);
  if (!item) eng::LogInfo("battle", "GameMessageText / no text for " + key);
  std::string text = item ? item->Localization_Data : key;
  // With value 10, a line "Collect {0}" becomes "Collect 10"; without a value the placeholder
  // stays in the text.
  if (value) text = eng::text::ReplaceAll(text, "{0}", std::to_string(*value));
  if (messageText) {
    if (item) {
      const std::vector<eng::Font>& fonts = localization().fonts;
      const int index = item->Localization_FontIndex;
      // The font index comes from the localisation data, so it is checked against the list; an
      // index outside it, or a missing item, leaves the label with the font it already has.
      if (index >= 0 && static_cast<size_t>(index) < fonts.size())
        messageText->setFont(fonts[static_cast<size_t>(index)]);
    }
    messageText->setText(text);
  }
  gameObject()->SetActive(true);
  // Played after the object is switched on, and again for each message, even when the previous one
  // is still showing.
  if (auto* anim = gameObject()->GetComponent<eng::Animator>()) anim->Play(kAnimState);
  textTimer.Dispose();
  eng::Ref<GameMessageText> self(this);
  textTimer = eng::Timer::Once(
      kShowSeconds,
      [self] {
        if (self) self->gameObject()->SetActive(false);
      },
      eng::TimeKind::Scaled, this);
}

void GameMessageText::Hide() {
  textTimer.Dispose();
  gameObject()->SetActive(false);
}

void GameMessageText::ShowGuide(const std::string& key) {
  std::optional<PData_LocalizationItem> item = Seam<BattleLinks>().Localize(key);
  if (!item) eng::LogInfo("battle", "GameMessageText / no text for " + key);
  GamePlay* root = GamePlay::Instance();
  if (root && root->guideTalkUI) root->guideTalkUI->ShowText(item ? item->Localization_Data : key);
}

void GameMessageText::Show_GameStart() { ShowGuide("Message_000"); }
void GameMessageText::Show_DecreaseMap() { ShowGuide("Message_001"); }

void GameMessageText::Show_Resurrection() {
  // ShowCentre takes a pointer so that "no number" can be told from 0; it reads the value during
  // the call only, so the address of a local is enough.
  const int v = balance().Team_ResurrectionCoo;
  ShowCentre("TeamBattle_Text_Resurrection", &v);
}
void GameMessageText::Show_GameStart_TeamBattle() {
  const int v = balance().Team_VictoryReqCrown;
  ShowCentre("TeamBattle_Text_Start", &v);
}
void GameMessageText::Show_GameStart_TeamBattle_BoosterTime() { ShowCentre("TeamBattle_Text_BoosterTime", nullptr); }
void GameMessageText::Show_GameStart_TeamBattle_RemainingTime() {
  const int v = balance().Team_Time_TimeGuide;
  ShowCentre("TeamBattle_Text_RemainingTime", &v);
}
void GameMessageText::Show_GameStart_TeamBattle_AdditionalTime() {
  const int v = balance().Team_Time_TimeGuide;
  ShowCentre("TeamBattle_Text_AdditionalTime", &v);
}
void GameMessageText::Show_GameStart_TeamBattle10vs10_Start() {
  const int v = balance().Team_Time_TimeGuide;
  ShowCentre("vs10_Text_Start", &v);
}
void GameMessageText::Show_GameStart_TeamBattle10vs10_End() {
  const int v = balance().Team_Time_TimeGuide;
  ShowCentre("vs10_Text_End", &v);
}

// ---- guide talk -------------------------------------------------------------------------------

void GuideTalkUI::Slide(float toY) {
  if (!Mover) return;
  // Ends a slide still in progress; otherwise two tweens would move the same height toward
  // different targets.
  slide_.Kill();
  slide_ = eng::Tweens::DOLocalMoveY(Mover->transform(), toY, kSlideSeconds);
}

void GuideTalkUI::Init() {
  ShowTimer = eng::Subscription{};
  slide_.Kill();
  if (Mover) Mover->transform().setLocalPosition({0, kDownY, 0});
}

void GuideTalkUI::ShowText(const std::string& message) {
  GameStart* root = GameStart::Instance();
  if (root && root->gameSoundManager) root->gameSoundManager->Fx_Voice_0();
  if (MessageText) MessageText->setText(message);
  // An empty slot means the box is down. This has to be tested before the timer is replaced below;
  // a message arriving while the box is up only changes the text and extends the time.
  if (ShowTimer.Empty()) Slide(0.0f);
  ShowTimer.Dispose();
  eng::Ref<GuideTalkUI> self(this);
  ShowTimer = eng::Timer::Once(
      kShowSeconds,
      [self] {
        if (!self) return;
        self->Slide(kDownY);
        // Emptying the slot marks the box as down, so the next ShowText slides it up again.
        self->ShowTimer = eng::Subscription{};
      },
      eng::TimeKind::Scaled, this);
}

void GuideTalkUI::HideText() { Slide(kDownY); }

// ---- message box ------------------------------------------------------------------------------

void InGameMsg::Show(const std::string& text) {
  gameObject()->SetActive(true);
  if (Text_Msg) Text_Msg->setText(text);
  ShowTimer.Dispose();
  eng::Ref<InGameMsg> self(this);
  ShowTimer = eng::Timer::Once(
      kShowSeconds,
      [self] {
        if (self) self->gameObject()->SetActive(false);
      },
      eng::TimeKind::Scaled, this);
}
