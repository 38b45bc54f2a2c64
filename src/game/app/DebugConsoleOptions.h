#pragma once
// The game's own entries of the in-game debug console: store test purchases of the six jewel
// packs, the rewarded video, the interstitial, and an entry left from an earlier ad network that
// does nothing. The entries are offered only while console logging (`StaticSet.IsLog`) is on.
//
// The store and the ads come with other parts of the game; until they are set, buyProductID,
// showRewardBasedVideo and showInterstitial only write what was asked to the console.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace plat {
class DebugConsole;
}

class DebugConsoleOptions : public eng::Component {
 public:
  // The product ids of the six jewel packs (`InAppManager.productId1` .. `productId6`).
  static const std::vector<std::string>& ProductIds();
  static const std::vector<std::string>& EntryNames();

  explicit DebugConsoleOptions(plat::DebugConsole& console) : console_(console) {}
  ~DebugConsoleOptions() override;

  // `InAppManager.BuyProductID`, `AdNetworkManager.ShowRewardBasedVideo`,
  // `AdNetworkManager.ShowInterstitial` on the root.
  std::function<void(const std::string& productId)> buyProductID;
  std::function<void()> showRewardBasedVideo;
  std::function<void()> showInterstitial;
  // The logging switch; `StaticSet.IsLog` of the root when unset.
  std::function<bool()> IsLog;

  // Puts the entries on the console, switched by the logging switch.
  void Awake() override;
  // Takes the entries off the console.
  void OnDestroy() override;

  void Test_Inapp_001() { Buy(0); }
  void Test_Inapp_002() { Buy(1); }
  void Test_Inapp_003() { Buy(2); }
  void Test_Inapp_004() { Buy(3); }
  void Test_Inapp_005() { Buy(4); }
  void Test_Inapp_006() { Buy(5); }
  void ShowRewardVideo();
  void ShowInterstitial();
  void ShowchartBoost() {}  // intended: the entry is offered and does nothing

 private:
  void Buy(int index);
  bool LogOn() const;

  plat::DebugConsole& console_;
  bool registered_ = false;
};
