/*
 * Keeps the two sound switches in memory and mirrors them in the save file and the player
 * preferences. Awake fills the fields from storage, and the on and off operations store the new
 * text before they change the field. Reads prefer the file and use the preference when the file
 * yields nothing.
 */
#include "game/app/GameSettingManager.h"

#include "game/app/LocalStorage.h"
#include "game/app/StartupTrace.h"

void GameSettingManager::Awake() {
  ReadSwitch("IsSound", IsSound);
  ReadSwitch("IsBGM", IsBGM);
  StartupTrace::Step(std::string("GameSettingManager.Awake: sound ") + (IsSound ? "on" : "off") + ", music " +
                     (IsBGM ? "on" : "off"));
}

// Stored text other than "1" or "0" leaves the value as it was, which is on for a fresh component,
// and the stored text is not replaced.
void GameSettingManager::ReadSwitch(const std::string& name, eng::MaskedBool& value) {
  std::optional<std::string> stored = GetSetting(name);
  if (!stored) {
    value = true;
    SetSetting(name, "1");
  } else if (*stored == "1") {
    value = true;
  } else if (*stored == "0") {
    value = false;
  }
}

void GameSettingManager::BGM_On() {
  SetSetting("IsBGM", "1");
  IsBGM = true;
}
void GameSettingManager::BGM_Off() {
  SetSetting("IsBGM", "0");
  IsBGM = false;
}
void GameSettingManager::Sound_On() {
  SetSetting("IsSound", "1");
  IsSound = true;
}
void GameSettingManager::Sound_Off() {
  SetSetting("IsSound", "0");
  IsSound = false;
}

std::string GameSettingManager::FileName() const { return "LocalData_" + std::to_string(storage_.appId()) + ".es"; }
// The name follows the id without a separator: app id 5 and "IsBGM" give "LocalData_5IsBGM".
std::string GameSettingManager::PrefKey(const std::string& name) const {
  return "LocalData_" + std::to_string(storage_.appId()) + name;
}

std::optional<std::string> GameSettingManager::GetSetting(const std::string& name) {
  // The file first; a failure there is reported by the storage and the preference is read.
  if (std::optional<std::string> v = storage_.ReadFileString(FileName(), name, name)) return v;
  return storage_.GetPlayerPref_String(PrefKey(name), name);
}

void GameSettingManager::SetSetting(const std::string& name, const std::string& text) {
  storage_.SetPlayerPref_String(PrefKey(name), text, name);
  storage_.WriteFileString(FileName(), name, text, name);
}
