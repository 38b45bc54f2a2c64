/*
 * Keeps a list of voices that count as sounding and a history of plays and stops. Play looks the
 * name up in the item map and may add a voice, Stop and StopAll remove voices, and Playing first
 * drops the one-shots whose time has run out, so the list is trimmed when it is read and not by a
 * frame callback. End times are in the engine's unscaled time, so slowing or pausing the game does
 * not prolong a sound.
 */
#include "engine/audio/AudioCues.h"

#include <algorithm>
#include <map>

#include "engine/core/Engine.h"
#include "engine/resources/EngineLocal.h"

namespace eng {

namespace {
// Built on first use and held outside the player, so items can be registered before an engine
// exists.
std::map<std::string, AudioItem>& items() {
  static std::map<std::string, AudioItem> m;
  return m;
}
}  // namespace

AudioCues& AudioCues::current() { return EngineLocal<AudioCues>::get(); }

void AudioCues::RegisterItem(const std::string& name, AudioItem item) { items()[name] = item; }
void AudioCues::ClearItems() { items().clear(); }
bool AudioCues::HasItem(const std::string& name) { return items().count(name) > 0; }

// A name that is not registered gets a default item, with neither loop nor length: it adds no
// voice and is only logged, with known false.
void AudioCues::Play(const std::string& name) {
  AudioCues& a = current();
  auto it = items().find(name);
  bool known = it != items().end();
  AudioItem item = known ? it->second : AudioItem{};
  double now = Time::unscaledTime();
  if (item.loop) {
    // A loop that already plays goes on.
    bool playing = std::any_of(a.voices_.begin(), a.voices_.end(), [&](const Voice& v) { return v.name == name; });
    if (!playing) a.voices_.push_back({name, true, 0});
  } else if (item.length > 0) {
    // Each play of a one-shot adds a voice of its own: a length of 1.5 played at 10.0 ends at
    // 11.5, and Playing leaves it out from 11.5 on.
    a.voices_.push_back({name, false, now + item.length});
  }
  a.history_.push_back({AudioEvent::Kind::Play, name, Time::frameCount(), known});
}

void AudioCues::Stop(const std::string& name) {
  AudioCues& a = current();
  a.voices_.erase(std::remove_if(a.voices_.begin(), a.voices_.end(), [&](const Voice& v) { return v.name == name; }),
                  a.voices_.end());
  a.history_.push_back({AudioEvent::Kind::Stop, name, Time::frameCount(), HasItem(name)});
}

void AudioCues::StopAll() {
  AudioCues& a = current();
  // Playing names an item once however many voices it has, so two overlapping plays of one item
  // log a single stop.
  for (auto& name : Playing()) a.history_.push_back({AudioEvent::Kind::Stop, name, Time::frameCount(), HasItem(name)});
  a.voices_.clear();
}

bool AudioCues::IsPlaying(const std::string& name) {
  auto p = Playing();
  return std::find(p.begin(), p.end(), name) != p.end();
}

std::vector<std::string> AudioCues::Playing() {
  AudioCues& a = current();
  double now = Time::unscaledTime();
  a.voices_.erase(
      std::remove_if(a.voices_.begin(), a.voices_.end(), [&](const Voice& v) { return !v.loop && v.endsAt <= now; }),
      a.voices_.end());
  std::vector<std::string> out;
  for (auto& v : a.voices_)
    if (std::find(out.begin(), out.end(), v.name) == out.end()) out.push_back(v.name);
  return out;
}

const std::vector<AudioEvent>& AudioCues::History() { return current().history_; }
void AudioCues::ClearHistory() { current().history_.clear(); }

std::vector<std::string> AudioCues::Played() {
  std::vector<std::string> out;
  for (auto& e : History())
    if (e.kind == AudioEvent::Kind::Play) out.push_back(e.name);
  return out;
}

int AudioCues::PlayCount(const std::string& name) {
  int n = 0;
  for (auto& e : History())
    if (e.kind == AudioEvent::Kind::Play && e.name == name) ++n;
  return n;
}

std::string AudioCues::LastPlayed() {
  auto& h = History();
  for (auto it = h.rbegin(); it != h.rend(); ++it)
    if (it->kind == AudioEvent::Kind::Play) return it->name;
  return {};
}

}  // namespace eng
