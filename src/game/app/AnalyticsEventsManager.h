#pragma once
// Named analytics events for the whole game (`GameStart.analyticsEventsManager`). At start it logs
// the service's login event and sets the user property "Country" to the name of the device's
// language. Events are logged only on the phone platforms (ours counts as Android); the user
// property is set on every platform. A failure of the service is reported under the error title
// AnalyticsEventsManager and play goes on.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "platform/analytics/Analytics.h"

class AnalyticsEventsManager : public eng::Component {
 public:
  explicit AnalyticsEventsManager(plat::AnalyticsService& service) : service_(service) {}

  // The platform the events are for; the device's when empty ("Android" and "IPhonePlayer" log).
  std::string platformName;

  void Start() override;
  void LogEvent(const std::string& eventName);
  void LogEvent(const std::string& eventName, const std::vector<plat::AnalyticsParameter>& parameters);
  void LogEvent_UI(const std::string& parameterItemCategory, const std::string& parameterItemName);
  void LogEvent_GamePlay_Score(int score);

  bool Logs() const;

 private:
  template <class F>
  void Guard(F&& call);

  plat::AnalyticsService& service_;
};
