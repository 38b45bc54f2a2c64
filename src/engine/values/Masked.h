#pragma once
// Tamper-resistant values: a number, flag or text that is kept XOR-masked in memory with a random
// mask chosen per instance (and renewed on every store), so a memory scanner looking for the plain
// value does not find it. To callers they behave like the plain value: construct from it, assign
// it, read it back (implicitly or with value()).
//
//   eng::MaskedInt coins = 10;  coins += 5;  int c = coins;
//
// The mask source is an internal generator seeded from the operating system; it has nothing to do
// with game randomness, so it does not disturb a seeded game run.
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

namespace eng {

namespace masked_detail {
// A fresh 64-bit mask. Never returns 0.
uint64_t nextMask();
}  // namespace masked_detail

// Masked scalar (int32, uint32, double, bool).
template <class T>
class Masked {
  static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= 8, "scalar types only");

 public:
  Masked() { store(T{}); }
  Masked(T v) { store(v); }  // NOLINT(google-explicit-constructor): stands in for the plain value
  Masked(const Masked& o) { store(o.value()); }
  Masked& operator=(const Masked& o) {
    store(o.value());
    return *this;
  }
  Masked& operator=(T v) {
    store(v);
    return *this;
  }

  T value() const {
    uint64_t bits = masked_ ^ mask_;
    T v;
    std::memcpy(&v, &bits, sizeof(T));
    return v;
  }
  operator T() const { return value(); }  // NOLINT(google-explicit-constructor)

  template <class U = T, class = std::enable_if_t<!std::is_same_v<U, bool>>>
  Masked& operator+=(T d) {
    return *this = static_cast<T>(value() + d);
  }
  template <class U = T, class = std::enable_if_t<!std::is_same_v<U, bool>>>
  Masked& operator-=(T d) {
    return *this = static_cast<T>(value() - d);
  }
  template <class U = T, class = std::enable_if_t<!std::is_same_v<U, bool>>>
  Masked& operator*=(T d) {
    return *this = static_cast<T>(value() * d);
  }
  template <class U = T, class = std::enable_if_t<std::is_integral_v<U> && !std::is_same_v<U, bool>>>
  Masked& operator++() {
    return *this = static_cast<T>(value() + 1);
  }
  template <class U = T, class = std::enable_if_t<std::is_integral_v<U> && !std::is_same_v<U, bool>>>
  T operator++(int) {
    T old = value();
    *this = static_cast<T>(old + 1);
    return old;
  }
  template <class U = T, class = std::enable_if_t<std::is_integral_v<U> && !std::is_same_v<U, bool>>>
  Masked& operator--() {
    return *this = static_cast<T>(value() - 1);
  }
  template <class U = T, class = std::enable_if_t<std::is_integral_v<U> && !std::is_same_v<U, bool>>>
  T operator--(int) {
    T old = value();
    *this = static_cast<T>(old - 1);
    return old;
  }

  // The stored pattern differs from the plain value's bits (for tests of the masking itself).
  uint64_t rawBits() const { return masked_; }

 private:
  void store(T v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof(T));
    mask_ = masked_detail::nextMask();
    masked_ = bits ^ mask_;
  }

  uint64_t mask_ = 0;
  uint64_t masked_ = 0;
};

// Masked text. The characters are XOR-ed with a per-instance key stream.
class MaskedString {
 public:
  MaskedString() { store({}); }
  MaskedString(const std::string& v) { store(v); }                            // NOLINT(google-explicit-constructor)
  MaskedString(const char* v) { store(v ? std::string(v) : std::string()); }  // NOLINT
  MaskedString(const MaskedString& o) { store(o.value()); }
  MaskedString& operator=(const MaskedString& o) {
    store(o.value());
    return *this;
  }
  MaskedString& operator=(const std::string& v) {
    store(v);
    return *this;
  }

  std::string value() const;
  operator std::string() const { return value(); }  // NOLINT(google-explicit-constructor)
  size_t size() const { return masked_.size(); }
  bool empty() const { return masked_.empty(); }
  const std::string& rawBytes() const { return masked_; }

  friend bool operator==(const MaskedString& a, const MaskedString& b) { return a.value() == b.value(); }
  friend bool operator==(const MaskedString& a, const std::string& b) { return a.value() == b; }
  friend bool operator==(const MaskedString& a, const char* b) { return b && a.value() == b; }

 private:
  void store(const std::string& v);

  uint64_t mask_ = 0;
  std::string masked_;
};

using MaskedInt = Masked<int32_t>;
using MaskedUInt = Masked<uint32_t>;
using MaskedDouble = Masked<double>;
using MaskedBool = Masked<bool>;

}  // namespace eng
