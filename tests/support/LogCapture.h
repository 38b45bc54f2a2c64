#pragma once
// Collects the game logger's lines while it lives (instead of the sink before it) and puts the
// earlier sink and threshold back after. Safe when servers of the test log from their threads.
#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

class LogCapture {
 public:
  struct Line {
    eng::LogLevel level;
    std::string tag;
    std::string text;
  };

  LogCapture() : threshold_(eng::LogThreshold()) {
    previous_ = eng::SetLogSink([this](eng::LogLevel level, std::string_view tag, std::string_view text) {
      std::lock_guard<std::mutex> lock(mutex_);
      lines_.push_back({level, std::string(tag), std::string(text)});
    });
  }
  ~LogCapture() {
    eng::SetLogSink(std::move(previous_));
    eng::SetLogThreshold(threshold_);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Line> Lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }
  // Whether a line with this tag and level has a text starting with `prefix`.
  bool Has(std::string_view tag, eng::LogLevel level, std::string_view prefix) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) {
      return l.tag == tag && l.level == level && std::string_view(l.text).substr(0, prefix.size()) == prefix;
    });
  }
  // The lines of one tag, texts only.
  std::vector<std::string> Texts(std::string_view tag) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    for (const auto& l : lines_)
      if (l.tag == tag) out.push_back(l.text);
    return out;
  }
  size_t CountBelow(eng::LogLevel level) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<size_t>(
        std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.level < level; }));
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
  eng::LogSink previous_;
  eng::LogLevel threshold_;
};
