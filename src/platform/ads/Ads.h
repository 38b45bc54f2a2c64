#pragma once
// The advertising networks as the game uses them.
//
// The main network shows interstitials and rewarded videos: load for a unit id, ask whether it is
// loaded, show, and hear its events on the main thread (loaded, failed to load, opening, started,
// closed, rewarded with an amount and a type, leaving the application). The second video service
// has one placement ("rewardedVideo"): is it ready, show it, and hear how the showing finished.
//
// The stand-in (LocalAds) fills every request at once and plays each ad as the next outcome says:
// first those queued by a script or test, then the comma list of the setting "ads.outcomes", then
// watched:
//   watched  opening, started, rewarded (rewarded videos), closed;
//   skipped  opening, started, closed: no reward;
//   failed   opening and closed at once: no reward;
//   nofill   the load fails ("No fill"); taken by the load, so the ad is never shown.
// Every load, show and outcome is written to the event log.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat {

class EventLog;

enum class AdOutcome { Watched, Skipped, Failed, NoFill };
// "watched", "skipped", "failed", "nofill" (also "no fill"); nothing for another text.
std::optional<AdOutcome> ParseAdOutcome(const std::string& text);
const char* toString(AdOutcome o);

struct AdEvents {
  std::function<void()> loaded;
  std::function<void(const std::string& message)> failedToLoad;
  std::function<void()> opening;
  std::function<void()> started;
  std::function<void()> closed;
  std::function<void(double amount, const std::string& type)> rewarded;
  std::function<void()> leftApplication;
};

enum class AdFormat { Interstitial, RewardedVideo };

// One ad object of the network: an interstitial made per load, or the network's one rewarded video.
class Ad {
 public:
  virtual ~Ad() = default;
  virtual void Load(const std::string& unitId) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  AdEvents events;
};

// How a showing of the second service ended.
enum class VideoResult { Finished, Skipped, Failed };

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  virtual std::unique_ptr<Ad> NewInterstitial() = 0;
  // The network's rewarded-video object (one for the run).
  virtual Ad& RewardedVideo() = 0;

  // The second video service.
  virtual bool IsVideoReady(const std::string& placement) = 0;
  virtual void ShowVideo(const std::string& placement, std::function<void(VideoResult)> done) = 0;
};

class LocalAds : public AdNetwork {
 public:
  explicit LocalAds(EventLog& log);

  std::unique_ptr<Ad> NewInterstitial() override;
  Ad& RewardedVideo() override { return *rewarded_; }
  bool IsVideoReady(const std::string& placement) override;
  void ShowVideo(const std::string& placement, std::function<void(VideoResult)> done) override;

  void QueueOutcome(AdOutcome o) { queued_.push_back(o); }
  // Counts of shown ads by format (tests).
  int Shown(AdFormat f) const { return f == AdFormat::Interstitial ? shownInterstitials_ : shownVideos_; }

  // The outcome of the next ad, taken; a load takes it only when it is a no fill.
  std::optional<AdOutcome> PeekOutcome() const;
  AdOutcome TakeOutcome();
  EventLog& log() { return log_; }
  void CountShown(AdFormat f) { (f == AdFormat::Interstitial ? shownInterstitials_ : shownVideos_)++; }

 private:
  EventLog& log_;
  std::vector<AdOutcome> outcomesSetting_;
  size_t outcomesUsed_ = 0;
  std::deque<AdOutcome> queued_;
  std::unique_ptr<Ad> rewarded_;
  int shownInterstitials_ = 0;
  int shownVideos_ = 0;
};

}  // namespace plat
