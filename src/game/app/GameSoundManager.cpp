#include "game/app/GameSoundManager.h"

#include <random>

#include "game/app/GameSettingManager.h"
#include "game/app/GameStart.h"
#include "game/app/SoundOutput.h"

namespace {
bool soundOn() {
  GameStart* root = GameStart::Instance();
  return !root || !root->gameSettingManager || root->gameSettingManager->IsSound;
}
bool musicOn() {
  GameStart* root = GameStart::Instance();
  return !root || !root->gameSettingManager || root->gameSettingManager->IsBGM;
}
std::string randomDigit() { return std::to_string(SoundOutput::RandomDigit()); }
}  // namespace

void GameSoundManager::Effect(const std::string& cue) {
  if (soundOn()) SoundOutput::Play(cue);
}

void GameSoundManager::Music(const std::string& cue) {
  if (musicOn()) SoundOutput::Play(cue);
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
  if (soundOn()) SoundOutput::Play("Fx_Scream_Man_" + randomDigit());
}
void GameSoundManager::Fx_Voice_0() {
  if (soundOn()) SoundOutput::Play("Fx_Voice_" + randomDigit());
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
