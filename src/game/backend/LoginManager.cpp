/*
 * Runs the login exchange and spreads its reply over the game's managers. FirstCheck sends the
 * requests, and Protocol_Login_Complete sorts the reply by code and passes a success to
 * ApplyLogin, which parses and checks before it stores anything. waitingFirstLogin_ spans the
 * first run's wait and decides whether a failure must take down the loading text and open a popup.
 * logins_ and afterLogin_ hold back work that must not run before the server's progress has been
 * adopted.
 */
#include "game/backend/LoginManager.h"

#include <cstdio>

#include "engine/json/Record.h"
#include "engine/text/Number.h"
#include "engine/timing/Clock.h"
#include "game/app/BalanceDataManager.h"
#include "game/app/DataSetCheck.h"
#include "game/app/GameBalanceManager.h"
#include "game/app/GameStart.h"
#include "game/app/InstantDeviceID.h"
#include "game/app/LocalDataManager.h"
#include "game/app/LocalizationDataManager.h"
#include "game/app/StartupTrace.h"
#include "game/app/StaticSet.h"
#include "game/app/TXSceneManager.h"
#include "game/backend/AccountLinks.h"
#include "game/backend/CrossPromotion.h"
#include "game/backend/GiftManager.h"
#include "game/backend/NetworkManager.h"
#include "game/backend/NoticeManager.h"
#include "game/backend/ProtocolRequests.h"
#include "game/backend/UserDatasManager.h"
#include "game/backend/VersionChecker.h"
#include "game/menu/Main.h"
#include "game/menu/UIPopUpManager.h"

namespace {

using RC = DefineType::ResponseCode;
using Json = eng::json::Json;
using Title = ZarqErrorManager::ErrorTitle;

// Null until both the game root and its local data manager exist; callers must test it.
eng::PlayerPrefs* Prefs() {
  GameStart* root = GameStart::Instance();
  return root && root->localDataManager ? &root->localDataManager->storage().prefs() : nullptr;
}

void ShowPopUp(UIPopUpManager::PopUpType type) {
  Main* m = Main::Instance();
  if (m && m->uiPopUpManager) m->uiPopUpManager->Show(type);
}

// An absent key and an explicit null count as the same. This is asked of the raw JSON because the
// filled record may not show whether a field was sent.
bool Present(const Json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && !it->is_null();
}

// "yyyy-MM-ddTHH:mm:ss" (UTC) as a time point; nothing when it is not one.
std::optional<std::chrono::system_clock::time_point> ParseUtc(const std::string& text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  // All six numbers must be read; text after the seconds, such as ".123Z", is ignored.
  if (std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6) return std::nullopt;
  try {
    eng::Ticks t = eng::DateTime::FromCivil(y, mo, d, h, mi, s);
    // Ticks are 100 nanoseconds long, so ten make a microsecond; subtracting the Unix epoch first
    // moves the zero point to 1970.
    return std::chrono::system_clock::time_point(std::chrono::microseconds((t - eng::ticks::kUnixEpoch) / 10));
  } catch (const std::out_of_range&) {
    return std::nullopt;
  }
}

}  // namespace

void LoginManager::FirstCheck() {
  GameStart* root = GameStart::Instance();
  eng::PlayerPrefs* prefs = Prefs();
  // The replies arrive later, so the callbacks hold a Ref and test it instead of capturing a bare
  // this.
  eng::Ref<LoginManager> self(this);
  auto onLogin = [self](RC rCode, const std::string& rDataStr) {
    if (self) self->Protocol_Login_Complete(rCode, rDataStr);
  };
  // With no preferences available the run is treated as a first one.
  const int first = prefs ? prefs->getInt(kFirstLoginPref, 1) : 1;
  if (first == 1) {
    StartupTrace::Step("LoginManager.FirstCheck: first run, create then login");
    try {
      // Cleared before the create request is made. A failed write is reported and the login goes
      // on.
      if (prefs) prefs->setInt(kFirstLoginPref, 0);
    } catch (const std::exception& e) {
      Seam<AccountLinks>().Report(Title::SaveFileStore, std::string("LoginManager / FirstLogin / ") + e.what());
    }
    if (root && root->txSceneManager) root->txSceneManager->Show_LongLoadingView();
    // Set before the requests, so that a reply or failure arriving early already finds the wait in
    // force.
    waitingFirstLogin_ = true;
    Tovix::Protocol_Create::Request([self](RC rCode, const std::string& rDataStr) {
      if (self) self->Protocol_Create_Complete(rCode, rDataStr);
    });
    // Requested straight after the creation without waiting for its reply, so the creation must be
    // handled first.
    Tovix::Protocol_Login::Request(onLogin);
    return;
  }
  StartupTrace::Step("LoginManager.FirstCheck: login then version check");
  Tovix::Protocol_Login::Request(onLogin);
  if (root && root->gameVersionChecker) root->gameVersionChecker->CheckVersion();
}

