#pragma once
// The platform sign-in services as the game uses them: the games-service sign-in (Android) and the
// game center (iOS). Each has a local platform user that can be asked to authenticate, reports
// success or failure with the platform account's user id, and can sign out.
//
// The stand-in signs in as a platform user id given in advance or one it makes once and keeps:
//   1. the id set with Configure (tests) or, failing that, the environment variable
//      GRUMBLE_SIGNIN_GAMES_USER / GRUMBLE_SIGNIN_GAMECENTER_USER;
//   2. else an id made from 16 random bytes on the first sign-in and kept in the file
//      "signin-<service>-user" of the data folder, so later runs sign in as the same user.
// Results are delivered synchronously, on the caller's (main) thread, from Authenticate. A test
// can make the next sign-in fail or be cancelled, or remove the local user.
//
// Like a real platform's sign-in, it hands the game a token that proves the user, not the bare
// id: "<id>.<code>" signed with the setting "signin.secret" (eng::SignToken), which the backend
// verifies. Knowing a player's platform id is then not enough to sign in as that player.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace plat {

enum class SignInService { GamesService, GameCenter };

// "games" or "gamecenter": the name used in the file and the environment variable.
const char* SignInServiceName(SignInService service);

enum class SignInResult { Success, Failed, Cancelled };

class PlatformSignIn {
 public:
  // Reports success (true) with the user's token, or failure (false) with an empty text.
  using Callback = std::function<void(bool success, const std::string& userId)>;

  PlatformSignIn(SignInService service, std::filesystem::path dataFolder);

  SignInService service() const { return service_; }

  // Sets the platform user id to sign in as (empty: the environment, else a generated one).
  void Configure(std::string userId) { configured_ = std::move(userId); }
  // Replaces the signing secret (by default the setting "signin.secret").
  void SetSigningSecret(std::string secret) { secret_ = std::move(secret); }
  // Replaces the random source of generated ids (tests); it returns raw bytes.
  void SetRandomSource(std::function<std::string(size_t bytes)> source) { random_ = std::move(source); }

  // Whether there is a local platform user to authenticate (a device without a platform account
  // has none).
  bool HasLocalUser() const { return hasLocalUser_; }
  void SetHasLocalUser(bool on) { hasLocalUser_ = on; }
  // The outcome of the next Authenticate (then Success again).
  void SetNextResult(SignInResult result) { next_ = result; }

  // Asks the local user to authenticate and reports the outcome. Throws std::runtime_error when
  // the service cannot start (no local user, or the generated id cannot be kept).
  void Authenticate(const Callback& done);
  void SignOut();

  bool IsAuthenticated() const { return authenticated_; }
  // The signed-in user's token; empty while signed out.
  const std::string& UserId() const { return userId_; }
  int AuthenticateCount() const { return attempts_; }

  // The file that keeps a generated id.
  std::filesystem::path IdFile() const;

 private:
  std::string ResolveUserId();

  SignInService service_;
  std::filesystem::path dataFolder_;
  std::string configured_;
  std::string secret_;
  std::function<std::string(size_t)> random_;
  bool hasLocalUser_ = true;
  SignInResult next_ = SignInResult::Success;
  bool authenticated_ = false;
  std::string userId_;
  int attempts_ = 0;
};

}  // namespace plat
