#pragma once
// Social sign-in: ties the game account to a platform account. A player starts as a guest; after
// a platform sign-in the session (type "Google" or "GameCenter" and the platform user id) is
// recorded and Tovix.Protocol_SocialLogin sent with it. When the backend answers that the
// platform account already owns a game account (AlreadyUser), the client adopts it: it empties
// its chest slots, applies that account's user data and logs in again under the session.
//
// Log-out (games service) sends what is still waiting in the request queue, then forgets the
// session, signs out of the platform, wipes all local data and quits; when the waiting requests
// cannot be sent the log-out does not happen (the network-error popup is up) and the player can
// try again.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "platform/signin/PlatformSignIn.h"
#include "protocol/DefineType.h"

// The AlreadyUser / Success handling shared by both sign-in managers.
void SocialLogin_Complete(DefineType::ResponseCode rCode, const std::string& rDataStr);

class GoogleSignInManager : public eng::Component {
 public:
  explicit GoogleSignInManager(std::unique_ptr<plat::PlatformSignIn> service) : service_(std::move(service)) {}

  void Start() override;
  // Starts the games-service sign-in; a successful one records the session and sends the social
  // login.
  void Login();
  // True when the session type is "Google".
  bool IsLogin();
  // Opens the log-out confirmation (Main_LogOut) with LogOut_Complete as its action.
  void LogOut();
  void LogOut_Complete();
  void Protocol_SocialLogin_Complete(DefineType::ResponseCode rCode, const std::string& rDataStr) {
    SocialLogin_Complete(rCode, rDataStr);
  }

  plat::PlatformSignIn& Service() { return *service_; }
  bool Configured() const { return configured_; }

 private:
  void OnAuthenticated(bool success, const std::string& userId);

  std::unique_ptr<plat::PlatformSignIn> service_;
  bool configured_ = false;
};

class GameCenterManager : public eng::Component {
 public:
  static constexpr const char* kLoginPref = "GameCenterLogin";

  explicit GameCenterManager(std::unique_ptr<plat::PlatformSignIn> service) : service_(std::move(service)) {}

  void Login();
  void HandleAuthenticated(bool success);
  // True when the player preference "GameCenterLogin" is 1.
  bool IsLogin();
  void Protocol_SocialLogin_Complete(DefineType::ResponseCode rCode, const std::string& rDataStr) {
    SocialLogin_Complete(rCode, rDataStr);
  }

  plat::PlatformSignIn& Service() { return *service_; }

 private:
  std::unique_ptr<plat::PlatformSignIn> service_;
};

// The bridge to the iOS native side; outside iOS it answers fixed defaults.
class QuorvaneIOSManager : public eng::Component {
 public:
  static inline std::string Leaderboard_001 = "Leaderboard_001";
  static inline bool IsGameCenterLogin = false;
  std::string uuid;

  void Awake() override { IsGameCenterLogin = false; }
  std::string IOS_GetUUID() const { return uuid; }
  long long GetFreeDiskspace() const { return -1; }
  // Intended no-ops: the desktop build has no game-center plug-in behind these.
  void GameCenter_Login() {}
  void GameCenter_ShowLeaderBoard() {}
  bool GameCenter_IsGameCenterAuthenticated() const { return false; }
  void GameCenter_ReportScore(long long score, const std::string& leaderboardIdentifier) {}
  void SetLocalData(const std::string& key, const std::string& data) {}
  std::string GetLocalData(const std::string& key) const { return {}; }
};
