#include "engine/values/Masked.h"

#include <random>

namespace eng {

namespace masked_detail {

uint64_t nextMask() {
  // One generator per thread, seeded from the operating system.
  thread_local std::mt19937_64 gen = [] {
    std::random_device rd;
    std::seed_seq seq{rd(), rd(), rd(), rd()};
    return std::mt19937_64(seq);
  }();
  uint64_t m = 0;
  while (m == 0) m = gen();
  return m;
}

}  // namespace masked_detail

namespace {
// The key byte for position i of a text masked with m.
inline char keyByte(uint64_t m, size_t i) {
  uint64_t x = m + 0x9E3779B97F4A7C15ull * (i / 8 + 1);
  x ^= x >> 29;
  return static_cast<char>(static_cast<uint8_t>(x >> ((i % 8) * 8)));
}
}  // namespace

void MaskedString::store(const std::string& v) {
  mask_ = masked_detail::nextMask();
  masked_.resize(v.size());
  for (size_t i = 0; i < v.size(); ++i) masked_[i] = static_cast<char>(v[i] ^ keyByte(mask_, i));
}

std::string MaskedString::value() const {
  std::string out(masked_.size(), '\0');
  for (size_t i = 0; i < masked_.size(); ++i) out[i] = static_cast<char>(masked_[i] ^ keyByte(mask_, i));
  return out;
}

}  // namespace eng
