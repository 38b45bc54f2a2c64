#pragma once
// The client error reporter. Callers catch failures at their own boundaries and hand the text to
// SendLog with the source of the failure and optional step hints; the reporter packs them with the
// installation's identity into a list of ten texts and sends it with one HTTP GET to the backend's
// error-log page. Fire and forget: nothing is stored, retried or awaited.
//
// Reports never throw and never recurse: a report asked for while one is being built (say, a
// save-file failure while the reporter reads the nickname) is dropped. Device ids, session ids,
// receipts, tokens and passwords found in the message and hints are replaced by "<redacted>".
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace eng {
class Settings;
}
namespace plat {
class HttpClient;
}

class ZarqErrorManager : public eng::Component {
 public:
  enum class ErrorTitle {
    AnalyticsEventsManager = 0,
    LoginManager = 1,
    NetworkManager = 2,
    AdNetworkManager = 3,
    Result_SetNickName_Panel = 4,
    GameCharacter = 5,
    GameStartManager = 6,
    MasterClientManager = 7,
    Zarq_ChatManager = 8,
    Team10vs10Manager = 9,
    MainMenuSlotManager = 10,
    SaveFileStore = 11,
    Zarq_NetworkManager = 12,
    Main_SocialClanJoining_Panel = 13,
    GoogleSignInManager = 14,
    GamePlayRank = 15,
    UpGraddeItem = 16,
    Main_UpGrade_UserInfo = 17,
    Item_Spinner = 18,
    MainChest_X = 19,
    LocalNotificationManager = 20,
    Main_LoginReward = 21,
    MapLoadPosition = 22,
  };
  static const char* TitleName(ErrorTitle title);

  // Where the report's identity fields come from. Empty functions fall back to the root object's
  // managers when they exist, else to the values of a fresh installation.
  struct Sources {
    std::function<int()> appId;                         // StaticSet.AppID, else 47
    std::function<std::string()> appVersion;            // StaticSet.AppVersion
    std::function<std::string()> platform;              // "Android" on our build
    std::function<int()> uniqueId;                      // InstantDeviceID.GetUniqueID, else 0
    std::function<std::string()> nickName;              // InstantDeviceID.GetNickName, else "Guest"
    std::function<std::string()> language;              // LocalizationDataManager's: "English" or "Korean"
    std::function<std::vector<std::string>()> secrets;  // texts to redact (device id, session id)
    std::function<std::chrono::system_clock::time_point()> utcNow;
  };

  ZarqErrorManager(plat::HttpClient& http, const eng::Settings& settings, Sources sources = {});
  ~ZarqErrorManager() override;

  // The reporter, or null before one has been created.
  static ZarqErrorManager* Instance() { return _instance; }

  void SendLog(ErrorTitle errorTitle, const std::string& errorLog, const std::vector<std::string>* errorHint);
  void SendLog(ErrorTitle errorTitle, const std::string& errorLog) { SendLog(errorTitle, errorLog, nullptr); }
  void SendLog(ErrorTitle errorTitle, const std::string& errorLog, const std::vector<std::string>& errorHint) {
    SendLog(errorTitle, errorLog, &errorHint);
  }
  // Sends through the reporter when there is one; otherwise prints the message (redacted).
  static void Report(ErrorTitle errorTitle, const std::string& errorLog,
                     const std::vector<std::string>* errorHint = nullptr);

  // The ten texts of a report, in order (exposed for tests and the console).
  std::vector<std::string> BuildReport(ErrorTitle errorTitle, const std::string& errorLog,
                                       const std::vector<std::string>* errorHint);
  // The address the report is sent to.
  std::string ReportUrl(const std::vector<std::string>& report) const;

  Sources& sources() { return sources_; }

  // Replaces each secret and the values of sensitive keys ("DeviceID": "...", token=...) by
  // "<redacted>".
  static std::string Redact(const std::string& text, const std::vector<std::string>& secrets);
  // Form escaping: UTF-8 bytes, a space as "+", everything but A-Z a-z 0-9 - _ . * as %XX.
  static std::string FormEscape(const std::string& text);
  // "M/d/yyyy h:mm:ss AM" of a UTC time.
  static std::string GeneralDateTime(std::chrono::system_clock::time_point t);

 private:
  std::vector<std::string> Secrets();

  plat::HttpClient& http_;
  const eng::Settings& settings_;
  Sources sources_;
  static inline ZarqErrorManager* _instance = nullptr;
  static inline bool building_ = false;
};
