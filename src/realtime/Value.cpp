/*
 * Converts dynamically typed values to numbers and text, and merges property sets. Numeric
 * conversions saturate instead of overflowing and throw TypeError for types that are not numbers.
 * mergeProperties() is how RoomSession applies room and player changes, both its own and those
 * from the server.
 */
#include "realtime/Value.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace rt {

const char* valueTypeName(ValueType t) {
  switch (t) {
    case ValueType::Null: return "null";
    case ValueType::Bool: return "bool";
    case ValueType::Int: return "int";
    case ValueType::Long: return "long";
    case ValueType::Float: return "float";
    case ValueType::Double: return "double";
    case ValueType::String: return "string";
    case ValueType::Vector3: return "Vector3";
    case ValueType::Quaternion: return "Quaternion";
    case ValueType::Array: return "array";
  }
  return "unknown";
}

bool Value::isNumber() const {
  switch (type()) {
    case ValueType::Int:
    case ValueType::Long:
    case ValueType::Float:
    case ValueType::Double: return true;
    default: return false;
  }
}

namespace {
int64_t clampToLong(double d) {
  if (std::isnan(d)) return 0;
  // The bound is 2^63, which a double holds exactly while the largest int64_t does not fit, hence
  // >=. Casting a value outside the range would be undefined. 1e300 gives the maximum, -3.7 gives
  // -3.
  if (d >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
  if (d <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(d);
}
}  // namespace

int64_t Value::toLong() const {
  switch (type()) {
    case ValueType::Int: return asInt();
    case ValueType::Long: return asLong();
    case ValueType::Float: return clampToLong(asFloat());
    case ValueType::Double: return clampToLong(asDouble());
    // Bool and String end here too: "12" is not parsed.
    default: throw TypeError(std::string("value is ") + valueTypeName(type()) + ", not a number");
  }
}

// Saturates on the way down from 64 bits: 3000000000 gives 2147483647.
int32_t Value::toInt() const {
  int64_t l = toLong();
  if (l > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (l < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(l);
}

double Value::toDouble() const {
  switch (type()) {
    case ValueType::Int: return asInt();
    // Beyond 2^53 not every long has an exact double, so large values may be rounded.
    case ValueType::Long: return static_cast<double>(asLong());
    case ValueType::Float: return asFloat();
    case ValueType::Double: return asDouble();
    default: throw TypeError(std::string("value is ") + valueTypeName(type()) + ", not a number");
  }
}

std::string Value::toString() const {
  std::ostringstream os;
  switch (type()) {
    case ValueType::Null: return "";
    case ValueType::Bool: return asBool() ? "True" : "False";
    case ValueType::Int: return std::to_string(asInt());
    case ValueType::Long: return std::to_string(asLong());
    // Stream defaults keep six significant digits, so 1234567 prints as 1.23457e+06. The text is
    // for display, not for reading the value back.
    case ValueType::Float: os << asFloat(); break;
    case ValueType::Double: os << asDouble(); break;
    case ValueType::String: return asString();
    case ValueType::Vector3: os << asVector3(); break;
    case ValueType::Quaternion: {
      auto q = asQuaternion();
      os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
      break;
    }
    case ValueType::Array: {
      os << "[";
      const auto& a = asArray();
      // Recurses into nested arrays. Null prints as empty text, so 1, null, 3 becomes "[1, , 3]".
      for (size_t i = 0; i < a.size(); ++i) os << (i ? ", " : "") << a[i].toString();
      os << "]";
      break;
    }
  }
  return os.str();
}

// Null in changes deletes the key, so props gains no null entries here. The result tells whether
// anything really changed: {a:1, b:2} merged with {a:null, b:2, c:3} becomes {b:2, c:3} and
// returns true, while {b:2} alone returns false.
bool mergeProperties(Properties& props, const Properties& changes) {
  bool changed = false;
  for (const auto& [key, value] : changes) {
    if (value.isNull()) {
      changed |= props.erase(key) > 0;
      continue;
    }
    auto it = props.find(key);
    if (it == props.end()) {
      props.emplace(key, value);
      changed = true;
    } else if (!(it->second == value)) {
      it->second = value;
      changed = true;
    }
  }
  return changed;
}

}  // namespace rt
