/*
 * Signs and verifies with hex keys and raw signatures against a standard vector, then round-trips
 * the unpadded URL form of base64 and feeds both parts malformed input.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Ed25519.h"

namespace {

// Seed and public key are 64 hex digits for 32 bytes each, while a signature is 64 raw bytes.
const std::string kSeed = "9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60";
const std::string kPublic = "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a";

TEST(Ed25519, SignsAsTheStandardTestVectorAndVerifiesOnlyTheSameMessageAndKey) {
  EXPECT_EQ(eng::Ed25519PublicKey(kSeed), kPublic);
  std::string sig = eng::Ed25519Sign(kSeed, "");
  ASSERT_EQ(sig.size(), 64u);
  // First bytes of the RFC 8032 test 1 signature of the empty message.
  EXPECT_EQ(static_cast<unsigned char>(sig[0]), 0xe5);
  EXPECT_EQ(static_cast<unsigned char>(sig[1]), 0x56);
  EXPECT_TRUE(eng::Ed25519Verify(kPublic, "", sig));

  std::string message = R"({"order":"GPA.1","product":"item_002"})";
  std::string good = eng::Ed25519Sign(kSeed, message);
  EXPECT_TRUE(eng::Ed25519Verify(kPublic, message, good));
  std::string flipped = good;
  // One changed bit keeps the length at 64, so this case can't be refused for its size as the
  // short signature can.
  flipped[10] ^= 1;
  std::string other = eng::Ed25519PublicKey(std::string(64, '1'));
  struct Case {
    const char* name;
    std::string key, message, signature;
  } cases[] = {
      {"flipped signature", kPublic, message, flipped},
      {"other message", kPublic, message + " ", good},
      {"other key", other, message, good},
      {"short signature", kPublic, message, good.substr(0, 63)},
      {"key not hex", std::string(64, 'z'), message, good},
      {"short key", kPublic.substr(2), message, good},
  };
  for (const auto& c : cases) EXPECT_FALSE(eng::Ed25519Verify(c.key, c.message, c.signature)) << c.name;
  // A malformed seed makes signing throw, whereas the malformed keys above only make verification
  // return false.
  EXPECT_THROW(eng::Ed25519Sign("abc", message), std::invalid_argument);
}

TEST(Ed25519, Base64UrlRoundTripsEveryLengthAndRefusesForeignText) {
  std::string bytes;
  for (int i = 0; i < 40; ++i) {
    auto text = eng::Base64UrlEncode(bytes);
    EXPECT_EQ(text.find_first_of("+/="), std::string::npos);
    auto back = eng::Base64UrlDecode(text);
    ASSERT_TRUE(back) << i;
    EXPECT_EQ(*back, bytes);
    bytes.push_back(static_cast<char>(i * 37 + 250));
  }
  // The last six bits of "hi?" are all ones, value 63, which is "_" here and "/" in standard
  // base64.
  EXPECT_EQ(eng::Base64UrlEncode("hi?"), "aGk_");
  // A lone character holds only six bits, less than a byte; "aH" decodes to one byte but leaves
  // the nonzero bits 0111 over.
  for (const char* bad : {"a", "aGk/", "aG=k", "aGk_\n", "aH"}) EXPECT_FALSE(eng::Base64UrlDecode(bad)) << bad;
}

}  // namespace
