#pragma once
// A value that travels in remote calls, instantiation data and properties: null, bool, int32,
// int64, float, double, string, Vector3, Quaternion or an array of values.
//
// Typed getters (asInt, asString, ...) are strict: asking for another type throws rt::TypeError,
// the way a handler reading a field of the wrong type fails. The to* getters convert between the
// numeric types.
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace rt {

class TypeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class ValueType : uint8_t {
  Null = 0,
  Bool = 1,
  Int = 2,
  Long = 3,
  Float = 4,
  Double = 5,
  String = 6,
  Vector3 = 7,
  Quaternion = 8,
  Array = 9,
};
const char* valueTypeName(ValueType t);

class Value;
using ValueArray = std::vector<Value>;

class Value {
 public:
  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : v_(b) {}
  Value(int32_t i) : v_(i) {}
  Value(int64_t l) : v_(l) {}
  Value(float f) : v_(f) {}
  Value(double d) : v_(d) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(eng::Vector3 v) : v_(v) {}
  Value(eng::Quaternion q) : v_(q) {}
  Value(ValueArray a) : v_(std::move(a)) {}

  ValueType type() const { return static_cast<ValueType>(v_.index()); }
  bool isNull() const { return type() == ValueType::Null; }
  bool isNumber() const;

  bool asBool() const { return get<bool>(ValueType::Bool); }
  int32_t asInt() const { return get<int32_t>(ValueType::Int); }
  int64_t asLong() const { return get<int64_t>(ValueType::Long); }
  float asFloat() const { return get<float>(ValueType::Float); }
  double asDouble() const { return get<double>(ValueType::Double); }
  const std::string& asString() const { return get<std::string>(ValueType::String); }
  eng::Vector3 asVector3() const { return get<eng::Vector3>(ValueType::Vector3); }
  eng::Quaternion asQuaternion() const { return get<eng::Quaternion>(ValueType::Quaternion); }
  const ValueArray& asArray() const { return get<ValueArray>(ValueType::Array); }

  // Numeric conversions from any numeric type (int32 toward zero for floating values);
  // TypeError for non-numbers.
  int32_t toInt() const;
  int64_t toLong() const;
  double toDouble() const;
  // Text for logs and "as text" reads: strings as they are, numbers in decimal, null as "".
  std::string toString() const;

  bool operator==(const Value& o) const { return v_ == o.v_; }

 private:
  template <class T>
  const T& get(ValueType want) const {
    if (const T* p = std::get_if<T>(&v_)) return *p;
    throw TypeError(std::string("value is ") + valueTypeName(type()) + ", not " + valueTypeName(want));
  }
  std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, eng::Vector3, eng::Quaternion,
               ValueArray>
      v_;
};

// String-keyed properties of a room or a player. Setting a key to null removes it.
using Properties = std::map<std::string, Value>;

// Merges changes into props: null values erase their key. Returns true when anything changed.
bool mergeProperties(Properties& props, const Properties& changes);

}  // namespace rt
