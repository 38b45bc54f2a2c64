/*
 * Drives the chest screen after a match through scripted input and prints what it finds, as a
 * state machine advanced by one Step call per frame. It waits for the screen, prints the credited
 * coins and what is showing behind it, then checks that the back key does not close it. Next it
 * taps one chest, taps the cheat button if that is showing, waits for OK and prints the rewards.
 * The caller repeats Step until it returns Closed or Failed, and both are final.
 */
#include "driver/ChestScreenRun.h"

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/text/Number.h"
#include "game/app/BalanceDataManager.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GameScoreManager.h"
#include "game/battle/world/Result_Panel.h"
#include "game/chests/ChestCells.h"
#include "game/chests/Result_Chest.h"
#include "game/match/GameStartManager.h"
#include "game/menu/Main.h"
#include "game/menu/Main_Bottom_Panel.h"
#include "game/menu/SystemPopups.h"
#include "game/menu/UIPopUpManager.h"

namespace {

// Frames at 60 a second.
constexpr int kSettleFrames = 20;
// Covers the whole run, not one state: step 3601 fails, whatever the run was waiting for.
constexpr int kLimitFrames = 60 * 60;

// Looked up afresh on each step, so no pointer to the popup is kept between frames. Null covers a
// missing menu, a popup not yet cached and one that is closed.
Result_Chest* screen() {
  Main* menu = Main::Instance();
  UIPopUp* p =
      menu && menu->uiPopUpManager ? menu->uiPopUpManager->Cached(UIPopUpManager::PopUpType::Result_Chest) : nullptr;
  auto* s = dynamic_cast<Result_Chest*>(p);
  return s && s->IsOpen() ? s : nullptr;
}

// A parent that is hidden counts too, and an empty reference is simply not shown.
bool shown(const eng::Ref<eng::GameObject>& g) { return g && g->activeInHierarchy(); }

std::string threshold() {
  GameStart* app = GameStart::Instance();
  auto v = app && app->balanceDataManager ? app->balanceDataManager->GetData("GameBoxOpenCount") : std::nullopt;
  return v.value_or("?");
}

}  // namespace

// Step returns early once this state is set, so the first reason is the one that stays.
void ChestScreenRun::Fail(const std::string& why) {
  failure_ = why;
  state_ = State::Failed;
}

// Both counters rise before the state is handled and each transition resets stateFrames_, so a new
// state sees 1 on its first step and passes the settle test on its 20th.
ChestScreenRun::State ChestScreenRun::Step() {
  if (state_ == State::Closed || state_ == State::Failed) return state_;
  ++frames_;
  ++stateFrames_;
  if (frames_ > kLimitFrames) {
    Fail("the chest screen did not close in time");
    return state_;
  }
  eng::ScriptedInput& input = eng::Input::Scripted();
  Result_Chest* s = screen();
  switch (state_) {
    case State::Waiting: {
      // The count here is of steps spent in Waiting, not of steps since the screen opened.
      if (!s || stateFrames_ < kSettleFrames) break;
      const auto chests = s->Chests();
      {
        GameStart* app = GameStart::Instance();
        LocalDataManager* store = app ? app->localDataManager.get() : nullptr;
        GamePlay* battle = GamePlay::Instance();
        Main* menu = Main::Instance();
        // Match gold is the current total less the coins held at the start: 1250 and 1000 print
        // 250.00. A missing object counts as 0.
        const double total = battle && battle->gameScoreManager ? battle->gameScoreManager->currentGold.value() : 0;
        const double start = menu && menu->result_Panel ? menu->result_Panel->coinsAtMatchStart : 0;
        Print("credited coins " + eng::text::FormatFixed(s->CoinsCredited(), 2, false) + " jewels " +
              std::to_string(s->JewelsCredited()) + ", match gold " + eng::text::FormatFixed(total - start, 2, false) +
              ", stored coins " + (store ? eng::text::FormatFixed(store->GetCoin(), 2, false) : std::string("?")));
      }
      {
        GamePlay* battle = GamePlay::Instance();
        Main* menu = Main::Instance();
        // An absent object reads "hidden", the same as an inactive one.
        auto state = [](eng::GameObject* g) { return g && g->activeInHierarchy() ? "shown" : "hidden"; };
        Print(std::string("screen over battle overlay ") +
              state(battle && battle->gameStartManager ? battle->gameStartManager->gamePlay_2D.get() : nullptr) +
              ", menu page " + state(menu && menu->Main_Panel ? menu->Main_Panel->gameObject() : nullptr) +
              ", tab bar " + state(menu && menu->main_Bottom_Panel ? menu->main_Bottom_Panel->gameObject() : nullptr) +
              ", result panel " + state(menu && menu->result_Panel ? menu->result_Panel->gameObject() : nullptr));
      }
      for (Item_Chest_X* c : chests)
        Print("chest " + std::to_string(c->cID) + " box " + (c->ChestClose ? c->ChestClose->sprite().name : "?"));
      // Pressed after the printing, so the lines above describe the screen before any input from
      // this run.
      input.PressBack();
      state_ = State::BackPressed;
      stateFrames_ = 0;
      break;
    }
    case State::BackPressed: {
      if (stateFrames_ < kSettleFrames) break;
      // The comma makes Fail run first, so the state_ returned is already Failed.
      if (!s) return Fail("the back key closed the chest screen"), state_;
      Print("back key kept the screen");
      const auto chests = s->Chests();
      // With no chests nothing is tapped, and the run still moves on.
      if (!chests.empty()) input.Tap(chests.front()->gameObject());
      state_ = State::OpeningOne;
      stateFrames_ = 0;
      break;
    }
    case State::OpeningOne:
      // Tested before the settle count, so a screen that vanishes during the wait fails at once.
      if (!s) return Fail("the chest screen closed by itself"), state_;
      if (stateFrames_ < kSettleFrames) break;
      if (shown(s->Button_CheatOpen)) input.Tap(s->Button_CheatOpen.get());
      state_ = State::OpeningAll;
      stateFrames_ = 0;
      break;
    case State::OpeningAll:
      if (!s) return Fail("the chest screen closed by itself"), state_;
      // No settle count here: opening takes as long as it takes, bounded by kLimitFrames.
      if (!shown(s->Button_OK)) break;
      for (const auto& e : s->openItemList) {
        const ChestRewardLook look = RewardLook(e);
        // Grades are stored from 0 and printed from 1, so a stored 2 prints as 3.
        Print("opened " + (look.icon.empty() ? std::string("?") : look.icon) + " grade " +
              (look.gradeShown ? std::to_string(e.grade + 1) : std::string("-")) + " count " +
              RewardCountText(e.count));
      }
      if (s->BoxHoneyCount && s->BoxHoneyCount->gameObject()->activeSelf())
        Print("present box " + s->BoxHoneyCount->text() + " of " + threshold());
      else Print("present box slots full");
      input.Tap(s->Button_OK.get());
      // Set together with the tap, so the run ends here without waiting to see the screen go.
      state_ = State::Closed;
      Print("chests closed");
      break;
    case State::Closed:
    case State::Failed: break;
  }
  return state_;
}