void LoginManager::Update() {
  if (!waitingFirstLogin_) return;
  GameStart* root = GameStart::Instance();
  if (!root || !root->networkManager || !root->txSceneManager) return;
  // Only the text goes; waitingFirstLogin_ stays set, so a later login reply can still end the
  // wait with a popup or a success.
  if (root->networkManager->ContinueErrorCount() > 0 && root->txSceneManager->LongLoadingTextShown())
    root->txSceneManager->Hide_LongLoadingView();
}

void LoginManager::Protocol_Create_Complete(RC rCode, const std::string& rDataStr) {
  // Only AlreadyUser is acted on here. After any other code the login requested behind the
  // creation decides what happens.
  if (rCode != RC::AlreadyUser) return;
  GameStart* root = GameStart::Instance();
  try {
    Json j = eng::json::parse(rDataStr);
    Tovix::RES_Create res;
    eng::json::fromJson(j, res);
    // Without this test a reply lacking the key would hand the record's default value to
    // SetUserDatas.
    if (j.is_object() && Present(j, "UserDatasJSON") && root && root->userDatasManager)
      root->userDatasManager->SetUserDatas(res.UserDatasJSON);
    StartupTrace::Step("LoginManager: the device already had an account; its data applied");
  } catch (const std::exception& e) {
    Seam<AccountLinks>().Report(Title::LoginManager,
                                std::string("LoginManager / Protocol_Create_Complete / ") + e.what());
  }
}

void LoginManager::AfterLogin(std::function<void()> f) {
  if (!f) return;
  // Before the first applied login f is queued, and ApplyLogin runs the queue in the order of
  // arrival.
  if (logins_ > 0) return f();
  afterLogin_.push_back(std::move(f));
}

void LoginManager::Protocol_Login_Complete(RC rCode, const std::string& rDataStr) {
  switch (rCode) {
    // The catch covers the whole of ApplyLogin, so an exception from a manager or a waiting
    // callback also ends up under this report.
    case RC::Success: try { ApplyLogin(rDataStr);
      } catch (const std::exception& e) {
        Seam<AccountLinks>().Report(
            Title::LoginManager,
            std::string("LoginManager / Protocol_Login_Complete / unreadable reply / ") + e.what());
        FirstLoginFailed(false);
      }
      return;
    case RC::NotFindUser:
      Seam<AccountLinks>().Report(Title::LoginManager,
                                  "LoginManager / Protocol_Login_Complete / DefineType.ResponseCode.NotFindUser");
      FirstLoginFailed(false);
      return;
    case RC::BanMember:
      Seam<AccountLinks>().Report(Title::LoginManager,
                                  "LoginManager / Protocol_Login_Complete / DefineType.ResponseCode.BanMember");
      // On the first run the ban goes through FirstLoginFailed, which also removes the loading
      // text; later runs have none to remove, so the popup opens directly.
      if (waitingFirstLogin_) FirstLoginFailed(true);
      else ShowPopUp(UIPopUpManager::PopUpType::Main_BanUser);
      return;
    default: FirstLoginFailed(false); return;
  }
}

// problem holds the check's complaint, and no value means the set passed.
bool LoginManager::Acceptable(const std::string& kind, int version, const std::optional<std::string>& problem) {
  if (!problem) return true;
  const std::string set = "the downloaded " + kind + " set " + std::to_string(version);
  // insert tells whether the key, for example "balance:12", is new. A repeated login offering the
  // same version is refused again without a second report.
  if (refusedSets_.insert(kind + ":" + std::to_string(version)).second) {
    StartupTrace::Step("LoginManager: " + set + " was refused; the stored set stays");
    Seam<AccountLinks>().Report(Title::LoginManager,
                                "LoginManager / Protocol_Login_Complete / " + set + " is not installed: " + *problem);
  }
  return false;
}

void LoginManager::FirstLoginFailed(bool banned) {
  // Outside the first run's wait this does nothing, so a failed login on a later run opens no
  // popup from here.
  if (!waitingFirstLogin_) return;
  waitingFirstLogin_ = false;
  StartupTrace::Step(banned ? "LoginManager: the first login was refused (banned)"
                            : "LoginManager: the first login failed");
  GameStart* root = GameStart::Instance();
  if (root && root->txSceneManager) root->txSceneManager->Hide_LongLoadingView();
  ShowPopUp(banned ? UIPopUpManager::PopUpType::Main_BanUser : UIPopUpManager::PopUpType::Main_LoginError);
}

