#pragma once
// The two sound switches, effects and music, stored on the device as "1" or "0" under "IsSound"
// and "IsBGM" in the local-data save file and, enciphered, in the player preferences.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/values/Masked.h"

class LocalStorage;

class GameSettingManager : public eng::Component {
 public:
  explicit GameSettingManager(LocalStorage& storage) : storage_(storage) {}

  eng::MaskedBool IsSound = true;
  eng::MaskedBool IsBGM = true;

  // Reads both switches; an absent switch is on and stored as "1".
  void Awake() override;

  void BGM_On();
  void BGM_Off();
  void Sound_On();
  void Sound_Off();

  // The stored text of a switch, or nothing.
  std::optional<std::string> GetSetting(const std::string& name);
  void SetSetting(const std::string& name, const std::string& text);

 private:
  void ReadSwitch(const std::string& name, eng::MaskedBool& value);
  std::string FileName() const;
  std::string PrefKey(const std::string& name) const;

  LocalStorage& storage_;
};
