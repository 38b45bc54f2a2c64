/*
 * Answers every request in the same order: the link if one is set, else the root objects, else a
 * neutral result such as null, 0, false or no action. Some requests have one more step in between,
 * through the menu links or the menu root. The root objects are looked up again at each call and
 * nothing is cached, so answers follow the roots as they come and go. A link that is set replaces
 * the default completely, even when it returns null or 0.
 */
#include "game/battle/world/BattleExtrasLinks.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/app/GameBalanceManager.h"
#include "game/app/GameLocalDataManager.h"
#include "game/app/GameSoundManager.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/app/ZarqErrorManager.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/character/GameCharacterManager.h"
#include "game/battle/character/GameCharacterMovements.h"
#include "game/battle/world/BattleLinks.h"
#include "game/battle/world/GameClearManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GamePlayRank.h"
#include "game/battle/world/GameScoreManager.h"
#include "game/battle/world/Result_Panel.h"
#include "game/match/GameStartManager.h"
#include "game/match/MatchLinks.h"
#include "game/menu/Main.h"
#include "game/menu/MenuLinks.h"
#include "game/menu/SystemPopups.h"

namespace {
// These helpers return null when a root or the part below it is absent, so callers have to test
// the result before using it.
GamePlay* battle() { return GamePlay::Instance(); }
GameStart* app() { return GameStart::Instance(); }
LocalDataManager* local() { return app() ? app()->localDataManager.get() : nullptr; }
GameStartManager* starter() { return battle() ? battle()->gameStartManager.get() : nullptr; }
}  // namespace

// A set link receives the cue even when there is no sound manager. Without a link or a manager the
// cue is dropped silently. The switch has no default branch, so a new ExtrasSound value needs its
// own case here to be heard.
void ExtrasLinks::PlaySound(ExtrasSound s) const {
  if (playSound) return playSound(s);
  GameSoundManager* sound = app() ? app()->gameSoundManager.get() : nullptr;
  if (!sound) return;
  switch (s) {
    case ExtrasSound::Click: sound->PlayClick(); break;
    case ExtrasSound::Crash: sound->Play_Crash(); break;
    case ExtrasSound::ScreamMan: sound->Play_FX_Scream_Man(); break;
    case ExtrasSound::ScreamGoat: sound->Play_Fx_Scream_Animal_Goat(); break;
    case ExtrasSound::ScreamHorse: sound->Play_Fx_Scream_Animal_Horse(); break;
    case ExtrasSound::ScreamPig: sound->Play_Fx_Scream_Animal_Pig(); break;
  }
}

GameCharacter* ExtrasLinks::OwnCharacter() const {
  if (ownCharacter) return ownCharacter();
  return battle() && battle()->gameCharacterManager ? battle()->gameCharacterManager->gameCharacter.get() : nullptr;
}

// Goes through OwnCharacter(), so setting just the ownCharacter link also decides whose movement
// state is read here. A missing character or movement component counts as not in battle.
bool ExtrasLinks::OwnCharacterInBattle() const {
  if (ownCharacterInBattle) return ownCharacterInBattle();
  GameCharacter* gc = OwnCharacter();
  return gc && gc->gameCharacterMovements &&
         gc->gameCharacterMovements->CurrentState == GameCharacterMovements::State::Battle;
}

void ExtrasLinks::PlaySpark(GameCharacter& gc) const {
  if (playSpark) return playSpark(gc);
  gc.Play_Spark();
}

void ExtrasLinks::CollisionOther(GameCharacter& gc, eng::Vector3 direction) const {
  if (collisionOther) return collisionOther(gc, direction);
  gc.CollisionOther(direction);
}

void ExtrasLinks::Dead(GameCharacter& gc) const {
  if (dead) return dead(gc);
  gc.Dead();
}

// Without a timeline the state change is lost; it is not kept for a timeline that appears later.
void ExtrasLinks::SetMatchState(GameTimelineManager::State s) const {
  if (setMatchState) return setMatchState(s);
  if (battle() && battle()->gameTimelineManager) battle()->gameTimelineManager->SetState(s);
}

// With neither a link nor a match start manager the request leaves a console line and nothing
// else, so a caller cannot tell from the return that no reset took place.
void ExtrasLinks::ResetGame() const {
  if (resetGame) return resetGame();
  if (GameStartManager* s = starter()) return s->ResetGame();
  eng::LogInfo("battle", "ResetGame / no match start manager");
}

void ExtrasLinks::CallGameStart() const {
  if (callGameStart) return callGameStart();
  if (GameStartManager* s = starter()) return s->CallGameStart();
  eng::LogInfo("battle", "CallGameStart / no match start manager");
}

