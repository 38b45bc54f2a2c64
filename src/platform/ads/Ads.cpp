/*
 * Plays scripted ads and reports them through callbacks and the event log. The LocalAds
 * constructor turns a setting into a list of outcomes; loads, shows and the second video service
 * then draw on that list and on a queue through PeekOutcome and TakeOutcome, so the order of calls
 * decides which ad gets which outcome. Each LocalAd holds a reference to its LocalAds, which must
 * outlive it.
 */
#include "platform/ads/Ads.h"

#include <sstream>
#include <stdexcept>

#include "engine/core/Settings.h"
#include "platform/analytics/EventLog.h"

namespace plat {

// The match is exact and case-sensitive, so "Watched" gives nothing; callers trim spaces first.
std::optional<AdOutcome> ParseAdOutcome(const std::string& text) {
  if (text == "watched") return AdOutcome::Watched;
  if (text == "skipped") return AdOutcome::Skipped;
  if (text == "failed") return AdOutcome::Failed;
  if (text == "nofill" || text == "no fill" || text == "no_fill") return AdOutcome::NoFill;
  return std::nullopt;
}

const char* toString(AdOutcome o) {
  switch (o) {
    case AdOutcome::Watched: return "watched";
    case AdOutcome::Skipped: return "skipped";
    case AdOutcome::Failed: return "failed";
    case AdOutcome::NoFill: return "nofill";
  }
  return "?";
}

namespace {

const char* FormatName(AdFormat f) { return f == AdFormat::Interstitial ? "interstitial" : "rewarded"; }

class LocalAd : public Ad {
 public:
  LocalAd(LocalAds& net, AdFormat format) : net_(net), format_(format) {}

  void Load(const std::string& unitId) override {
    unit_ = unitId;
    loaded_ = false;
    // Only a no fill is consumed here; other outcomes stay for Show. With "nofill,skipped" the
    // first load fails and takes "nofill", the second load succeeds, and its Show takes "skipped".
    auto next = net_.PeekOutcome();
    if (next && *next == AdOutcome::NoFill) {
      net_.TakeOutcome();
      net_.log().Append("ad_load", {{"format", FormatName(format_)}, {"unit", unit_}, {"result", "nofill"}});
      if (events.failedToLoad) events.failedToLoad("No fill");
      return;
    }
    loaded_ = true;
    net_.log().Append("ad_load", {{"format", FormatName(format_)}, {"unit", unit_}, {"result", "loaded"}});
    if (events.loaded) events.loaded();
  }

  bool IsLoaded() const override { return loaded_; }

  void Show() override {
    if (!loaded_) return;
    // Cleared before the handlers run, so a Load made inside one of them stays in effect. Each
    // load allows one showing.
    loaded_ = false;
    AdOutcome outcome = net_.TakeOutcome();
    // A no fill queued after the load has nothing to show: the ad closes at once.
    if (outcome == AdOutcome::NoFill) outcome = AdOutcome::Failed;
    net_.CountShown(format_);
    net_.log().Append("ad_show", {{"format", FormatName(format_)}, {"unit", unit_}, {"outcome", toString(outcome)}});
    // Copies: a handler may load the next ad, which must not pull the handlers from under us.
    AdEvents e = events;
    if (e.opening) e.opening();
    if (outcome != AdOutcome::Failed && e.started) e.started();
    if (outcome == AdOutcome::Watched && format_ == AdFormat::RewardedVideo && e.rewarded) e.rewarded(1, "coins");
    if (e.closed) e.closed();
  }

 private:
  LocalAds& net_;
  AdFormat format_;
  std::string unit_;
  bool loaded_ = false;
};

}  // namespace

// The rewarded ad receives *this while the object is still being built, which works because its
// constructor only stores the reference.
LocalAds::LocalAds(EventLog& log) : log_(log), rewarded_(std::make_unique<LocalAd>(*this, AdFormat::RewardedVideo)) {
  std::stringstream in(eng::Settings::instance().get("ads.outcomes"));
  std::string item;
  while (std::getline(in, item, ',')) {
    while (!item.empty() && item.front() == ' ') item.erase(item.begin());
    while (!item.empty() && item.back() == ' ') item.pop_back();
    // Blank items are dropped: "watched, ,skipped" gives two outcomes and an empty setting gives
    // none.
    if (item.empty()) continue;
    auto o = ParseAdOutcome(item);
    if (!o) throw std::invalid_argument("ads.outcomes: unknown outcome \"" + item + "\"");
    outcomesSetting_.push_back(*o);
  }
}

std::unique_ptr<Ad> LocalAds::NewInterstitial() { return std::make_unique<LocalAd>(*this, AdFormat::Interstitial); }

std::optional<AdOutcome> LocalAds::PeekOutcome() const {
  if (!queued_.empty()) return queued_.front();
  if (outcomesUsed_ < outcomesSetting_.size()) return outcomesSetting_[outcomesUsed_];
  return std::nullopt;
}

// With Failed queued and the setting "skipped", successive calls return Failed, Skipped, then
// Watched from there on; the list does not start over.
AdOutcome LocalAds::TakeOutcome() {
  if (!queued_.empty()) {
    auto o = queued_.front();
    queued_.pop_front();
    return o;
  }
  if (outcomesUsed_ < outcomesSetting_.size()) return outcomesSetting_[outcomesUsed_++];
  return AdOutcome::Watched;
}

bool LocalAds::IsVideoReady(const std::string& placement) {
  // Peeking leaves the outcome in place, so asking repeatedly does not use up the script.
  auto next = PeekOutcome();
  return !placement.empty() && !(next && *next == AdOutcome::NoFill);
}

void LocalAds::ShowVideo(const std::string& placement, std::function<void(VideoResult)> done) {
  AdOutcome outcome = TakeOutcome();
  // The same counter that CountShown raises for rewarded videos, so Shown adds both kinds
  // together.
  ++shownVideos_;
  log_.Append("ad_show", {{"format", "video"}, {"unit", placement}, {"outcome", toString(outcome)}});
  // A no fill reaches the last branch and is reported as Failed, while the log line keeps
  // "nofill".
  VideoResult r = outcome == AdOutcome::Watched   ? VideoResult::Finished
                  : outcome == AdOutcome::Skipped ? VideoResult::Skipped
                                                  : VideoResult::Failed;
  if (done) done(r);
}

}  // namespace plat