void LoginManager::ApplyLogin(const std::string& rDataStr) {
  // Read and check everything first.
  Json j = eng::json::parse(rDataStr);
  if (!j.is_object()) throw eng::json::Error("the login reply is not an object");
  if (!Present(j, "UserInfoData")) throw eng::json::Error("the login reply has no UserInfoData");
  Tovix::RES_Login res;
  eng::json::fromJson(j, res);
  const bool hasGifts = Present(j, "GiftData");
  const bool hasUserDatas = Present(j, "UserDatasJSON");
  // This check and the ticket loop below stand ahead of the first store, because an exception
  // after that point would leave the reply half applied.
  if (hasUserDatas) UserDatasManager::Validate(res.UserDatasJSON);
  std::vector<int64_t> remains;
  for (const auto& t : res.PeriodInAppItemList) {
    // remains keeps the order of the ticket list, and step 6 pairs the two by index.
    auto remain = eng::text::ParseInt64(t.RemainTicks);
    if (!remain) throw eng::json::Error("a period ticket's RemainTicks is not a number: \"" + t.RemainTicks + "\"");
    remains.push_back(*remain);
  }

  GameStart* root = GameStart::Instance();
  if (!root) return;
  // 1. Who the player is.
  if (root->instantDeviceID) {
    root->instantDeviceID->SetUniqueID(res.UserInfoData.UniqueID);
    root->instantDeviceID->SetNickName(res.UserInfoData.NickName);
  }
  // 2. Data sets, the typed cache in between.
  // A downloaded set is installed only when it passes the check the built-in set passes.
  if (root->balanceDataManager && res.BalanceData &&
      Acceptable("balance", res.BalanceData->BalanceDataVersion,
                 CheckBalanceCandidate(*root->balanceDataManager, *res.BalanceData)))
    root->balanceDataManager->SetDatas_Low(res.BalanceData);
  // Runs whether or not a new set was installed, so the cache also follows a set that stayed.
  if (root->gameBalanceManager) root->gameBalanceManager->Refresh();
  if (root->localizationDataManager && res.LocalizationData &&
      Acceptable("localisation", res.LocalizationData->LocalizationDataVersion,
                 CheckLocalizationCandidate(*res.LocalizationData, root->localizationDataManager->fonts.size())))
    root->localizationDataManager->SetDatas_Low(res.LocalizationData);
  // 3. Cross-promotion and notice.
  if (root->crosspromotionManager) root->crosspromotionManager->SetDatas(res.CrosspromotionData);
  if (root->noticeManager) root->noticeManager->SetNoticeData(res.NoticeData);
  // 4. Gifts: an absent mailbox keeps the stored one.
  if (root->giftManager) {
    // The key's presence decides, since SetGiftData given no value would overwrite the stored
    // mailbox with "NoData".
    if (hasGifts) root->giftManager->SetGiftData(res.GiftData);
    root->giftManager->CheckGiftButton();
  }
  // 5. The server's copy of the progress.
  if (hasUserDatas && root->userDatasManager) root->userDatasManager->SetUserDatas(res.UserDatasJSON);
  // 6. Period tickets, with their end on this device's clock.
  const eng::Ticks now = eng::DateTime::UtcNow();
  for (size_t i = 0; i < res.PeriodInAppItemList.size(); ++i) {
    int64_t remain = remains[i];
    // Compared by subtraction because now + remain could overflow. With a maximum of 100 and now
    // at 90, a remain of 20 exceeds 10 and gives 100, while 5 gives 95.
    eng::Ticks end = remain > eng::ticks::kMaxValue - now ? eng::ticks::kMaxValue : now + remain;
    res.PeriodInAppItemList[i].EndTicks = std::to_string(end);
  }
  if (root->localDataManager)
    root->localDataManager->SetUserDatas(REQ_UserDatas_DataType::Ticket,
                                         eng::json::write(res.PeriodInAppItemList, eng::json::EnumStyle::Number));
  // Counted before the waiting functions run, so an AfterLogin call made inside one of them
  // executes at once instead of joining a queue that has already been taken.
  ++logins_;
  StartupTrace::Step("LoginManager: login applied, user " + std::to_string(res.UserInfoData.UniqueID));
  // The list is moved out first, so each function runs once and the loop does not walk a vector
  // that could change under it.
  for (auto waiting = std::move(afterLogin_); auto& f : waiting) f();
  // 7. The menu parts that show these values.
  const AccountLinks& links = Seam<AccountLinks>();
  links.FriendBufferClear();
  links.RefreshNickName();
  links.UserExpSetView();
  links.CheckNickName();
  // 8. to 10.
  if (root->noticeManager) root->noticeManager->ShowNotice();
  if (root->txSceneManager) root->txSceneManager->Hide_LongLoadingView();
  // Cleared this late so that an exception in an earlier step still finds the wait in force, and
  // FirstLoginFailed can take the loading text down.
  waitingFirstLogin_ = false;
  links.CheckDailyReward();
}

void LoginManager::Protocol_GetServerTime_Complete(RC rCode, const std::string& rDataStr) {
  if (rCode != RC::Success && rCode != RC::AlreadyUser) return;
  GameStart* root = GameStart::Instance();
  if (!root || !root->staticSet) return;
  auto res = eng::json::read<Tovix::RES_GetServerTime>(rDataStr);
  // Taken while the reply is handled, so the client time and the server time below describe nearly
  // the same moment and can be compared.
  root->staticSet->ClientDateTime = std::chrono::system_clock::time_point(
      std::chrono::microseconds((eng::DateTime::UtcNow() - eng::ticks::kUnixEpoch) / 10));
  if (auto server = ParseUtc(res.ServerTimeUTC)) root->staticSet->ServerDateTime = *server;
}
