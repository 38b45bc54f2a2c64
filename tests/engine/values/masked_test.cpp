/*
 * Checks that masked scalars and strings give back the value they were given while their stored
 * form differs from the plain one, and that arithmetic behaves as on the plain types.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "engine/values/Masked.h"

template <class T>
uint64_t plainBits(T v) {
  uint64_t b = 0;
  std::memcpy(&b, &v, sizeof(T));
  return b;
}

TEST(Masked, ScalarsReadBackPlainAndStoreMasked) {
  eng::MaskedInt i = -123456;
  eng::MaskedUInt u = 0xFFFFFFFFu;
  eng::MaskedDouble d = 1234.5678;
  eng::MaskedBool b = true;
  EXPECT_EQ(int(i), -123456);
  EXPECT_EQ(u.value(), 0xFFFFFFFFu);
  EXPECT_DOUBLE_EQ(d, 1234.5678);
  EXPECT_TRUE(b);
  EXPECT_NE(i.rawBits(), plainBits<int32_t>(-123456));
  EXPECT_NE(d.rawBits(), plainBits(1234.5678));
  // A copy has its own mask and the same value.
  eng::MaskedInt j = i;
  EXPECT_EQ(j.value(), -123456);
  EXPECT_NE(j.rawBits(), i.rawBits());
}

TEST(Masked, Arithmetic) {
  eng::MaskedInt i = 10;
  i += 5;
  ++i;
  // The postfix form returns the old 16 and leaves 17, from which 7 is then taken to give 10.
  EXPECT_EQ(i++, 16);
  i -= 7;
  EXPECT_EQ(i.value(), 10);
  eng::MaskedUInt u = 0;
  --u;  // unsigned wrap-around like the plain type
  EXPECT_EQ(u.value(), std::numeric_limits<uint32_t>::max());
  eng::MaskedDouble d = 2.5;
  d *= 2;
  EXPECT_EQ(d.value(), 5.0);
  eng::MaskedBool b;
  EXPECT_FALSE(b);
  b = true;
  EXPECT_TRUE(b.value());
}

TEST(Masked, Strings) {
  // The explicit length 9 keeps the zero byte and what follows it; without it the string would end
  // at "with".
  const std::string texts[] = {"", "coins", std::string("with\0zero", 9), "\xEC\x95\x88\xEB\x85\x95"};
  for (const auto& t : texts) {
    eng::MaskedString s = t;
    EXPECT_EQ(s.value(), t);
    EXPECT_EQ(s.size(), t.size());
    if (t.size() >= 4) {
      EXPECT_NE(s.rawBytes(), t);
    }
  }
  eng::MaskedString a = "x";
  a = std::string("replaced");
  EXPECT_TRUE(a == "replaced");
}
