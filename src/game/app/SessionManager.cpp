/*
 * Keeps each session tag in two places, the file and the preferences. Set writes both, Get asks
 * the file first and falls back to the preferences, and Reset clears both.
 */
#include "game/app/SessionManager.h"

std::string SessionManager::Get(const std::string& tag, const std::string& absent) {
  const std::string fromFile = storage_.ReadFileString(FileName(), tag).value_or(absent);
  // A file value equal to the default counts as absent: with no type in the file and "Google" in
  // the preferences, the result is "Google".
  if (fromFile != absent) return fromFile;
  return storage_.GetPlayerPref_String(PrefKey(tag)).value_or(absent);
}

void SessionManager::Set(const std::string& tag, const std::string& value) {
  storage_.SetPlayerPref_String(PrefKey(tag), value);
  storage_.WriteFileString(FileName(), tag, value);
}

std::string SessionManager::GetSessionType() { return Get("SessionType", "Guest"); }
std::string SessionManager::GetSessionID() { return Get("SessionID", ""); }

void SessionManager::SetSessionType(const std::string& sType) {
  if (sType == "Guest") return;
  Set("SessionType", sType);
}

void SessionManager::SetSessionID(const std::string& sID) {
  if (sID.empty()) return;
  Set("SessionID", sID);
}

void SessionManager::Reset() {
  try {
    // Lands in the silent handler below, so a missing file goes unreported and the preferences are
    // still cleared.
    if (!storage_.files().fileExists(FileName())) throw std::runtime_error("");  // nothing to delete
    auto batch = storage_.files().openBatch(FileName(), storage_.encrypted());
    batch.deleteKey("SessionType");
    batch.deleteKey("SessionID");
    batch.commit();
  } catch (const eng::SaveError& e) {
    storage_.report(std::string("SessionManager.Reset / ") + e.what());
  } catch (const std::exception&) {
  }
  storage_.DeletePlayerPref(PrefKey("SessionType"));
  storage_.DeletePlayerPref(PrefKey("SessionID"));
}
