#pragma once
// JSON records with declared field order.
//
// A record lists its fields once:
//   struct REQ_Login { std::string ID; int Version = 0; GB_RECORD(REQ_Login, ID, Version) };
// Enumerations get their names with GB_ENUM (declares a 0-based enum class), GB_ENUM_NAMES (names
// for an enum declared elsewhere) or the GB_NESTED_* forms inside a class.
//
// Two writers, both compact and in declared field order:
//   write(v, EnumStyle::Number)  enumerations as numbers
//   write(v, EnumStyle::Name)    enumerations as their names
// The reader keeps the default of every field that is missing, accepts an enumeration as its number
// or its name, and throws eng::json::Error with the field path for anything it cannot convert.
// parse() limits nesting depth, so outside input cannot exhaust the stack.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/json/ForEach.h"

namespace eng::json {

using Json = nlohmann::ordered_json;

enum class EnumStyle { Number, Name };

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr int kDefaultMaxDepth = 64;

// Parses text; throws Error on malformed text or nesting deeper than maxDepth.
Json parse(std::string_view text, int maxDepth = kDefaultMaxDepth);

template <class E>
struct EnumEntry {
  E value;
  std::string_view name;
};

// ---- traits -------------------------------------------------------------------------------------

template <class T, class = void>
struct IsRecord : std::false_type {};
template <class T>
struct IsRecord<T, std::void_t<decltype(T::gbIsRecord)>> : std::true_type {};

template <class E, class = void>
struct HasEnumNames : std::false_type {};
template <class E>
struct HasEnumNames<E, std::void_t<decltype(gbEnumTable(static_cast<E*>(nullptr)))>> : std::true_type {};

template <class T>
struct IsVectorLike : std::false_type {};
template <class T, class A>
struct IsVectorLike<std::vector<T, A>> : std::true_type {};
template <class T, class A>
struct IsVectorLike<std::list<T, A>> : std::true_type {};

template <class T>
struct IsStringMap : std::false_type {};
template <class V, class C, class A>
struct IsStringMap<std::map<std::string, V, C, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Name of an enumeration value, or its number as text when it has no name.
template <class E>
std::string enumName(E v) {
  if constexpr (HasEnumNames<E>::value) {
    for (const auto& e : gbEnumTable(static_cast<E*>(nullptr)))
      if (e.value == v) return std::string(e.name);
  }
  return std::to_string(static_cast<long long>(v));
}

// Value of an enumeration from its name; nullopt when unknown.
template <class E>
std::optional<E> enumFromName(std::string_view name) {
  if constexpr (HasEnumNames<E>::value) {
    for (const auto& e : gbEnumTable(static_cast<E*>(nullptr)))
      if (e.name == name) return e.value;
  }
  return std::nullopt;
}

// ---- writing ------------------------------------------------------------------------------------

template <class T>
Json toJson(const T& v, EnumStyle style);

namespace detail {
template <class T>
void writeInto(Json& out, const T& v, EnumStyle style) {
  if constexpr (IsRecord<T>::value) {
    out = Json::object();
    const_cast<T&>(v).gbFields([&](const char* name, auto& field) { out[name] = toJson(field, style); });
  } else if constexpr (std::is_enum_v<T>) {
    if (style == EnumStyle::Name) out = enumName(v);
    else out = static_cast<std::underlying_type_t<T>>(v);
  } else if constexpr (IsVectorLike<T>::value) {
    out = Json::array();
    for (const auto& e : v) out.push_back(toJson(e, style));
  } else if constexpr (IsStringMap<T>::value) {
    out = Json::object();
    for (const auto& [k, e] : v) out[k] = toJson(e, style);
  } else if constexpr (IsOptional<T>::value) {
    if (v) out = toJson(*v, style);
    else out = nullptr;
  } else if constexpr (std::is_same_v<T, Json>) {
    out = v;
  } else {
    out = v;
  }
}
}  // namespace detail

template <class T>
Json toJson(const T& v, EnumStyle style) {
  Json j;
  detail::writeInto(j, v, style);
  return j;
}

// Compact text in declared field order.
template <class T>
std::string write(const T& v, EnumStyle style) {
  return toJson(v, style).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// ---- reading ------------------------------------------------------------------------------------

template <class T>
void fromJson(const Json& j, T& out, const std::string& path = "$");

namespace detail {
[[noreturn]] void fail(const std::string& path, const std::string& what);

template <class T>
void readNumber(const Json& j, T& out, const std::string& path) {
  if (j.is_boolean() && std::is_same_v<T, bool>) {
    out = j.get<bool>();
  } else if (j.is_number_integer() || j.is_number_unsigned()) {
    if constexpr (std::is_integral_v<T>) {
      if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) fail(path, "number out of range");
        out = static_cast<T>(u);
      } else {
        auto s = j.get<std::int64_t>();
        if (s < static_cast<std::int64_t>(std::numeric_limits<T>::lowest()) ||
            (s > 0 && static_cast<std::uint64_t>(s) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
          fail(path, "number out of range");
        out = static_cast<T>(s);
      }
    } else {
      out = static_cast<T>(j.get<double>());
    }
  } else if (j.is_number_float()) {
    double d = j.get<double>();
    if constexpr (std::is_integral_v<T>) {
      if (d != static_cast<double>(static_cast<std::int64_t>(d))) fail(path, "expected a whole number");
      if (d < static_cast<double>(std::numeric_limits<T>::lowest()) ||
          d > static_cast<double>(std::numeric_limits<T>::max()))
        fail(path, "number out of range");
      out = static_cast<T>(d);
    } else {
      out = static_cast<T>(d);
    }
  } else {
    fail(path, "expected a number");
  }
}
}  // namespace detail

template <class T>
void fromJson(const Json& j, T& out, const std::string& path) {
  if constexpr (IsRecord<T>::value) {
    if (j.is_null()) return;
    if (!j.is_object()) detail::fail(path, "expected an object");
    out.gbFields([&](const char* name, auto& field) {
      auto it = j.find(name);
      if (it != j.end()) fromJson(*it, field, path + "." + name);
    });
  } else if constexpr (std::is_enum_v<T>) {
    if (j.is_string()) {
      auto e = enumFromName<T>(j.get<std::string>());
      if (!e) detail::fail(path, "unknown enumeration name '" + j.get<std::string>() + "'");
      out = *e;
    } else {
      std::underlying_type_t<T> n{};
      detail::readNumber(j, n, path);
      out = static_cast<T>(n);
    }
  } else if constexpr (IsVectorLike<T>::value) {
    if (j.is_null()) {
      out.clear();
      return;
    }
    if (!j.is_array()) detail::fail(path, "expected an array");
    out.clear();
    size_t i = 0;
    for (const auto& e : j) {
      typename T::value_type v{};
      fromJson(e, v, path + "[" + std::to_string(i++) + "]");
      out.push_back(std::move(v));
    }
  } else if constexpr (IsStringMap<T>::value) {
    if (j.is_null()) {
      out.clear();
      return;
    }
    if (!j.is_object()) detail::fail(path, "expected an object");
    out.clear();
    for (auto it = j.begin(); it != j.end(); ++it) {
      typename T::mapped_type v{};
      fromJson(it.value(), v, path + "." + it.key());
      out.emplace(it.key(), std::move(v));
    }
  } else if constexpr (IsOptional<T>::value) {
    if (j.is_null()) {
      out.reset();
    } else {
      typename T::value_type v{};
      fromJson(j, v, path);
      out = std::move(v);
    }
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (j.is_null()) out.clear();
    else if (j.is_string()) out = j.get<std::string>();
    else detail::fail(path, "expected a string");
  } else if constexpr (std::is_same_v<T, Json>) {
    out = j;
  } else if constexpr (std::is_arithmetic_v<T>) {
    detail::readNumber(j, out, path);
  } else {
    static_assert(sizeof(T) == 0, "type cannot be read from JSON");
  }
}

// Parses text and reads it into a record (missing fields keep their defaults).
template <class T>
T read(std::string_view text, int maxDepth = kDefaultMaxDepth) {
  T v{};
  fromJson(parse(text, maxDepth), v);
  return v;
}

}  // namespace eng::json

// ---- declaration macros -------------------------------------------------------------------------

#define GB_RECORD_FIELD_(obj, name) f(#name, obj.name);
#define GB_RECORD(Type, ...)                            \
  static constexpr bool gbIsRecord = true;              \
  template <class F>                                    \
  void gbFields(F&& f) {                                \
    GB_FOR_EACH(GB_RECORD_FIELD_, (*this), __VA_ARGS__) \
  }

#define GB_ENUM_ENTRY_(E, v) ::eng::json::EnumEntry<E>{E::v, #v},
#define GB_ENUM_TABLE_(E, ...)                                                                             \
  inline const std::vector<::eng::json::EnumEntry<E>>& gbEnumTable(E*) {                                   \
    static const std::vector<::eng::json::EnumEntry<E>> t = {GB_FOR_EACH(GB_ENUM_ENTRY_, E, __VA_ARGS__)}; \
    return t;                                                                                              \
  }

// Declares `enum class E { a, b, c }` (0-based) with its names, at namespace scope.
#define GB_ENUM(E, ...)         \
  enum class E { __VA_ARGS__ }; \
  GB_ENUM_TABLE_(E, __VA_ARGS__)
// Names for an enumeration declared elsewhere (same namespace as the enumeration).
#define GB_ENUM_NAMES(E, ...) GB_ENUM_TABLE_(E, __VA_ARGS__)
// Inside a class: a nested 0-based enumeration with its names.
#define GB_NESTED_ENUM(E, ...)  \
  enum class E { __VA_ARGS__ }; \
  friend GB_ENUM_TABLE_(E, __VA_ARGS__)
#define GB_NESTED_ENUM_NAMES(E, ...) friend GB_ENUM_TABLE_(E, __VA_ARGS__)
