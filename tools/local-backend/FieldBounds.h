#pragma once
// Size bounds of what the backend stores: every text field of a request record has a bound by its
// name (device ids, sign-in ids, names) or the general bound of a JSON text, and the record as a
// whole has one. A request over any of them is refused before a handler sees it, so nothing of it
// is stored.
#include <cstddef>
#include <optional>
#include <string>

#include "engine/json/Record.h"

namespace localbackend {

inline constexpr size_t kMaxRecordBytes = 2u << 20;      // a whole request record
inline constexpr size_t kMaxJsonTextBytes = 256u << 10;  // a JSON text inside a record (user data, notes)
inline constexpr size_t kMaxIdBytes = 128;               // device ids, platform, sign-in type
inline constexpr size_t kMaxSignInIdBytes = 1024;        // a sign-in id (a signed token)
inline constexpr size_t kMaxNameBytes = 64;              // nicknames and other names
inline constexpr size_t kMaxErrorReportBytes = 64u << 10;

// The bound of a text field by its name.
size_t FieldBound(const std::string& name);
// What is over its bound in a record text ("DeviceID: 5242880 bytes, at most 128"), or nothing.
std::optional<std::string> OversizedField(const std::string& recordText);

}  // namespace localbackend
