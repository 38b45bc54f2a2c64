#pragma once
// Application constants and the data-set versions sent at login. Created right after the root,
// before every other manager of the start-up scene: it reads the store switch through the root,
// and the cross-promotion data writes its version here afterwards.
#include <chrono>
#include <string>

#include "engine/core/Component.h"
#include "engine/values/Masked.h"

class StaticSet : public eng::Component {
 public:
  static constexpr int kExecutionOrder = -900;
  int executionOrder() const override { return kExecutionOrder; }

  // Console logging; ApplyLogSwitch hands it to the game logger (read from "log.enabled").
  eng::MaskedBool IsLog = false;
  eng::MaskedBool IsTest = false;
  eng::MaskedString AppVersion = "0.0.1";
  eng::MaskedInt AppVersionCode = 1;
  eng::MaskedInt AppID = 1;
  eng::MaskedInt GameServerVersion = 1;
  eng::MaskedInt GhostPlayDataVersion = 1;
  eng::MaskedString SceneName = "_TX803";
  eng::MaskedString AppName = "Dustrunner";
  eng::MaskedString GATrackingID = "UA-00000000-1";
  eng::MaskedString OpenURLStore = "https://example.invalid/store";
  eng::MaskedString OpenURLStoreForShare = "https://example.invalid/store";
  eng::MaskedString PackageName;
  eng::MaskedInt BalanceDataVersion = 1;
  eng::MaskedInt LocalizationDataVersion = 1;
  eng::MaskedInt NoticeDataVersion = 1;
  eng::MaskedInt CrossPromotionDataVersion = 1;
  eng::MaskedInt RewardedCrosspromotionDataVersion = 1;
  std::chrono::system_clock::time_point ClientDateTime{};
  std::chrono::system_clock::time_point ServerDateTime{};
  int MaxStatusCount = 10;

  StaticSet();
  // Sets the store-specific constants from the root's store switch.
  void Awake() override;
  // Console logging goes off with the root's constants.
  void OnDestroy() override;
  // The one place the logging switch reaches the logger: Debug and Info lines pass only while
  // IsLog is on. Called when the constants are made and when they awake; call it again after
  // changing IsLog.
  void ApplyLogSwitch() const;
  // The same for a given store id (47, 48; anything else only sets the two date-times).
  void ApplyStore(int appId);
};