// Ends the match through the battle's clear manager when there is one and falls back to the menu
// links otherwise. The return keeps the two from both running for one request.
void ExtrasLinks::GameOverForce() const {
  if (gameOverForce) return gameOverForce();
  if (battle() && battle()->gameClearManager) return battle()->gameClearManager->GameOver_Force();
  Seam<MenuLinks>().ForceGameOver();
}

void ExtrasLinks::ResultClickMain() const {
  if (resultClickMain) return resultClickMain();
  // The panel belongs to the menu root, not the battle root, so this works without a GamePlay
  // instance.
  if (Main* m = Main::Instance(); m && m->result_Panel) return m->result_Panel->Click_Main();
  eng::LogInfo("battle", "Result_Panel.Click_Main / no result panel");
}

void ExtrasLinks::ShowInterstitialGuarded() const {
  // The try block covers the link as well as the default count, so an exception from either does
  // not reach the caller, whose own flow goes on. The second handler is needed for thrown values
  // not derived from std::exception, which carry no what() text.
  try {
    if (showInterstitial) showInterstitial();
    else Seam<MatchLinks>().CountInterstitial();
  } catch (const std::exception& e) {
    ZarqErrorManager::Report(ZarqErrorManager::ErrorTitle::AdNetworkManager, e.what());
  } catch (...) {
    ZarqErrorManager::Report(ZarqErrorManager::ErrorTitle::AdNetworkManager, "unknown failure");
  }
}

// The start manager's reference wins if it is set; an empty reference there does not end the
// search but leads on to the menu links.
eng::GameObject* ExtrasLinks::GamePlay2D() const {
  if (gamePlay2D) return gamePlay2D();
  if (GameStartManager* s = starter(); s && s->gamePlay_2D) return s->gamePlay_2D.get();
  return Seam<MenuLinks>().GamePlay2D();
}

eng::GameObject* ExtrasLinks::MainUI() const {
  if (mainUI) return mainUI();
  if (GameStartManager* s = starter(); s && s->main_UI) return s->main_UI.get();
  Main* m = Main::Instance();
  return m ? m->Main_UI.get() : nullptr;
}

// Main_Panel is held as a component, unlike the start manager's reference, so its game object has
// to be fetched, after a null test.
eng::GameObject* ExtrasLinks::MainPanel() const {
  if (mainPanel) return mainPanel();
  if (GameStartManager* s = starter(); s && s->main_Panel) return s->main_Panel.get();
  Main* m = Main::Instance();
  return m && m->Main_Panel ? m->Main_Panel->gameObject() : nullptr;
}

eng::GameObject* ExtrasLinks::Joystick() const {
  if (joystick) return joystick();
  return battle() ? battle()->Joystick.get() : nullptr;
}

void ExtrasLinks::SaveLocalData() const {
  if (saveLocalData) return saveLocalData();
  if (app() && app()->gameLocalDataManager) app()->gameLocalDataManager->SaveLocalData();
}

void ExtrasLinks::ResetGameDatas() const {
  if (resetGameDatas) return resetGameDatas();
  if (app() && app()->gameLocalDataManager) app()->gameLocalDataManager->ResetGameDatas();
}

void ExtrasLinks::AddMatchStarPoints(int count) const {
  if (addMatchStarPoints) return addMatchStarPoints(count);
  if (battle() && battle()->gameScoreManager) battle()->gameScoreManager->AddStarPoint(count);
}

// The 0 for a missing balance manager looks the same to the caller as a configured reward of 0.
int ExtrasLinks::TeamReward() const {
  if (teamReward) return teamReward();
  return app() && app()->gameBalanceManager ? app()->gameBalanceManager->Team_Reward : 0;
}

int ExtrasLinks::GetMVPCount() const {
  if (getMVPCount) return getMVPCount();
  return local() ? local()->GetMVPCount() : 0;
}

// Without a local store the count is dropped, and GetMVPCount then goes on answering 0 unless its
// own link is set.
void ExtrasLinks::SetMVPCount(int count) const {
  if (setMVPCount) return setMVPCount(count);
  if (local()) local()->SetMVPCount(count);
}

// Without a store this stays 0 from match to match, so a caller comparing numbers sees no new
// match.
int ExtrasLinks::MatchNumber() const {
  if (matchNumber) return matchNumber();
  return local() ? local()->GetPlayCount() : 0;
}

GamePlayRank* ExtrasLinks::Leaderboard() const {
  if (leaderboard) return leaderboard();
  return battle() ? battle()->gamePlayRank.get() : nullptr;
}
