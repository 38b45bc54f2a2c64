/*
 * Builds an error report and sends it as a single GET. The static Report works with or without a
 * live instance; with one it goes to SendLog, which raises a process-wide flag, calls BuildReport,
 * turns the list into an address with ReportUrl and passes that to the HTTP client. Identity
 * fields come from an injected source when it is set, otherwise from the root object's managers or
 * built-in values. The message and hints pass through Redact first, and an exception on the way
 * ends in a log line instead of reaching the caller.
 */
#include "game/app/ZarqErrorManager.h"

#include <cctype>
#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/app/GameStart.h"
#include "game/app/InstantDeviceID.h"
#include "game/app/LocalizationDataManager.h"
#include "game/app/SessionManager.h"
#include "game/app/StaticSet.h"
#include "platform/device/DeviceFacts.h"
#include "platform/http/HttpClient.h"

namespace {

// Indexed by the numeric value of ErrorTitle, so the order here must match the enum: 3 gives
// "AdNetworkManager". A new title needs its text at the same position.
constexpr const char* kTitleNames[] = {
    "AnalyticsEventsManager",
    "LoginManager",
    "NetworkManager",
    "AdNetworkManager",
    "Result_SetNickName_Panel",
    "GameCharacter",
    "GameStartManager",
    "MasterClientManager",
    "Zarq_ChatManager",
    "Team10vs10Manager",
    "MainMenuSlotManager",
    "SaveFileStore",
    "Zarq_NetworkManager",
    "Main_SocialClanJoining_Panel",
    "GoogleSignInManager",
    "GamePlayRank",
    "UpGraddeItem",
    "Main_UpGrade_UserInfo",
    "Item_Spinner",
    "MainChest_X",
    "LocalNotificationManager",
    "Main_LoginReward",
    "MapLoadPosition",
};

// Keys whose values never leave the device in a report.
constexpr const char* kSensitiveKeys[] = {"deviceid", "sessionid", "receipt", "token", "password", "signature"};

const char kRedacted[] = "<redacted>";

// Lowers the flag on every way out of the scope, exceptions included. Without it a single throw
// while building would silence all later reports.
struct BuildingGuard {
  bool& flag;
  explicit BuildingGuard(bool& f) : flag(f) { flag = true; }
  ~BuildingGuard() { flag = false; }
};

// The cast is needed because isalnum is undefined for negative values, which bytes of UTF-8 text
// become where char is signed.
bool isKeyChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

}  // namespace

const char* ZarqErrorManager::TitleName(ErrorTitle title) {
  const int i = static_cast<int>(title);
  if (i < 0 || i >= static_cast<int>(std::size(kTitleNames))) return "Unknown";
  return kTitleNames[i];
}

ZarqErrorManager::ZarqErrorManager(plat::HttpClient& http, const eng::Settings& settings, Sources sources)
    : http_(http), settings_(settings), sources_(std::move(sources)) {
  // The first reporter created becomes the shared one. A later one still works when called
  // directly, but Instance does not return it, and its destructor leaves the shared pointer alone.
  if (!_instance) _instance = this;
}

ZarqErrorManager::~ZarqErrorManager() {
  if (_instance == this) _instance = nullptr;
}

std::vector<std::string> ZarqErrorManager::Secrets() {
  std::vector<std::string> out;
  // A secrets source replaces the managers' ids altogether; the save password is appended after
  // either branch.
  if (sources_.secrets) {
    out = sources_.secrets();
  } else if (GameStart* root = GameStart::Instance()) {
    if (root->instantDeviceID) out.push_back(root->instantDeviceID->GetDeviceID());
    if (root->sessionManager) out.push_back(root->sessionManager->GetSessionID());
  }
  try {
    out.push_back(settings_.get("save.password"));
  } catch (...) {
  }
  return out;
}

