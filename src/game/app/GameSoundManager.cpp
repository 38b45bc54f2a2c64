#include "game/app/GameSoundManager.h"

#include "game/app/GameSettingManager.h"
#include "game/app/GameStart.h"
#include "game/app/SoundOutput.h"

GameSettingManager* GameSoundManager::Settings() const {
  if (gameSettingManager) return gameSettingManager.get();
  GameStart* root = GameStart::Instance();
  return root ? root->gameSettingManager.get() : nullptr;
}
bool GameSoundManager::SoundOn() const {
  GameSettingManager* s = Settings();
  return !s || s->IsSound;
}
bool GameSoundManager::MusicOn() const {
  GameSettingManager* s = Settings();
  return !s || s->IsBGM;
}

void GameSoundManager::Effect(const std::string& cue) {
  if (SoundOn()) SoundOutput::Play(cue);
}

void GameSoundManager::Music(const std::string& cue) {
  if (MusicOn()) SoundOutput::Play(cue);
  else SoundOutput::Stop(cue);
}

void GameSoundManager::PlayClick() { Effect("Fx_BUTTON"); }
void GameSoundManager::Play_Wind() { Effect("Fx_Wind"); }
void GameSoundManager::Play_Crash() { Effect("Fx_Crash"); }
void GameSoundManager::Play_Heal() { Effect("Fx_Heal"); }
void GameSoundManager::Play_Jewelry() { Effect("Fx_Jewelry"); }
void GameSoundManager::Play_Star() { Effect("Fx_Star"); }
void GameSoundManager::Play_Chest_0_1() { Effect("Fx_Chest_0-1"); }
void GameSoundManager::Play_Chest_2() { Effect("Fx_Chest_2"); }
void GameSoundManager::Play_Chest_Get() { Effect("Fx_Chest_Get"); }
void GameSoundManager::Play_FX_Scream_Man() {
  if (SoundOn()) SoundOutput::Play("Fx_Scream_Man_" + std::to_string(SoundOutput::RandomDigit()));
}
void GameSoundManager::Fx_Voice_0() {
  if (SoundOn()) SoundOutput::Play("Fx_Voice_" + std::to_string(SoundOutput::RandomDigit()));
}
void GameSoundManager::Play_Fx_Scream_Animal_Horse() { Effect("Fx_Scream_Animal_Horse"); }
void GameSoundManager::Play_Fx_Scream_Animal_Pig() { Effect("Fx_Scream_Animal_Pig"); }
void GameSoundManager::Play_Fx_Scream_Animal_Goat() { Effect("Fx_Scream_Animal_Goat"); }
void GameSoundManager::Play_Fx_BuildingCrash() { Effect("Fx_BuildingCrash"); }
void GameSoundManager::Fx_Explosion_0() { Effect("Fx_Explosion_0"); }

void GameSoundManager::PlayBGM() { Music("BGM_Lobby"); }
void GameSoundManager::PlayGameBGM() { Music("BGM_Ingame"); }
void GameSoundManager::SoundStopAll() {
  SoundOutput::Stop("BGM_Lobby");
  SoundOutput::Stop("BGM_Ingame");
}
