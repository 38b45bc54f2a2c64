// Sound cues and the two stored switches.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/audio/AudioCues.h"
#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "game/app/GameSettingManager.h"
#include "game/app/GameSoundManager.h"
#include "game/app/LocalStorage.h"

namespace {

// What the cue player was asked, in order: "play X" / "stop X".
std::vector<std::string> CueLog() {
  std::vector<std::string> out;
  for (const auto& e : eng::AudioCues::History())
    out.push_back((e.kind == eng::AudioEvent::Kind::Play ? "play " : "stop ") + e.name);
  return out;
}

// Gives each test its own folder, settings and engine. The cue history is reached through static
// calls, so it is cleared here rather than rebuilt.
class Sound : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/grumble-sound-XXXXXX";
    folder = mkdtemp(tmpl);
    storage = std::make_unique<LocalStorage>(folder, settings);
    GameSoundManager::RegisterAudioContent();
    eng::AudioCues::ClearHistory();
  }
  void TearDown() override {
    // The storage goes before its folder is deleted, so it is never left working on a removed
    // directory.
    storage.reset();
    std::filesystem::remove_all(folder);
  }
  // Each call adds another manager on the same storage. A second one therefore reads what the
  // first one stored, which is how the tests imitate a later start of the game.
  GameSettingManager* NewSettings() {
    return eng::GameObject::Create("GameSettingManager")->AddComponent<GameSettingManager>(*storage);
  }
  GameSoundManager* NewSound(GameSettingManager* s) {
    auto* g = eng::GameObject::Create("GameSoundManager")->AddComponent<GameSoundManager>();
    g->gameSettingManager = s;
    return g;
  }
  // Compares whole log entries, so a cue whose name merely begins with `cue` does not count.
  static bool Played(const std::string& cue) {
    const auto log = CueLog();
    return std::find(log.begin(), log.end(), "play " + cue) != log.end();
  }

  eng::Engine engine;
  eng::Settings settings;
  std::string folder;
  std::unique_ptr<LocalStorage> storage;
};

TEST_F(Sound, FirstStartStoresBothSwitchesOnInBothLayers) {
  GameSettingManager* s = NewSettings();
  EXPECT_TRUE(s->IsSound);
  EXPECT_TRUE(s->IsBGM);
  for (const char* name : {"IsSound", "IsBGM"}) {
    EXPECT_EQ(storage->ReadFileString("LocalData_47.es", name), std::optional<std::string>("1")) << name;
    std::string pref = std::string("LocalData_47") + name;
    EXPECT_EQ(storage->GetPlayerPref_String(pref), std::optional<std::string>("1")) << name;
    // GetPlayerPref_String gives back "1" for this key while the raw preference differs, so the
    // value must be read through the storage.
    EXPECT_NE(storage->prefs().getString(pref), "1");  // enciphered on disk
  }
}

TEST_F(Sound, SwitchesHoldAcrossStartsAndSurviveALostFile) {
  GameSettingManager* s = NewSettings();
  s->Sound_Off();
  s->BGM_Off();
  EXPECT_TRUE(NewSettings()->IsSound == false && NewSettings()->IsBGM == false);
  // Without the save file the switches are read back from the preferences.
  storage->DeleteWholeFile("LocalData_47.es");
  GameSettingManager* again = NewSettings();
  EXPECT_FALSE(again->IsSound);
  EXPECT_FALSE(again->IsBGM);
  again->Sound_On();
  EXPECT_TRUE(NewSettings()->IsSound);
}

TEST_F(Sound, UnknownStoredTextLeavesTheSwitchOnAndUnwritten) {
  storage->WriteFileString("LocalData_47.es", "IsSound", "yes");
  GameSettingManager* s = NewSettings();
  EXPECT_TRUE(s->IsSound);
  EXPECT_EQ(storage->ReadFileString("LocalData_47.es", "IsSound"), std::optional<std::string>("yes"));
  // The unknown text is not repaired: the file keeps "yes" and no preference is created, unlike on
  // a first start, which writes "1" to both.
  EXPECT_FALSE(storage->GetPlayerPref_String("LocalData_47IsSound").has_value());
}

TEST_F(Sound, CuesFollowTheSwitches) {
  GameSettingManager* s = NewSettings();
  GameSoundManager* g = NewSound(s);
  g->PlayClick();
  g->Play_Chest_0_1();
  EXPECT_TRUE(Played("Fx_BUTTON"));
  EXPECT_TRUE(Played("Fx_Chest_0-1"));
  // Sound off: no effect plays, the lobby music still does.
  s->Sound_Off();
  eng::AudioCues::ClearHistory();
  g->PlayClick();
  g->Play_Crash();
  g->Play_FX_Scream_Man();
  g->Fx_Explosion_0();
  g->PlayBGM();
  // Comparing the complete log proves that the four effects before PlayBGM left no entry, not even
  // a stop.
  EXPECT_EQ(CueLog(), std::vector<std::string>{"play BGM_Lobby"});
  // Music off: the music operations stop their loop; stopping all ignores the switches.
  s->BGM_Off();
  eng::AudioCues::ClearHistory();
  g->PlayBGM();
  g->PlayGameBGM();
  EXPECT_EQ(CueLog(), (std::vector<std::string>{"stop BGM_Lobby", "stop BGM_Ingame"}));
  s->BGM_On();
  g->PlayGameBGM();
  // The switch is on again and the loop was just requested, so this call is what must end it.
  g->SoundStopAll();
  EXPECT_FALSE(eng::AudioCues::IsPlaying("BGM_Ingame"));
}

TEST_F(Sound, RandomCuesUseDigitsZeroToTwo) {
  GameSoundManager* g = NewSound(NewSettings());
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    // Clearing in each round makes entry 0 the cue of this round; at(0) throws if none was played.
    eng::AudioCues::ClearHistory();
    g->Fx_Voice_0();
    seen.insert(CueLog().at(0));
  }
  // The set must match exactly, so a fourth digit fails too. If the three are equally likely, 200
  // draws miss one with a chance of about 3 * (2/3)^200, roughly 2e-35.
  EXPECT_EQ(seen, (std::set<std::string>{"play Fx_Voice_0", "play Fx_Voice_1", "play Fx_Voice_2"}));
}

}  // namespace
