/*
 * Measures a request record against its size bounds and names the first thing over one. The whole
 * text is measured before it is parsed, then Walk() goes through the JSON depth first, checking
 * field names and strings.
 */
#include "FieldBounds.h"

namespace localbackend {

namespace {

using Json = eng::json::Json;

std::optional<std::string> Over(const std::string& name, size_t size, size_t bound) {
  if (size <= bound) return std::nullopt;
  return name + ": " + std::to_string(size) + " bytes, at most " + std::to_string(bound);
}

std::optional<std::string> Walk(const Json& j, const std::string& name) {
  if (j.is_string()) return Over(name, j.get_ref<const std::string&>().size(), FieldBound(name));
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (auto bad = Over("a field name", it.key().size(), kMaxNameBytes)) return bad;
      if (auto bad = Walk(it.value(), it.key())) return bad;
    }
  } else if (j.is_array()) {
    // Items take the name of the field holding the array, so each string in a "Name" array may
    // have 64 bytes.
    for (const Json& item : j)
      if (auto bad = Walk(item, name)) return bad;
  }
  return std::nullopt;
}

}  // namespace

size_t FieldBound(const std::string& name) {
  if (name == "DeviceID" || name == "RealDeviceID" || name == "Platform" || name == "Type" || name == "Localization" ||
      name == "key")
    return kMaxIdBytes;
  if (name == "ID") return kMaxSignInIdBytes;
  if (name == "NickName" || name == "Name" || name == "ClanName") return kMaxNameBytes;
  // Unlisted names end here, as does a bare top-level string, which Walk() gets with an empty
  // name.
  return kMaxJsonTextBytes;
}

std::optional<std::string> OversizedField(const std::string& recordText) {
  if (auto bad = Over("the record", recordText.size(), kMaxRecordBytes)) return bad;
  Json j;
  try {
    j = eng::json::parse(recordText);
  } catch (const eng::json::Error&) {
    return std::nullopt;  // not JSON: the handler refuses it as unreadable
  }
  return Walk(j, "");
}

}  // namespace localbackend
