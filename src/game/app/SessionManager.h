#pragma once
// How the player signed in: the session type ("Guest" until a social sign-in succeeds, then
// "Google" or "GameCenter") and that service's user id. Kept in the "LocalData_<AppID>.es" file
// (tags "SessionType", "SessionID") and, enciphered, in the preferences
// ("LocalData_<AppID>SessionType", "LocalData_<AppID>SessionID"); no memory layer.
#include <string>

#include "engine/core/Component.h"
#include "game/app/LocalStorage.h"

class SessionManager : public eng::Component {
 public:
  explicit SessionManager(LocalStorage& storage) : storage_(storage) {}

  std::string GetSessionType();
  // "Guest" is never stored.
  void SetSessionType(const std::string& sType);
  std::string GetSessionID();
  // An empty id is never stored.
  void SetSessionID(const std::string& sID);
  void Reset();

  std::string FileName() const { return "LocalData_" + std::to_string(storage_.appId()) + ".es"; }
  std::string PrefKey(const std::string& tag) const { return "LocalData_" + std::to_string(storage_.appId()) + tag; }

 private:
  std::string Get(const std::string& tag, const std::string& absent);
  void Set(const std::string& tag, const std::string& value);

  LocalStorage& storage_;
};
