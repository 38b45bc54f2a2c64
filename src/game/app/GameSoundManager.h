#pragma once
// One operation per sound event of the game. Each effect plays its named cue through the audio-cue
// player when sound is switched on; the music operations start or stop a named loop by the music
// switch. The cue names are the contract with the audio content.
#include <string>

#include "engine/core/Component.h"

class GameSettingManager;

class GameSoundManager : public eng::Component {
 public:
  // The switches; the root's GameSettingManager when not set. Both on without one.
  eng::Ref<GameSettingManager> gameSettingManager;

  // The audio items behind the cue names (two music loops, one-shot effects).
  static void RegisterAudioContent();

  void PlayClick();
  void Play_Wind();
  void Play_Crash();
  void Play_Heal();
  void Play_Jewelry();
  void Play_Star();
  void Play_Chest_0_1();
  void Play_Chest_2();
  void Play_Chest_Get();
  void Play_FX_Scream_Man();
  void Fx_Voice_0();
  void Play_Fx_Scream_Animal_Horse();
  void Play_Fx_Scream_Animal_Pig();
  void Play_Fx_Scream_Animal_Goat();
  void Play_Fx_BuildingCrash();
  void Fx_Explosion_0();

  void PlayBGM();
  void PlayGameBGM();
  void SoundStopAll();

 private:
  GameSettingManager* Settings() const;
  bool SoundOn() const;
  bool MusicOn() const;
  void Effect(const std::string& cue);
  void Music(const std::string& cue);
};