std::vector<std::string> ZarqErrorManager::BuildReport(ErrorTitle errorTitle, const std::string& errorLog,
                                                       const std::vector<std::string>* errorHint) {
  GameStart* root = GameStart::Instance();
  StaticSet* staticSet = root ? root->staticSet.get() : nullptr;
  InstantDeviceID* device = root ? root->instantDeviceID.get() : nullptr;

  // Each chain tries the source, then the manager, then a constant. With no sources and no root
  // object the report carries 47, "0.0.1", unique id 0 and "Guest".
  const int appId = sources_.appId ? sources_.appId() : staticSet ? staticSet->AppID.value() : 47;
  const std::string appVersion = sources_.appVersion ? sources_.appVersion()
                                 : staticSet         ? staticSet->AppVersion.value()
                                                     : std::string("0.0.1");
  const std::string platform = sources_.platform ? sources_.platform() : plat::DeviceFacts::PlatformName();
  const int uniqueId = sources_.uniqueId ? sources_.uniqueId() : device ? device->GetUniqueID() : 0;
  const std::string nick = sources_.nickName ? sources_.nickName() : device ? device->GetNickName() : "Guest";
  // The localisation manager's language; before it has chosen one, the device's.
  LocalizationDataManager* texts = root ? root->localizationDataManager.get() : nullptr;
  const std::string language = sources_.language ? sources_.language()
                               : texts && texts->language != SystemLanguage::Unknown
                                   ? LocalizationDataManager::LanguageName(texts->language)
                                   : LocalizationDataManager::LanguageName(LocalizationDataManager::DeviceLanguage());
  const auto now = sources_.utcNow ? sources_.utcNow() : std::chrono::system_clock::now();
  const std::vector<std::string> secrets = Secrets();

  // Starts as an array rather than null, so a report without hints carries the text "[]".
  nlohmann::json hints = nlohmann::json::array();
  if (errorHint) {
    for (const auto& h : *errorHint) hints.push_back(Redact(h, secrets));
  }
  // The position of each text is its meaning, so the order must not change. The title is joined to
  // the app id, as in "47_LoginManager". The hints are already JSON text here and are quoted once
  // more when the whole list is written as JSON.
  return {
      std::to_string(appId),
      appVersion,
      platform,
      std::to_string(uniqueId),
      nick,
      std::to_string(appId) + "_" + TitleName(errorTitle),
      hints.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
      Redact(errorLog, secrets),
      GeneralDateTime(now),
      language,
  };
}

std::string ZarqErrorManager::ReportUrl(const std::vector<std::string>& report) const {
  // The replace handler swaps invalid UTF-8 for a substitute character; the default handler would
  // throw and the report would be lost.
  const std::string list = nlohmann::json(report).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return plat::backendBaseUrl(settings_) +
         "Utils/clientErrorlog.aspx?password=" + plat::urlEscape(settings_.get("save.password")) +
         "&errorlog=" + FormEscape(list);
}

