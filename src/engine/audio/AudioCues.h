#pragma once
// The audio-cue player: plays and stops audio items by name. The build has no sound device, so
// it records what was played and stopped; looping items (music) count as playing until
// stopped, one-shot items for their length.
//
//   AudioCues::RegisterItem("BGM_Lobby", {true});
//   AudioCues::Play("Fx_BUTTON");
#include <string>
#include <vector>

namespace eng {

class Engine;

struct AudioItem {
  bool loop = false;
  float length = 0;  // seconds a one-shot item plays
  float volume = 1;
};

struct AudioEvent {
  enum class Kind { Play, Stop };
  Kind kind;
  std::string name;
  long long frame = 0;
  bool known = false;  // the name is a registered item
};

class AudioCues {
 public:
  explicit AudioCues(Engine&) {}

  // The audio content: items by name (process-wide, like the shipped clips).
  static void RegisterItem(const std::string& name, AudioItem item);
  static void ClearItems();
  static bool HasItem(const std::string& name);

  static void Play(const std::string& name);
  static void Stop(const std::string& name);
  static void StopAll();
  static bool IsPlaying(const std::string& name);
  static std::vector<std::string> Playing();

  static const std::vector<AudioEvent>& History();
  static void ClearHistory();
  // Names played, in order.
  static std::vector<std::string> Played();
  static int PlayCount(const std::string& name);
  static std::string LastPlayed();

 private:
  static AudioCues& current();
  struct Voice {
    std::string name;
    bool loop;
    double endsAt;
  };
  std::vector<Voice> voices_;
  std::vector<AudioEvent> history_;
};

}  // namespace eng
