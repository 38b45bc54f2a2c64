/*
 * Records cues in a process-wide log and a set of playing names; no sound is produced here. Play
 * and Stop update both, and ClearLog empties both together.
 */
#include "game/app/SoundOutput.h"

#include <algorithm>
#include <set>

#include "engine/random/Random.h"

namespace {
std::vector<std::string> g_log;
std::set<std::string> g_playing;
}  // namespace

void SoundOutput::Play(const std::string& cue) {
  g_log.push_back("play " + cue);
  // A set holds each name once, so one Stop ends a cue played twice.
  g_playing.insert(cue);
}
void SoundOutput::Stop(const std::string& cue) {
  g_log.push_back("stop " + cue);
  g_playing.erase(cue);
}
int SoundOutput::RandomDigit() {
  return eng::Random::Range(0, 3);
}
const std::vector<std::string>& SoundOutput::Log() { return g_log; }
bool SoundOutput::IsPlaying(const std::string& cue) { return g_playing.count(cue) > 0; }
void SoundOutput::ClearLog() {
  g_log.clear();
  g_playing.clear();
}
