#pragma once
// Brings the client and the backend into step once per run. On the first run of an installation
// it creates the account and then logs in; on every later run it logs in and then checks the
// application version. The login reply brings the server's truth, applied in this order: the
// user id and nickname, the balance set (then the typed cache is reloaded) and the localisation
// set, the cross-promotion list and the notice, the gift mailbox, the user-data categories and
// the running period tickets; then the menu is refreshed, the notice shown when due, the
// long-loading text hidden and the daily attendance check started.
//
// A login reply is read and checked whole before anything of it is applied: one that cannot be
// read, names an unknown category or carries a ticket without a readable remaining time is
// reported under LoginManager and changes nothing. When the first run's login fails (any code but
// Success, or an unreadable reply) the long-loading text is taken down and the login-error popup
// opened (the ban popup for BanMember), so the player is never left looking at the loading text.
//
// Player preference "FirstLogin" (1 when absent): 1 until the account creation is queued.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Subscription.h"
#include "protocol/DefineType.h"

class LoginManager : public eng::Component {
 public:
  static constexpr const char* kFirstLoginPref = "FirstLogin";

  // Starts the login (see the header). Called by the menu's start-up and after a social sign-in
  // adopted an existing account.
  void FirstCheck();

  void Protocol_Create_Complete(DefineType::ResponseCode rCode, const std::string& rDataStr);
  void Protocol_Login_Complete(DefineType::ResponseCode rCode, const std::string& rDataStr);
  // Success or AlreadyUser: the client's and the server's UTC time into StaticSet.
  void Protocol_GetServerTime_Complete(DefineType::ResponseCode rCode, const std::string& rDataStr);

  // While the first run's long-loading text waits for the login.
  bool WaitingFirstLogin() const { return waitingFirstLogin_; }
  // Logins applied in this run.
  int LoginCount() const { return logins_; }
  // Runs `f` once this run's login has adopted the server's copy of the progress: at once when it
  // has, else right after (a payment made before would be replaced by that copy).
  void AfterLogin(std::function<void()> f);

  // While the first run's login waits, a failed send also takes the long-loading text down (the
  // transport's network-error popup offers the retry).
  void Update() override;

 private:
  void ApplyLogin(const std::string& rDataStr);
  void FirstLoginFailed(bool banned);
  // False (reported once per set and run) when a downloaded set fails the check of a set before
  // its install; the stored set then stays.
  bool Acceptable(const std::string& kind, int version, const std::optional<std::string>& problem);

  bool waitingFirstLogin_ = false;
  std::set<std::string> refusedSets_;
  int logins_ = 0;
  std::vector<std::function<void()>> afterLogin_;
};
