#pragma once
// The three values that identify the player on this device: the device id the game makes on its
// first start (the first 4 characters of the device's unique identifier and the UTC time in
// ticks), the numeric unique id the backend assigns, and the nickname. Kept in the file
// "LocalData_<AppID>.es" (tags "InstantDeviceID", "UniqueID", "NickName") and, enciphered, in the
// preferences "LocalData_<AppID>" + tag.
//
// The device's unique identifier comes from the setting "device.id_source": "random" (default; a
// random identifier made once and kept in the data folder), "machine-id" (/etc/machine-id) or
// "fixed:<id>".
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "game/app/LocalStorage.h"

class InstantDeviceID : public eng::Component {
 public:
  static constexpr const char* kIdentifierFile = "device-identifier";

  explicit InstantDeviceID(LocalStorage& storage) : storage_(storage) { storage_.rebuildAsInt("UniqueID"); }

  // The device id of this run; empty until found or made.
  std::string deviceID;

  // The stored device id, or the empty text when none is stored.
  std::string GetDeviceID();
  // Makes and stores a new device id. False (reported, nothing stored) when the device's unique
  // identifier is missing or shorter than 4 characters.
  bool SetDeviceID();
  int GetUniqueID();
  void SetUniqueID(int uniqueID);
  std::string GetNickName();
  void SetNickName(const std::string& nickName);
  // Whole seconds since 1970-01-01 00:00 UTC.
  int64_t getPOSIXTime();
  // Deletes the file copy of the device id only.
  void Reset();

  // The device's unique identifier per the setting; nothing (reported) when it cannot be had.
  std::optional<std::string> DeviceUniqueIdentifier();

  std::string FileName() const { return "LocalData_" + std::to_string(storage_.appId()) + ".es"; }
  std::string PrefKey(const std::string& tag) const { return "LocalData_" + std::to_string(storage_.appId()) + tag; }

 private:
  LocalStorage& storage_;
};
