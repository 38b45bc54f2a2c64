/*
 * Turns a local platform user into a signed token and hands it to the caller's callback before
 * Authenticate returns. The user id is looked up afresh at each successful sign-in, from the
 * configured id, the environment, the kept file or new random bytes, in that order. Only the token
 * is held in memory as the signed-in user.
 */
#include "platform/signin/PlatformSignIn.h"

#include <cstdlib>
#include <random>
#include <stdexcept>

#include "engine/core/Settings.h"
#include "engine/core/SignedToken.h"
#include "engine/save/AtomicFile.h"

namespace plat {

namespace {

std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    // The high half of the byte comes first, so 0xA7 gives "a7". The unsigned loop variable keeps
    // the index within 0 to 15.
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

std::string SystemRandom(size_t n) {
  std::random_device device;
  std::string out(n, '\0');
  for (auto& c : out) c = static_cast<char>(device() & 0xFF);
  return out;
}

// A kept id is one line of printable characters without spaces.
bool PlausibleId(const std::string& id) {
  if (id.empty() || id.size() > 128) return false;
  for (unsigned char c : id)
    if (c <= 0x20 || c >= 0x7F) return false;
  return true;
}

}  // namespace

const char* SignInServiceName(SignInService service) {
  return service == SignInService::GamesService ? "games" : "gamecenter";
}

PlatformSignIn::PlatformSignIn(SignInService service, std::filesystem::path dataFolder)
    : service_(service), dataFolder_(std::move(dataFolder)), secret_(eng::Settings::instance().get("signin.secret")) {}

std::filesystem::path PlatformSignIn::IdFile() const {
  return dataFolder_ / (std::string("signin-") + SignInServiceName(service_) + "-user");
}

std::string PlatformSignIn::ResolveUserId() {
  if (!configured_.empty()) return configured_;
  const char* env = std::getenv(service_ == SignInService::GamesService ? "GRUMBLE_SIGNIN_GAMES_USER"
                                                                        : "GRUMBLE_SIGNIN_GAMECENTER_USER");
  if (env && *env) return env;
  if (auto kept = eng::readWholeFile(IdFile())) {
    std::string id = *kept;
    while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
    // A kept text that is empty, too long or has spaces inside is passed over, and a newly made id
    // then replaces it in the file.
    if (PlausibleId(id)) return id;
  }
  std::string bytes = random_ ? random_(16) : SystemRandom(16);
  // 16 bytes give 32 hex digits, so an id has 33 characters with "g" or 34 with "G:", well within
  // the 128 that PlausibleId accepts when it is read back.
  std::string id = std::string(service_ == SignInService::GamesService ? "g" : "G:") + Hex(bytes);
  std::filesystem::create_directories(dataFolder_);
  eng::writeFileAtomic(IdFile(), id + "\n");
  return id;
}

void PlatformSignIn::Authenticate(const Callback& done) {
  ++attempts_;
  // This throw comes after the attempt is counted but before the planned result is used up, so
  // that result still waits for the next call.
  if (!hasLocalUser_) throw std::runtime_error("no local platform user to authenticate");
  SignInResult result = next_;
  next_ = SignInResult::Success;
  if (result != SignInResult::Success) {
    if (done) done(false, std::string());
    return;
  }
  // Resolving and signing come before any state changes: if either throws, the earlier sign-in
  // state stands. The state is then set before the callback, which can already read UserId.
  std::string id = eng::SignToken(secret_, ResolveUserId());
  authenticated_ = true;
  userId_ = id;
  if (done) done(true, id);
}

void PlatformSignIn::SignOut() {
  authenticated_ = false;
  userId_.clear();
}

}  // namespace plat
