#pragma once
// The game's uniform random generator (xoshiro256**, seedable, the same sequence on every
// platform for a given seed).
//
// Ranges: Range(int a, int b) yields a .. b-1, and a when b <= a + 1. Range(float a, float b)
// and Range(double a, double b) may yield both ends. Value() is in [0, 1], both ends included.
#include <cstdint>

namespace eng {

class Rng {
 public:
  explicit Rng(std::uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }
  void Seed(std::uint64_t seed);

  std::uint64_t NextU64();
  // Uniform in 0 .. n-1 without bias; 0 when n is 0.
  std::uint64_t Below(std::uint64_t n);

  int Range(int a, int b);
  float Range(float a, float b);
  double Range(double a, double b);
  float Value();

  // How a float or double draw maps 64 raw bits onto [a, b].
  static float FloatFromBits(std::uint64_t raw, float a, float b);
  static double DoubleFromBits(std::uint64_t raw, double a, double b);

 private:
  std::uint64_t s_[4];
};

namespace Random {
// The one generator game code draws from.
Rng& Shared();
void Seed(std::uint64_t seed);
inline int Range(int a, int b) { return Shared().Range(a, b); }
inline float Range(float a, float b) { return Shared().Range(a, b); }
inline double Range(double a, double b) { return Shared().Range(a, b); }
inline float Value() { return Shared().Value(); }
}  // namespace Random

}  // namespace eng
