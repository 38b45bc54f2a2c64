/*
 * Reads and stores the values that identify the player on this device, each kept in a save file
 * and in the player preferences. Reads try the file first and then the preference. GetDeviceID
 * only looks for an existing id; when it returns empty text, SetDeviceID must be called to build
 * one from the device's unique identifier.
 */
#include "game/app/InstantDeviceID.h"

#include <openssl/rand.h>

#include <charconv>

#include "engine/core/Settings.h"
#include "engine/save/AtomicFile.h"

namespace {

std::string trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  const size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// Each byte becomes two digits, high half first: 0xA7 gives "a7", and 16 bytes give 32 characters.
std::optional<std::string> randomHex(size_t bytes) {
  std::string raw(bytes, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), static_cast<int>(bytes)) != 1) return std::nullopt;
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : raw) {
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

}  // namespace

std::optional<std::string> InstantDeviceID::DeviceUniqueIdentifier() {
  const std::string source = storage_.settings().get("device.id_source");
  // Failures inside are thrown and end in the catch below, so callers see a single outcome for all
  // of them: a report and no value.
  try {
    if (source.rfind("fixed:", 0) == 0) return source.substr(6);
    if (source == "machine-id") {
      auto text = eng::readWholeFile("/etc/machine-id");
      if (!text) throw std::runtime_error("/etc/machine-id does not exist");
      return trim(*text);
    }
    if (source == "random" || source.empty()) {
      const auto path = storage_.dataFolder() / kIdentifierFile;
      if (auto text = eng::readWholeFile(path)) {
        const std::string id = trim(*text);
        // A blank file counts as absent, so a new identifier is made and written over it.
        if (!id.empty()) return id;
      }
      auto made = randomHex(16);
      if (!made) throw std::runtime_error("no random bytes for the device identifier");
      eng::writeFileAtomic(path, *made + "\n");
      return made;
    }
    throw std::runtime_error("unknown device.id_source (random, machine-id or fixed:<id>)");
  } catch (const std::exception& e) {
    storage_.report(std::string("InstantDeviceID / device identifier / ") + e.what());
    return std::nullopt;
  }
}

std::string InstantDeviceID::GetDeviceID() {
  if (deviceID.empty()) {
    if (auto fromFile = storage_.ReadFileString(FileName(), "InstantDeviceID")) deviceID = *fromFile;
  }
  if (!deviceID.empty()) return deviceID;
  // A preference hit is kept in memory for this run but not copied back to the file.
  if (auto pref = storage_.GetPlayerPref_String(PrefKey("InstantDeviceID"))) deviceID = *pref;
  return deviceID;
}

bool InstantDeviceID::SetDeviceID() {
  auto identifier = DeviceUniqueIdentifier();
  if (!identifier) return false;
  if (identifier->size() < 4) {
    storage_.report("InstantDeviceID.SetDeviceID / the device identifier is shorter than 4 characters");
    return false;
  }
  // An identifier "a1b2c3d4" at tick 638000000000000000 gives "a1b2638000000000000000".
  deviceID = identifier->substr(0, 4) + std::to_string(storage_.utcNowTicks());
  storage_.SetPlayerPref_String(PrefKey("InstantDeviceID"), deviceID);
  storage_.WriteFileString(FileName(), "InstantDeviceID", deviceID);
  return true;
}

int InstantDeviceID::GetUniqueID() {
  // A 0 in the file means no id has been assigned, so the preference is still consulted.
  if (auto fromFile = storage_.ReadFileInt(FileName(), "UniqueID"); fromFile && *fromFile != 0) return *fromFile;
  auto pref = storage_.GetPlayerPref_String(PrefKey("UniqueID"));
  if (!pref) return 0;
  int v = 0;
  auto [p, ec] = std::from_chars(pref->data(), pref->data() + pref->size(), v);
  // from_chars stops at the first character that does not fit, so without the end check "12x"
  // would pass as 12.
  if (ec != std::errc() || p != pref->data() + pref->size()) {
    storage_.report("InstantDeviceID.GetUniqueID / the stored unique id is not a number");
    return 0;
  }
  return v;
}

void InstantDeviceID::SetUniqueID(int uniqueID) {
  storage_.SetPlayerPref_String(PrefKey("UniqueID"), std::to_string(uniqueID));
  storage_.WriteFileInt(FileName(), "UniqueID", uniqueID);
}

std::string InstantDeviceID::GetNickName() {
  const std::string fromFile = storage_.ReadFileString(FileName(), "NickName").value_or("Guest");
  // "Guest" doubles as the marker for no name, so even a stored "Guest" leads on to the
  // preference.
  if (fromFile != "Guest") return fromFile;
  return storage_.GetPlayerPref_String(PrefKey("NickName")).value_or("Guest");
}

void InstantDeviceID::SetNickName(const std::string& nickName) {
  storage_.SetPlayerPref_String(PrefKey("NickName"), nickName);
  storage_.WriteFileString(FileName(), "NickName", nickName);
}

int64_t InstantDeviceID::getPOSIXTime() {
  const int64_t ticks = storage_.utcNowTicks() - LocalStorage::kTicksAtUnixEpoch;
  return ticks / LocalStorage::kTicksPerSecond;
}

// The id in memory and the preference copy stay, so GetDeviceID can still return the old id
// afterwards.
void InstantDeviceID::Reset() { storage_.DeleteFileTag(FileName(), "InstantDeviceID"); }
