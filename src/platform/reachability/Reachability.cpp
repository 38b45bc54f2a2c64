/*
 * Runs one check at a time, stepped by Poll: start a GET, wait for it, turn its outcome into a
 * status, then sit out the pause. A recognised force value stops Poll from doing any of this.
 */
#include "platform/reachability/Reachability.h"

#include <cctype>

#include "engine/core/Settings.h"
#include "platform/http/HttpClient.h"

namespace plat {

const char* toString(ReachabilityStatus s) {
  switch (s) {
    case ReachabilityStatus::Offline: return "Offline";
    case ReachabilityStatus::PendingVerification: return "PendingVerification";
    case ReachabilityStatus::Error: return "Error";
    case ReachabilityStatus::Mismatch: return "Mismatch";
    case ReachabilityStatus::NetVerified: return "NetVerified";
  }
  return "?";
}

HostReachability::Options HostReachability::OptionsFromSettings(const eng::Settings& settings) {
  Options o;
  o.url = backendBaseUrl(settings);
  o.force = settings.get("reachability.force");
  return o;
}

HostReachability::HostReachability(HttpClient& http, Options options) : http_(http), options_(std::move(options)) {
  // Matching ignores case, so "ONLINE" forces NetVerified. Any other non-empty value is kept in
  // ignoredForce_ and the force is emptied, so normal checks run.
  std::string f;
  for (char c : options_.force) f += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (f == "online") status_ = ReachabilityStatus::NetVerified;
  else if (f == "offline") status_ = ReachabilityStatus::Offline;
  else if (!f.empty()) ignoredForce_ = options_.force;
  options_.force = (f == "online" || f == "offline") ? f : std::string();
}

// A check still running is left to the client, which ends it at its time-out.
HostReachability::~HostReachability() = default;

void HostReachability::Set(ReachabilityStatus s) {
  if (s == status_) return;
  // Stored before the event, so a listener that calls status() sees the new value.
  status_ = s;
  StatusChanged.Invoke(s);
}

void HostReachability::Poll(double now) {
  if (!options_.force.empty()) return;
  if (call_) {
    if (!call_->isDone()) return;
    HttpState state = call_->state();
    call_.reset();
    // Set before the status event, so a Recheck() made by a listener is not overwritten. A check
    // ending at 12 with a 30 second pause allows the next from 42.
    nextCheckAt_ = now + options_.recheckSeconds;
    if (state == HttpState::Done) Set(ReachabilityStatus::NetVerified);
    else if (state == HttpState::Failed) Set(ReachabilityStatus::Offline);
    else Set(ReachabilityStatus::Error);
    return;
  }
  // A negative time means no pause, which holds at the start and after Recheck().
  if (nextCheckAt_ >= 0 && now < nextCheckAt_) return;
  call_ = http_.get(options_.url, options_.timeoutSeconds);
}

}  // namespace plat
