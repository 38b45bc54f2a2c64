// The battle pause panel and the back key, the menu pause panel, the exit lock, the victory and
// MVP panels, and the pooled battle effects.
#include <gtest/gtest.h>

#include "ExtrasFixture.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/pool/Pool.h"
#include "game/battle/world/BattleEffects.h"
#include "game/battle/world/BattlePause.h"
#include "game/battle/world/GamePlayRank.h"
#include "game/battle/world/GameScoreManager.h"
#include "game/battle/world/GameTimelineManager.h"
#include "game/battle/world/TeamResults.h"
#include "game/battle/world/WorldPool.h"
#include "game/battle/world/WorldWidgets.h"
#include "game/match/MatchLinks.h"
#include "game/menu/BackButtonManager.h"
#include "game/menu/Game_Pause.h"

using State = GameTimelineManager::State;

namespace {

// Tests of panels and effects on the shared battle scene, with its 2D layer switched on. Calls
// that leave the panels are written to rec in the order they happen, so comparing the whole log
// checks the order as well as the calls.
class PauseAndResults : public ExtrasTest {
 protected:
  void SetUp() override {
    ExtrasTest::SetUp();
    root->Transform_2D->transform().Find(kGamePlay2DName)->gameObject()->SetActive(true);
  }
  GameScoreManager& Score() { return *root->gameScoreManager; }
};

TEST_F(PauseAndResults, TheBattlePauseStopsTimeAndTheBackKeyRestoresIt) {
  eng::GameObject::Create("BackButtonManager")->AddComponent<BackButtonManager>();
  // One step before the pause lets the new component get going before a key press is expected to
  // reach it.
  engine.Step(0.1);
  GamePauseUI* pause = extras.gamePauseUI;
  extras.button_GamePause->ClickButton();
  EXPECT_EQ(eng::Time::timeScale(), 0.0);
  EXPECT_TRUE(pause->IsOpen());
  EXPECT_EQ(rec.log, (std::vector<std::string>{"sound:Click", "SaveLocalData"}));
  // Game time stands still while it is open.
  const double t = eng::Time::time();
  engine.Step(0.1);
  EXPECT_EQ(eng::Time::time(), t);

  // The scripted press is picked up by the next step. Time scale zero stops game time but not the
  // updates, so the key can still close the panel.
  eng::Input::Scripted().PressBack();
  engine.Step(0.1);
  EXPECT_EQ(eng::Time::timeScale(), 1.0);
  EXPECT_FALSE(pause->IsOpen());
}

TEST_F(PauseAndResults, TheBattlePauseButtons) {
  GamePauseUI* pause = extras.gamePauseUI;
  // Each block opens the panel again, because the button before closed it or restored the time,
  // and clears the log after Show so that it holds the button's own calls.
  pause->Show();
  rec.log.clear();
  pause->Click_Continue();
  // Continue logs the click sound twice, while the other two buttons log it once.
  EXPECT_EQ(rec.log, (std::vector<std::string>{"sound:Click", "sound:Click"}));
  EXPECT_EQ(eng::Time::timeScale(), 1.0);
  EXPECT_FALSE(pause->IsOpen());

  pause->Show();
  rec.log.clear();
  pause->Click_Restart();
  // The ad comes last, after both resets and the new start. That order is what lets the failing ad
  // at the end of this test leave the restart complete.
  EXPECT_EQ(rec.log,
            (std::vector<std::string>{"sound:Click", "ResetGameDatas", "ResetGame", "CallGameStart", "Interstitial"}));
  EXPECT_EQ(eng::Time::timeScale(), 1.0);

  pause->Show();
  rec.log.clear();
  pause->Click_MainMenu();
  EXPECT_EQ(rec.log, (std::vector<std::string>{"sound:Click", "Click_Main"}));
  EXPECT_EQ(eng::Time::timeScale(), 1.0);

  // A failing ad leaves the restart done.
  Seam<ExtrasLinks>().showInterstitial = [] { throw std::runtime_error("no ad network"); };
  rec.log.clear();
  // The panel was not opened again for this click, so the restart must also work on its own, and
  // the exception of the ad must not get out of it.
  EXPECT_NO_THROW(pause->Click_Restart());
  EXPECT_EQ(rec.count("CallGameStart"), 1);
}

TEST_F(PauseAndResults, TheMenuPauseShowsTheMenuOverARunningMatch) {
  eng::GameObject* menu = eng::GameObject::Create("Main_UI");
  eng::GameObject* mainPanel = eng::GameObject::Create("Main_Panel");
  eng::GameObject* layer = eng::GameObject::Create("GamePlay_2D_Test");
  // Menu and layer start switched off and the main panel on, the reverse of what Show has to
  // produce, so each check after it proves a change.
  menu->SetActive(false);
  layer->SetActive(false);
  Seam<ExtrasLinks>().mainUI = [menu] { return menu; };
  Seam<ExtrasLinks>().mainPanel = [mainPanel] { return mainPanel; };
  Seam<ExtrasLinks>().gamePlay2D = [layer] { return layer; };
  auto* panel = eng::GameObject::Create("Game_Pause")->AddComponent<Game_Pause>();
  panel->gameObject()->SetActive(false);

  root->gameTimelineManager->SetState(State::GamePlay);
  panel->Show();
  EXPECT_TRUE(menu->activeSelf());
  EXPECT_TRUE(layer->activeSelf());
  EXPECT_FALSE(mainPanel->activeSelf());
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  // Unlike the battle pause, this panel leaves the time scale at 1, so the match goes on behind
  // the menu.
  EXPECT_EQ(eng::Time::timeScale(), 1.0);

  // Resuming sets GamePlay even when the match ended meanwhile.
  root->gameTimelineManager->SetState(State::GameClear_GameOver);
  panel->Click_Resume();
  EXPECT_EQ(root->gameTimelineManager->CurrentState(), State::GamePlay);
  EXPECT_FALSE(menu->activeSelf());
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  // Resume hides the menu and the panel but keeps the play layer on, since the match is drawn
  // there.
  EXPECT_TRUE(layer->activeSelf());

  panel->Show();
  rec.log.clear();
  panel->Click_Home();
  EXPECT_EQ(rec.log, (std::vector<std::string>{"sound:Click", "ResetGame", "Interstitial"}));
  EXPECT_FALSE(panel->gameObject()->activeSelf());
}

TEST_F(PauseAndResults, TheExitDoesNothingBefore30SecondsAndOnceAfter) {
  // The exit acts on the character in rec.own, and its death is logged with the name, hence the
  // entry dead:Ann.
  GameCharacter* own = Bare("Ann", GameCharacter::PlayerType::Player, 1);
  rec.own = own;
  ExitButton* exit = extras.exitButton;
  EXPECT_FALSE(exit->ImageGO->activeSelf());
  // The clicks fall on both sides of the limit: at 29.5 s ignored, at 30.1 s accepted.
  Seconds(29.5);
  exit->ClickButton();
  EXPECT_EQ(rec.count("dead:Ann"), 0);
  Seconds(0.6);
  EXPECT_TRUE(exit->ImageGO->activeSelf());
  exit->ClickButton();
  // The second click in a row finds the exit used up, so the count of deaths stays at one.
  exit->ClickButton();
  EXPECT_EQ(rec.count("dead:Ann"), 1);

  // Switched on again: locked again for its own 30 s.
  exit->gameObject()->SetActive(false);
  exit->gameObject()->SetActive(true);
  EXPECT_FALSE(exit->ImageGO->activeSelf());
  // Ten seconds after switching on, the click is ignored although far more than 30 s have passed
  // since the start: the wait runs from the last switching on. That early click does not restart
  // it either, as 10 + 20.1 s are enough.
  Seconds(10);
  exit->ClickButton();
  EXPECT_EQ(rec.count("dead:Ann"), 1);
  Seconds(20.1);
  exit->ClickButton();
  EXPECT_EQ(rec.count("dead:Ann"), 2);
}

TEST_F(PauseAndResults, TheMvpPanelAddsItsStarsOncePerMatch) {
  // The seams hold these locals by reference, so raising playCount below is all it takes to tell
  // the panel that a new match has begun.
  int playCount = 3;
  int mvp = 4;
  Seam<ExtrasLinks>().matchNumber = [&] { return playCount; };
  Seam<ExtrasLinks>().getMVPCount = [&] { return mvp; };
  Seam<ExtrasLinks>().setMVPCount = [&](int n) { mvp = n; };
  rec.own = Bare("Ann", GameCharacter::PlayerType::Player, 1);
  Result_TheLastSurvivor_Panel* panel = extras.result_TheLastSurvivor_Panel;
  root->Joystick->SetActive(true);

  panel->Show();
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_FALSE(root->Joystick->activeSelf());
  // The first opening pays 50 stars and raises the MVP count from 4 to 5. Both are checked at each
  // later opening that might pay twice.
  EXPECT_EQ(panel->Text_Star->text(), "+ 50");
  EXPECT_EQ(Score().currentStarPoint.value(), 50);
  EXPECT_EQ(mvp, 5);
  // Opened again in the same match (game over after the victory panel, say): shown, not paid.
  panel->Click_OK();
  EXPECT_EQ(rec.count("GameOver_Force"), 1);
  panel->Show();
  EXPECT_EQ(Score().currentStarPoint.value(), 50);
  EXPECT_EQ(mvp, 5);
  // The next match pays again.
  ++playCount;
  panel->Show();
  EXPECT_EQ(Score().currentStarPoint.value(), 100);
  EXPECT_EQ(mvp, 6);
  // So does an opening after the match reset's Hide.
  panel->Hide();
  panel->Show();
  // The play count is unchanged since the last payment, so the rise from 6 to 7 shows that Hide
  // clears the memory of the match already paid.
  EXPECT_EQ(mvp, 7);
}

// Drives the panel through the links the match uses, not by direct calls, which checks that they
// are wired to this panel.
TEST_F(PauseAndResults, TheMatchFlowOpensAndResetsTheMvpPanel) {
  int playCount = 1;
  Seam<ExtrasLinks>().matchNumber = [&] { return playCount; };
  Seam<ExtrasLinks>().getMVPCount = [] { return 0; };
  Seam<ExtrasLinks>().setMVPCount = [](int) {};
  Result_TheLastSurvivor_Panel* panel = extras.result_TheLastSurvivor_Panel;
  Seam<MatchLinks>().ShowLastSurvivorPanel();
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_EQ(Score().currentStarPoint.value(), 50);
  // The match reset hides it; a rematch that keeps the play count still pays.
  Seam<MatchLinks>().HideLastSurvivorPanel();
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  Seam<MatchLinks>().ShowLastSurvivorPanel();
  // 50 + 50 with playCount still at 1: without the reset by the hide link the second opening would
  // have shown the panel unpaid.
  EXPECT_EQ(Score().currentStarPoint.value(), 100);
}

TEST_F(PauseAndResults, TheVictoryPanelPaysTheTeamRewardAndHandsOn) {
  Seam<ExtrasLinks>().teamReward = [] { return 30; };
  GameCharacter* own = Bare("Ann", GameCharacter::PlayerType::Player, 1);
  own->NickName = "Ann";
  own->CurrentTeam = RoomTypes::Team::Blue;
  rec.own = own;
  Result_TeamBattle_Panel* victory = extras.result_TeamBattle_Panel;
  GamePlayRank* rank = root->gamePlayRank.get();
  // Writes the board's text fields directly, since the choice of the MVP depends on the first name
  // and the top two scores shown there.
  auto rows = [&](const char* first, const char* score0, const char* score1) {
    rank->Names[0]->setText(first);
    rank->Score[0]->setText(score0);
    rank->Score[1]->setText(score1);
  };

  victory->Show();
  // The banner follows the own character's team, here Blue.
  EXPECT_FALSE(victory->Team_Red->activeSelf());
  EXPECT_TRUE(victory->Team_Blue->activeSelf());
  EXPECT_EQ(victory->Text_Star->text(), "+ 30");
  EXPECT_EQ(Score().currentStarPoint.value(), 30);

  // A tie at the top never names the MVP.
  rows("Ann", "12", "12");
  victory->Click_OK();
  EXPECT_FALSE(victory->gameObject()->activeSelf());
  EXPECT_FALSE(extras.result_TheLastSurvivor_Panel->gameObject()->activeSelf());
  // With no MVP panel to follow, OK itself has to force the game over.
  EXPECT_EQ(rec.count("GameOver_Force"), 1);

  // The own player heading the board gets the MVP panel: 30 + 50.
  rows("Ann", "14", "12");
  victory->Show();
  victory->Click_OK();
  EXPECT_TRUE(extras.result_TheLastSurvivor_Panel->gameObject()->activeSelf());
  // The count is still 1 from the tie: this time the game over is left to the OK of the MVP panel,
  // which is now open.
  EXPECT_EQ(rec.count("GameOver_Force"), 1);
  // The victory panel was opened twice but paid its 30 once; a second payment would make 110.
  EXPECT_EQ(Score().currentStarPoint.value(), 80);
}

// Two overlapping uses show that each effect has its own timer. The first starts at 0 s and the
// second at 0.5 s; at 1.1 s the first is back and the second, 0.6 s old, is still out; at 1.6 s
// both are back.
TEST_F(PauseAndResults, EachEffectGoesBackAfterItsOwnSecond) {
  GameEffectManager* fx = root->gameEffectManager.get();
  eng::GameObject *a = fx->Play_fx_Hit(eng::Vector3{1, 0, 2}), *b = nullptr;
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->transform().parent(), &fx->EffectPos->transform());
  EXPECT_EQ(a->transform().position(), eng::Vector3(1, 0, 2));
  Seconds(0.5);
  b = fx->Play_fx_Hit(eng::Vector3{1, 0, 2});
  // The first effect is still in use, so the pool must hand out a different object.
  EXPECT_NE(a, b);
  Seconds(0.6);
  EXPECT_FALSE(WorldPool::IsSpawned(WorldPool::kGamePlayPool, a));
  EXPECT_TRUE(WorldPool::IsSpawned(WorldPool::kGamePlayPool, b));
  Seconds(0.5);
  EXPECT_FALSE(WorldPool::IsSpawned(WorldPool::kGamePlayPool, b));

  // Returned early and handed out again: the new use keeps its whole second.
  eng::GameObject* c = fx->Play_fx_Move(eng::Vector3{});
  Seconds(0.5);
  WorldPool::Despawn(WorldPool::kGamePlayPool, c);
  eng::GameObject* d = fx->Play_fx_Move(eng::Vector3{});
  // The same object has to come back, or the check below would prove nothing. Its first use would
  // have ended at 1.0 s; at 1.1 s the new use is 0.6 s old and must still be out.
  EXPECT_EQ(c, d);
  Seconds(0.6);
  EXPECT_TRUE(WorldPool::IsSpawned(WorldPool::kGamePlayPool, d));
  Seconds(0.5);
  EXPECT_FALSE(WorldPool::IsSpawned(WorldPool::kGamePlayPool, d));
}

}  // namespace
