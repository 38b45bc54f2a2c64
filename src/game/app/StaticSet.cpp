/*
 * Fills the application constants for the store the build targets and passes the logging switch to
 * the logger. The constructor reads the settings, so logging is right before Awake; Awake then
 * takes the store id from the root and applies that store's values. Other start-up code reads
 * these constants through the root, so they must be set before it runs.
 */
#include "game/app/StaticSet.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/app/AppSwitch.h"
#include "game/app/GameStart.h"
#include "game/app/StartupTrace.h"

StaticSet::StaticSet() : PackageName(eng::Settings::instance().get("app.package_name")) {
  IsLog = eng::Settings::instance().getBool("log.enabled");
  ApplyLogSwitch();
}

void StaticSet::ApplyLogSwitch() const { eng::SetLogThreshold(IsLog ? eng::LogLevel::Debug : eng::LogLevel::Notice); }

void StaticSet::OnDestroy() {
  GameStart* root = GameStart::Instance();
  // The threshold is process-wide, so an instance the root has already replaced must leave the
  // successor's setting alone. With no root, or no constants on it, the reset still happens.
  if (!root || !root->staticSet || root->staticSet.get() == this) eng::SetLogThreshold(eng::LogLevel::Notice);
}

void StaticSet::Awake() {
  ApplyLogSwitch();
  GameStart* root = GameStart::Instance();
  // A missing switch gives 0, which matches no store, so the built-in defaults remain.
  int appId = root && root->appSwitch ? root->appSwitch->AppID.value() : 0;
  ApplyStore(appId);
  StartupTrace::Step("StaticSet.Awake: store " + std::to_string(appId) + ", version " + AppVersion.value() + " (" +
                     std::to_string(AppVersionCode.value()) + ")");
}

namespace {
// The store app's own link to a product page given as a web address.
std::string appLink(const std::string& web) {
  const std::string https = "https://";
  if (web.compare(0, https.size(), https) == 0) return "itms-apps://" + web.substr(https.size());
  return web;
}
}  // namespace

void StaticSet::ApplyStore(int appId) {
  // Set before the store id is checked, so an unknown id gets them too. Both start equal.
  ClientDateTime = std::chrono::system_clock::now();
  ServerDateTime = ClientDateTime;
  const auto& settings = eng::Settings::instance();
  const std::string tracking = "UA-41700000-1";
  if (appId == static_cast<int>(AppSwitch::AppIDType::Tovix_417_Android)) {
    AppVersion = std::string("1.1.0");
    AppVersionCode = 110;
    GameServerVersion = 5;
    OpenURLStore = "market://details?id=" + settings.get("app.package_name");
    OpenURLStoreForShare = settings.get("store.link_android");
  } else if (appId == static_cast<int>(AppSwitch::AppIDType::Tovix_417_iOS)) {
    AppVersion = std::string("1.0.8");
    AppVersionCode = 108;
    GameServerVersion = 4;
    OpenURLStore = appLink(settings.get("store.link_ios"));
    OpenURLStoreForShare = settings.get("store.link_ios");
  } else {
    return;
  }
  AppID = appId;
  SceneName = std::string("_TX417");
  AppName = std::string("Grumbleball");
  GATrackingID = tracking;
  // Starting values only. StartupData::CopyStoredVersions brings in the stored versions later, so
  // applying the store again after it would put these numbers back.
  BalanceDataVersion = 0;
  LocalizationDataVersion = 0;
  NoticeDataVersion = 1;
  CrossPromotionDataVersion = 0;
  RewardedCrosspromotionDataVersion = 1;
  MaxStatusCount = 10;
}