void ZarqErrorManager::SendLog(ErrorTitle errorTitle, const std::string& errorLog,
                               const std::vector<std::string>* errorHint) {
  if (building_) return;  // a failure met while building a report is not reported again
  // Created only after the check above: in a nested call its destructor would lower the flag while
  // the outer call is still building.
  BuildingGuard guard(building_);
  try {
    const std::vector<std::string> report = BuildReport(errorTitle, errorLog, errorHint);
    // Console logging only, but at error level.
    if (eng::LogEnabled(eng::LogLevel::Info)) {
      eng::LogError("error-log", "Error SendLog = " + nlohmann::json(report).dump(
                                                          -1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
    const double timeout = settings_.getInt("backend.timeout_seconds", 30);
    http_.get(ReportUrl(report), timeout > 0 ? timeout : 30.0);  // the reply is ignored
  } catch (...) {
    // Writing the log line can throw as well, hence the inner try. The secrets list is left empty
    // because gathering it may be the very step that failed, so just the values of sensitive keys
    // are masked.
    try {
      eng::LogError("error-log", "ZarqErrorManager / SendLog / Error / " + Redact(errorLog, {}));
    } catch (...) {
    }
  }
}

void ZarqErrorManager::Report(ErrorTitle errorTitle, const std::string& errorLog,
                              const std::vector<std::string>* errorHint) {
  if (ZarqErrorManager* m = Instance()) {
    m->SendLog(errorTitle, errorLog, errorHint);
    return;
  }
  try {
    eng::LogError("error-log",
                  std::string("ZarqErrorManager / ") + TitleName(errorTitle) + " / " + Redact(errorLog, {}));
  } catch (...) {
  }
}

// Works in two passes: known secrets are replaced wherever they occur, then the text is scanned
// identifier by identifier for sensitive keys. For example, "idToken": "abc", n=1 becomes
// "idToken": "<redacted>", n=1.
std::string ZarqErrorManager::Redact(const std::string& text, const std::vector<std::string>& secrets) {
  std::string out = text;
  for (const auto& s : secrets) {
    if (s.size() < 4) continue;  // too short to tell apart from ordinary text
    // The search resumes behind the inserted placeholder (sizeof counts the terminator, hence the
    // minus 1). Otherwise a secret contained in the placeholder itself, such as "redacted", would
    // be found again without end.
    for (size_t at = out.find(s); at != std::string::npos; at = out.find(s, at + sizeof(kRedacted) - 1))
      out.replace(at, s.size(), kRedacted);
  }
  // Sensitive fields: an identifier naming one ("DeviceID", "idToken", "receipt") followed by ':'
  // or '=' (a quote and spaces may come between); its value is replaced.
  std::string result;
  size_t i = 0;
  while (i < out.size()) {
    if (!isKeyChar(out[i])) {
      result += out[i++];
      continue;
    }
    size_t end = i;
    while (end < out.size() && isKeyChar(out[end])) ++end;
    std::string lower = out.substr(i, end - i);
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    bool sensitive = false;
    // A key counts when it contains a listed word anywhere, in any letter case, so "DeviceID" and
    // "idToken" both match.
    for (const char* k : kSensitiveKeys) sensitive = sensitive || lower.find(k) != std::string::npos;
    result.append(out, i, end - i);
    i = end;
    if (!sensitive) continue;
    size_t j = i;
    if (j < out.size() && out[j] == '"') ++j;
    while (j < out.size() && out[j] == ' ') ++j;
    // No separator means this is ordinary text. Here i still stands right after the identifier, so
    // the main loop copies whatever j skipped, and "token expired" comes out unchanged.
    if (j >= out.size() || (out[j] != ':' && out[j] != '=')) continue;
    ++j;
    while (j < out.size() && out[j] == ' ') ++j;
    result.append(out, i, j - i);
    // A quoted value runs to the next unescaped quote. A backslash steps over two characters, so k
    // can pass the end of the text, which is why i is capped at the size. An unterminated value is
    // masked to the end and gets no closing quote.
    if (j < out.size() && out[j] == '"') {
      size_t k = j + 1;
      while (k < out.size() && out[k] != '"') k += out[k] == '\\' ? 2 : 1;
      result += '"';
      result += kRedacted;
      if (k < out.size()) result += '"';
      i = std::min(k + 1, out.size());
    } else {
      size_t k = j;
      while (k < out.size() && out[k] != '&' && out[k] != ',' && out[k] != '}' && out[k] != ' ' && out[k] != '\n' &&
             out[k] != '"')
        ++k;
      // An empty value gets no placeholder: "token=&x=1" stays as it is. The character that ended
      // the value is left for the main loop to copy.
      if (k > j) result += kRedacted;
      i = k;
    }
  }
  return result;
}

std::string ZarqErrorManager::FormEscape(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  // Taking the bytes as unsigned keeps those of multi-byte characters in 128 to 255, so the shift
  // below yields a valid index into kHex. The high half comes first: '/' is 0x2F and gives "%2F".
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '*') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string ZarqErrorManager::GeneralDateTime(std::chrono::system_clock::time_point t) {
  // floor rounds downwards for times before the epoch too, where a plain duration cast would round
  // towards zero and come out up to a second late.
  const std::time_t secs =
      static_cast<std::time_t>(std::chrono::floor<std::chrono::seconds>(t.time_since_epoch()).count());
  std::tm tm{};
  gmtime_r(&secs, &tm);
  // Hours 0 and 12 both show as 12 and 13 shows as 1; AM or PM is decided from the 24-hour value,
  // so 00:05 reads 12:05 AM.
  const int hour12 = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d/%d/%d %d:%02d:%02d %s", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900, hour12,
                tm.tm_min, tm.tm_sec, tm.tm_hour < 12 ? "AM" : "PM");
  return buf;
}
