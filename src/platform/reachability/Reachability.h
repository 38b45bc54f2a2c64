#pragma once
// Internet reachability as the game asks it: a verifier with a current status and a
// status-changed event. The stand-in checks the backend host: it sends one HTTP GET to the
// backend's base address with a short time-out, without blocking (the HTTP client is polled from
// the frame loop), and counts any HTTP reply as verified. It checks at the first poll and again
// every `recheckSeconds`. The setting "reachability.force" ("online" or "offline") fixes the
// status instead, without any request.
#include <memory>
#include <string>

#include "engine/ui/Event.h"

namespace eng {
class Settings;
}

namespace plat {

class HttpClient;
class HttpCall;

enum class ReachabilityStatus {
  Offline,              // no network, or the host could not be reached at all
  PendingVerification,  // a check is running and none has finished yet
  Error,                // the check failed (time-out, cancelled)
  Mismatch,             // a reply arrived but not the expected one
  NetVerified,          // the host answered
};
const char* toString(ReachabilityStatus s);

class ReachabilityVerifier {
 public:
  virtual ~ReachabilityVerifier() = default;
  virtual ReachabilityStatus status() const = 0;
  // Advances checks; `now` in seconds on any steady clock (the frame loop's unscaled time).
  virtual void Poll(double now) {}
  eng::Event<ReachabilityStatus> StatusChanged;
};

class HostReachability : public ReachabilityVerifier {
 public:
  struct Options {
    std::string url;             // the address checked
    double timeoutSeconds = 5;   // of one check
    double recheckSeconds = 30;  // between the end of one check and the next
    std::string force;           // "online", "offline" or empty
  };
  // The backend's base address from "backend.scheme", "backend.host", "backend.port" and
  // "backend.path"; the force from "reachability.force".
  static Options OptionsFromSettings(const eng::Settings& settings);

  HostReachability(HttpClient& http, Options options);
  ~HostReachability() override;

  ReachabilityStatus status() const override { return status_; }
  void Poll(double now) override;
  // Starts a check at the next poll (unless forced or one is running).
  void Recheck() { nextCheckAt_ = -1; }
  const Options& options() const { return options_; }
  // The last force value that was not understood (empty when none): it is ignored.
  const std::string& IgnoredForce() const { return ignoredForce_; }

 private:
  void Set(ReachabilityStatus s);

  HttpClient& http_;
  Options options_;
  ReachabilityStatus status_ = ReachabilityStatus::PendingVerification;
  std::shared_ptr<HttpCall> call_;
  double nextCheckAt_ = -1;
  std::string ignoredForce_;
};

}  // namespace plat
