/*
 * Plays, stops and counts sounds by name through the static AudioCues calls, with an Engine alive
 * whose frames run one-shots out.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioCues.h"
#include "engine/core/Engine.h"

using namespace eng;

TEST(AudioCues, RecordsPlaysAndStopsAndKnowsWhatIsStillPlaying) {
  Engine e;
  AudioCues::RegisterItem("BGM_Lobby", {true});
  AudioCues::RegisterItem("Fx_Wind", {false, 1.0f});
  AudioCues::Play("BGM_Lobby");
  AudioCues::Play("BGM_Lobby");  // a playing loop goes on, once
  AudioCues::Play("Fx_BUTTON");  // not a known item: recorded all the same
  AudioCues::Play("Fx_Wind");
  // Played has one entry per call, the repeated loop included; Playing below names that loop once
  // and leaves out the unregistered Fx_BUTTON.
  EXPECT_EQ(AudioCues::Played(), (std::vector<std::string>{"BGM_Lobby", "BGM_Lobby", "Fx_BUTTON", "Fx_Wind"}));
  EXPECT_FALSE(AudioCues::History()[2].known);
  EXPECT_EQ(AudioCues::Playing(), (std::vector<std::string>{"BGM_Lobby", "Fx_Wind"}));
  e.RunFrames(70);  // past the one-shot's second
  EXPECT_EQ(AudioCues::Playing(), (std::vector<std::string>{"BGM_Lobby"}));
  AudioCues::StopAll();
  EXPECT_FALSE(AudioCues::IsPlaying("BGM_Lobby"));
  EXPECT_EQ(AudioCues::History().back().kind, AudioEvent::Kind::Stop);
  EXPECT_EQ(AudioCues::LastPlayed(), "Fx_Wind");
  EXPECT_EQ(AudioCues::PlayCount("BGM_Lobby"), 2);
  AudioCues::ClearItems();
}

// The first engine is destroyed before the second is made, so a play recorded under it must not
// carry over.
TEST(AudioCues, EachEngineStartsSilent) {
  {
    Engine e;
    AudioCues::Play("Fx_Star");
  }
  Engine e;
  EXPECT_TRUE(AudioCues::History().empty());
}
