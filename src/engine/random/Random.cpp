/*
 * Draws uniform numbers from four 64-bit words of state. Seeding expands one value into those
 * words, NextU64 steps them, and integer, float and double draws all reduce to that step. A float
 * or double draw takes exactly one step, while an integer draw may take none or several. The
 * shared generator starts from two clocks, so a repeatable run has to call Random::Seed before it
 * draws.
 */
#include "engine/random/Random.h"

#include <algorithm>
#include <chrono>

namespace eng {

namespace {
// Advances x through the reference, so the four calls in Seed each yield a different word.
std::uint64_t splitmix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Rng::Seed(std::uint64_t seed) {
  for (auto& w : s_) w = splitmix(seed);
}

std::uint64_t Rng::NextU64() {
  const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

std::uint64_t Rng::Below(std::uint64_t n) {
  if (n == 0) return 0;
  // Rejection of the top partial block keeps every value equally likely.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % n;
  // For n = 6, UINT64_MAX % 6 is 3, so draws from UINT64_MAX - 3 up are repeated.
  std::uint64_t x;
  do {
    x = NextU64();
  } while (x >= limit);
  return x % n;
}

int Rng::Range(int a, int b) {
  // Compared in 64 bits because a + 1 would overflow at INT_MAX. This exit consumes no draw.
  if (static_cast<std::int64_t>(b) <= static_cast<std::int64_t>(a) + 1) return a;
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
  return static_cast<int>(a + static_cast<std::int64_t>(Below(span)));
}

float Rng::Range(float a, float b) { return FloatFromBits(NextU64(), a, b); }

float Rng::FloatFromBits(std::uint64_t raw, float a, float b) {
  // 24 random bits over 2^24 - 1 steps, so both ends occur.
  std::uint64_t bits = raw >> 40;
  // The ends are returned as given, since a + (b - a) can round to something other than b.
  if (bits == 0) return a;
  if (bits == 16777215u) return b;
  float u = static_cast<float>(bits) / 16777215.0f;
  float v = a + (b - a) * u;
  // Rounding may carry v past an end; min and max also allow a > b.
  return std::clamp(v, std::min(a, b), std::max(a, b));
}

double Rng::Range(double a, double b) { return DoubleFromBits(NextU64(), a, b); }

double Rng::DoubleFromBits(std::uint64_t raw, double a, double b) {
  std::uint64_t bits = raw >> 11;
  if (bits == 0) return a;
  if (bits == 9007199254740991u) return b;
  double u = static_cast<double>(bits) / 9007199254740991.0;
  double v = a + (b - a) * u;
  return std::clamp(v, std::min(a, b), std::max(a, b));
}

float Rng::Value() { return Range(0.0f, 1.0f); }

namespace Random {
Rng& Shared() {
  static Rng rng(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                 static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  return rng;
}
void Seed(std::uint64_t seed) { Shared().Seed(seed); }
}  // namespace Random

}  // namespace eng
