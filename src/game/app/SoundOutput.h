#pragma once
// Where the sound manager's cues go, and the digit of its random cues.
#include <string>
#include <vector>

class SoundOutput {
 public:
  static void Play(const std::string& cue);
  static void Stop(const std::string& cue);
  // A digit 0, 1 or 2, uniformly.
  static int RandomDigit();
  // What was played and stopped, in order ("play X" / "stop X"), and the loops now playing.
  static const std::vector<std::string>& Log();
  static bool IsPlaying(const std::string& cue);
  static void ClearLog();
};
