/*
 * Passes named events to an analytics service, keeping the platform test and the handling of
 * failures in one place. The LogEvent overloads ask Logs() first and then call the service through
 * Guard, while the UI and score helpers only build parameters and hand them to LogEvent.
 */
#include "game/app/AnalyticsEventsManager.h"

#include "game/app/LocalizationDataManager.h"
#include "game/app/ZarqErrorManager.h"
#include "platform/device/DeviceFacts.h"

bool AnalyticsEventsManager::Logs() const {
  // Worked out anew on each call, so a change to platformName applies from the next event.
  std::string p = platformName.empty() ? plat::DeviceFacts::PlatformName() : platformName;
  return p == "Android" || p == "IPhonePlayer";
}

// Catches only exceptions derived from std::exception; anything else thrown passes through to the
// caller.
template <class F>
void AnalyticsEventsManager::Guard(F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    ZarqErrorManager::Report(ZarqErrorManager::ErrorTitle::AnalyticsEventsManager, e.what());
  }
}

void AnalyticsEventsManager::Start() {
  if (Logs()) Guard([&] { service_.LogEvent(plat::AnalyticsService::kEventLogin); });
  std::string country = LocalizationDataManager::LanguageName(LocalizationDataManager::DeviceLanguage());
  // Guarded separately from the login event, so a failure there does not keep the property from
  // being set.
  Guard([&] { service_.SetUserProperty("Country", country); });
}

void AnalyticsEventsManager::LogEvent(const std::string& eventName) {
  if (!Logs()) return;
  Guard([&] { service_.LogEvent(eventName); });
}

void AnalyticsEventsManager::LogEvent(const std::string& eventName,
                                      const std::vector<plat::AnalyticsParameter>& parameters) {
  if (!Logs()) return;
  Guard([&] { service_.LogEvent(eventName, parameters); });
}

void AnalyticsEventsManager::LogEvent_UI(const std::string& parameterItemCategory,
                                         const std::string& parameterItemName) {
  LogEvent(plat::AnalyticsService::kEventViewItem,
           {{plat::AnalyticsService::kParameterItemCategory, parameterItemCategory},
            {plat::AnalyticsService::kParameterItemName, parameterItemName}});
}

void AnalyticsEventsManager::LogEvent_GamePlay_Score(int score) {
  LogEvent(plat::AnalyticsService::kEventPostScore,
           {{plat::AnalyticsService::kParameterScore, static_cast<std::int64_t>(score)}});
}
