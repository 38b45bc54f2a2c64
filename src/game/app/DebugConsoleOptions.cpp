/*
 * Puts test purchases and ad calls on the debug console for as long as this component is
 * registered. Each console entry runs a method here, which calls the hook supplied from outside
 * or, when none is set, only writes a log line. Awake registers the entries and OnDestroy takes
 * them back.
 */
#include "game/app/DebugConsoleOptions.h"

#include "engine/core/Log.h"
#include "platform/debug/DebugConsole.h"

const std::vector<std::string>& DebugConsoleOptions::ProductIds() {
  static const std::vector<std::string> ids = {"item_001", "item_002", "item_003", "item_004", "item_005", "item_006"};
  return ids;
}

const std::vector<std::string>& DebugConsoleOptions::EntryNames() {
  // The order matters: Awake binds actions by position, so index 6 must stay ShowRewardVideo.
  static const std::vector<std::string> names = {"Test_Inapp_001",  "Test_Inapp_002",   "Test_Inapp_003",
                                                 "Test_Inapp_004",  "Test_Inapp_005",   "Test_Inapp_006",
                                                 "ShowRewardVideo", "ShowInterstitial", "ShowchartBoost"};
  return names;
}

// The console's callbacks capture `this`, so they have to be gone before the object is.
DebugConsoleOptions::~DebugConsoleOptions() { OnDestroy(); }

void DebugConsoleOptions::OnDestroy() {
  // Makes a second call harmless, such as the destructor running after an explicit OnDestroy, and
  // skips the console when Awake never ran.
  if (!registered_) return;
  registered_ = false;
  for (const auto& n : EntryNames()) console_.Remove(n);
  console_.SetSwitch(nullptr);
}

bool DebugConsoleOptions::LogOn() const {
  // A supplied hook decides alone; the engine's Info level counts only without one.
  if (IsLog) return IsLog();
  return eng::LogEnabled(eng::LogLevel::Info);
}

void DebugConsoleOptions::Awake() {
  registered_ = true;
  console_.SetSwitch([this] { return LogOn(); });
  const auto& n = EntryNames();
  console_.Add(n[0], [this] { Test_Inapp_001(); });
  console_.Add(n[1], [this] { Test_Inapp_002(); });
  console_.Add(n[2], [this] { Test_Inapp_003(); });
  console_.Add(n[3], [this] { Test_Inapp_004(); });
  console_.Add(n[4], [this] { Test_Inapp_005(); });
  console_.Add(n[5], [this] { Test_Inapp_006(); });
  console_.Add(n[6], [this] { ShowRewardVideo(); });
  console_.Add(n[7], [this] { ShowInterstitial(); });
  console_.Add(n[8], [this] { ShowchartBoost(); });
}

void DebugConsoleOptions::Buy(int index) {
  // Requires an index from 0 to 5, the positions in ProductIds; it is not checked here.
  const std::string& id = ProductIds()[static_cast<size_t>(index)];
  if (buyProductID) buyProductID(id);
  else eng::LogInfo("debug-console", "BuyProductID " + id + " (no store yet)");
}

void DebugConsoleOptions::ShowRewardVideo() {
  if (showRewardBasedVideo) showRewardBasedVideo();
  else eng::LogInfo("debug-console", "ShowRewardBasedVideo (no ads yet)");
}

void DebugConsoleOptions::ShowInterstitial() {
  if (showInterstitial) showInterstitial();
  else eng::LogInfo("debug-console", "ShowInterstitial (no ads yet)");
}
