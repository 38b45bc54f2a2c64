/*
 * Turns game events into named audio cues and plays them only when the matching switch is on.
 * One-shot effects follow the effects switch and loops the music switch, and the switches are read
 * at each call, so a change counts from the next call without any notification. A loop that is
 * already running is not touched by the switch itself; it ends when its music operation is called
 * again with music off, or through SoundStopAll.
 */
#include "game/app/GameSoundManager.h"

#include "engine/audio/AudioCues.h"
#include "engine/random/Random.h"

#include "game/app/GameSettingManager.h"
#include "game/app/GameStart.h"

// A directly assigned settings manager wins over the root's. The result is null while neither
// exists, for example before the root is bound, and callers must allow for that.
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
  if (SoundOn()) eng::AudioCues::Play(cue);
}

// With music off the cue is stopped rather than just skipped, so calling PlayBGM after the switch
// went off silences a lobby loop that is still running.
void GameSoundManager::Music(const std::string& cue) {
  if (MusicOn()) eng::AudioCues::Play(cue);
  else eng::AudioCues::Stop(cue);
}

void GameSoundManager::RegisterAudioContent() {
  // The man-scream and voice operations build their cue names from a number, so the entries ending
  // in 0, 1 and 2 must stay complete and keep this spelling.
  static const char* const effects[] = {"Fx_BUTTON",
                                        "Fx_Wind",
                                        "Fx_Crash",
                                        "Fx_Heal",
                                        "Fx_Jewelry",
                                        "Fx_Star",
                                        "Fx_Chest_0-1",
                                        "Fx_Chest_2",
                                        "Fx_Chest_Get",
                                        "Fx_Scream_Man_0",
                                        "Fx_Scream_Man_1",
                                        "Fx_Scream_Man_2",
                                        "Fx_Voice_0",
                                        "Fx_Voice_1",
                                        "Fx_Voice_2",
                                        "Fx_Scream_Animal_Horse",
                                        "Fx_Scream_Animal_Pig",
                                        "Fx_Scream_Animal_Goat",
                                        "Fx_BuildingCrash",
                                        "Fx_Explosion_0"};
  for (const char* name : effects) eng::AudioCues::RegisterItem(name, {false, 1.0f, 1.0f});
  eng::AudioCues::RegisterItem("BGM_Lobby", {true, 0.0f, 0.6f});
  eng::AudioCues::RegisterItem("BGM_Ingame", {true, 0.0f, 0.6f});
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
  // The upper bound has to be exclusive: the name may end in 0, 1 or 2, and no cue ending in 3 is
  // registered.
  if (SoundOn()) eng::AudioCues::Play("Fx_Scream_Man_" + std::to_string(eng::Random::Range(0, 3)));
}
// Despite its name, this picks one of the three voice cues at random, not just the one ending in
// 0.
void GameSoundManager::Fx_Voice_0() {
  if (SoundOn()) eng::AudioCues::Play("Fx_Voice_" + std::to_string(eng::Random::Range(0, 3)));
}
void GameSoundManager::Play_Fx_Scream_Animal_Horse() { Effect("Fx_Scream_Animal_Horse"); }
void GameSoundManager::Play_Fx_Scream_Animal_Pig() { Effect("Fx_Scream_Animal_Pig"); }
void GameSoundManager::Play_Fx_Scream_Animal_Goat() { Effect("Fx_Scream_Animal_Goat"); }
void GameSoundManager::Play_Fx_BuildingCrash() { Effect("Fx_BuildingCrash"); }
void GameSoundManager::Fx_Explosion_0() { Effect("Fx_Explosion_0"); }

void GameSoundManager::PlayBGM() { Music("BGM_Lobby"); }
void GameSoundManager::PlayGameBGM() { Music("BGM_Ingame"); }
// Ignores the music switch and stops both loops; effects that have already started are not stopped
// here.
void GameSoundManager::SoundStopAll() {
  eng::AudioCues::Stop("BGM_Lobby");
  eng::AudioCues::Stop("BGM_Ingame");
}
