/*
 * Signs the player in to a platform service, records the session and asks the backend to tie the
 * game account to it. Both managers follow the same path: authenticate, RecordSession,
 * SendSocialLogin, then SocialLogin_Complete with the answer. On AlreadyUser that function
 * replaces local data with the received account's data and starts the login check again. Log-out
 * runs the other way: waiting requests go out first, and the wipe depends on their success.
 */
#include "game/backend/SocialSignIn.h"

#include "engine/core/Log.h"
#include "engine/json/Record.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/app/SessionManager.h"
#include "game/app/StartupTrace.h"
#include "game/backend/AccountLinks.h"
#include "game/backend/LoginManager.h"
#include "game/backend/NetworkManager.h"
#include "game/backend/ProtocolRequests.h"
#include "game/backend/UserDatasManager.h"
#include "game/menu/Main.h"
#include "game/menu/SystemPopups.h"
#include "game/menu/UIPopUpManager.h"
#include "platform/shell/Shell.h"

namespace {

using RC = DefineType::ResponseCode;
using Title = ZarqErrorManager::ErrorTitle;

// The chest slots of an account being adopted start empty.
constexpr const char* kEmptySlotList = "{\"ItemList\":[]}";

void SendSocialLogin() {
  Tovix::Protocol_SocialLogin::Request(
      [](RC rCode, const std::string& rDataStr) { SocialLogin_Complete(rCode, rDataStr); });
}

void RecordSession(const std::string& type, const std::string& id) {
  GameStart* root = GameStart::Instance();
  if (!root || !root->sessionManager) return;
  root->sessionManager->SetSessionType(type);
  root->sessionManager->SetSessionID(id);
}

}  // namespace

void SocialLogin_Complete(RC rCode, const std::string& rDataStr) {
  if (rCode == RC::Success) {
    // The platform account had no game account: it is now this one; nothing changes here.
    eng::json::read<Tovix::RES_SocialLogin>(rDataStr);
    StartupTrace::Step("social login: this account is now linked");
    return;
  }
  if (rCode != RC::AlreadyUser) return;
  GameStart* root = GameStart::Instance();
  if (!root) return;
  // Read and check the account's data before the local slots are given up.
  eng::json::Json j = eng::json::parse(rDataStr);
  Tovix::RES_SocialLogin res;
  eng::json::fromJson(j, res);
  // The raw JSON is searched because the filled record alone would not tell a missing list from an
  // empty one. Absent or null skips the user data; an empty array counts as present and applies no
  // records.
  auto it = j.is_object() ? j.find("UserDatasJSON") : j.end();
  const bool hasUserDatas = it != j.end() && !it->is_null();
  if (hasUserDatas) UserDatasManager::Validate(res.UserDatasJSON);

  StartupTrace::Step("social login: adopting the platform account's game account");
  // The slots are emptied before the account's data is applied. In the other order, a MainMenuSlot
  // record in that data would be overwritten by the empty list.
  if (root->localDataManager)
    root->localDataManager->SetUserDatas(REQ_UserDatas_DataType::MainMenuSlot, kEmptySlotList);
  Seam<AccountLinks>().SetMainMenuSlotItems();
  if (hasUserDatas && root->userDatasManager) root->userDatasManager->SetUserDatas(res.UserDatasJSON);
  if (root->localDataManager) {
    // A failed preference write is reported and swallowed here, so the login check below still
    // runs.
    try {
      root->localDataManager->storage().prefs().setInt(LoginManager::kFirstLoginPref, 0);
    } catch (const std::exception& e) {
      Seam<AccountLinks>().Report(Title::SaveFileStore, std::string("social login / FirstLogin / ") + e.what());
    }
  }
  // Comes last so that the new login check starts with the adopted data already in the stores.
  if (root->loginManager) root->loginManager->FirstCheck();
}

// ---- games service ----------------------------------------------------------------------------------

void GoogleSignInManager::Start() {
  // The sign-in client's default configuration, debug logging off, as the active social service.
  configured_ = true;
}

bool GoogleSignInManager::IsLogin() {
  GameStart* root = GameStart::Instance();
  return root && root->sessionManager && root->sessionManager->GetSessionType() == "Google";
}

void GoogleSignInManager::Login() {
  std::vector<std::string> hints{"1"};
  try {
    // Without a local user the method ends quietly: no session is recorded and no request is sent.
    if (!service_->HasLocalUser()) return;
    eng::Ref<GoogleSignInManager> self(this);
    service_->Authenticate([self](bool success, const std::string& userId) {
      if (self) self->OnAuthenticated(success, userId);
    });
  } catch (const std::exception& e) {
    Seam<AccountLinks>().Report(Title::GoogleSignInManager, e.what(), hints);
  }
}

void GoogleSignInManager::OnAuthenticated(bool success, const std::string& userId) {
  eng::LogInfo("account", std::string("GoogleSignInManager / Login = ") + (success ? "True" : "False"));
  if (!success) return;
  // The session has to be recorded before SendSocialLogin, because the social login is sent under
  // it.
  RecordSession("Google", userId);
  SendSocialLogin();
  Seam<AccountLinks>().RefreshSignInButton("Button_GoogleLogin");
}

void GoogleSignInManager::LogOut() {
  Main* m = Main::Instance();
  UIPopUp* popup = m && m->uiPopUpManager ? m->uiPopUpManager->Show(UIPopUpManager::PopUpType::Main_LogOut) : nullptr;
  // dynamic_cast of a null pointer gives null, so the one test below covers a missing Main, a
  // missing popup manager and a popup of another type.
  auto* confirm = dynamic_cast<Main_LogOut*>(popup);
  if (!confirm) return;
  eng::Ref<GoogleSignInManager> self(this);
  confirm->callBack = [self] {
    if (self) self->LogOut_Complete();
  };
}

void GoogleSignInManager::LogOut_Complete() {
  GameStart* root = GameStart::Instance();
  eng::Ref<GoogleSignInManager> self(this);
  // Runs with the outcome of sending the queue. When sent is false it returns before anything is
  // erased, so session and local data stay for another try.
  auto wipe = [self](bool sent) {
    if (!self) return;
    GameStart* r = GameStart::Instance();
    if (!sent) {
      StartupTrace::Step("log-out postponed: the waiting requests could not be sent");
      Seam<AccountLinks>().Report(Title::GoogleSignInManager,
                                  "GoogleSignInManager / LogOut_Complete / the waiting requests could not be sent");
      return;
    }
    StartupTrace::Step("log-out: local data wiped");
    // Session, platform sign-in and local data are cleared in turn, and Quit comes after them so
    // that the process does not end with part of the wipe undone.
    if (r && r->sessionManager) r->sessionManager->Reset();
    self->service_->SignOut();
    if (r && r->localDataManager) r->localDataManager->ResetDatas();
    plat::Shell::Quit();
  };
  // Without a network manager there is no queue to wait for, so the wipe runs at once as if
  // everything had been sent.
  if (root && root->networkManager) root->networkManager->SendWaitingThenLogOut(wipe);
  else wipe(true);
}

// ---- game center ----------------------------------------------------------------------------------

bool GameCenterManager::IsLogin() {
  GameStart* root = GameStart::Instance();
  // Reads the stored preference, not the session type that GoogleSignInManager::IsLogin looks at.
  // HandleAuthenticated sets it to 1, and a missing preference counts as 0.
  return root && root->localDataManager && root->localDataManager->storage().prefs().getInt(kLoginPref, 0) == 1;
}

void GameCenterManager::Login() {
  eng::LogInfo("account", "GameCenterManager /  Login");
  try {
    eng::Ref<GameCenterManager> self(this);
    // The user id passed to the callback is ignored; HandleAuthenticated asks the service for it.
    service_->Authenticate([self](bool success, const std::string&) {
      if (self) self->HandleAuthenticated(success);
    });
  } catch (const std::exception& e) {
    eng::LogInfo("account", std::string("GameCenterManager /  Login / ") + e.what());
  }
}

void GameCenterManager::HandleAuthenticated(bool success) {
  eng::LogInfo("account", std::string("GameCenterManager /  HandleAuthenticated = ") + (success ? "True" : "False"));
  if (!success) return;
  GameStart* root = GameStart::Instance();
  if (root && root->localDataManager) {
    // A preference that cannot be saved is reported, but the sign-in goes on: the session is still
    // recorded and the social login sent.
    try {
      root->localDataManager->storage().prefs().setInt(kLoginPref, 1);
    } catch (const std::exception& e) {
      Seam<AccountLinks>().Report(Title::SaveFileStore, std::string("GameCenterManager / ") + e.what());
    }
  }
  RecordSession("GameCenter", service_->UserId());
  SendSocialLogin();
  Seam<AccountLinks>().RefreshSignInButton("Button_GameCenter");
}
