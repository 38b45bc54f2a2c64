/*
 * Pins the cipher to known blocks and fixes the layout of its two frames. The binary frame is a
 * readable 4-byte length followed by the enciphered blocks; the string frame has the blocks alone,
 * so the length of its text has to be recovered from trailing zeros. The remaining tests cover
 * refused input, the ways to set a key, strict Base64 and the repair of broken UTF-8. The small
 * helpers turn hex and text into bytes and back.
 */
#include <gtest/gtest.h>

#include <string>

#include "protocol/XTea.h"

using Tovix::Bytes;
using Tovix::CipherError;
using Tovix::XTea;

namespace {

Bytes hex(const std::string& h) {
  Bytes out;
  // Takes two digits at a time, so "4142" gives 0x41 and 0x42; an odd digit at the end is ignored.
  for (size_t i = 0; i + 1 < h.size(); i += 2)
    out.push_back(static_cast<uint8_t>(std::stoul(h.substr(i, 2), nullptr, 16)));
  return out;
}

std::string toHex(const uint8_t* p, size_t n) {
  static const char d[] = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    // High half first: 0x49 is written as 4 and then 9.
    s += d[p[i] >> 4];
    s += d[p[i] & 15];
  }
  return s;
}

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

}  // namespace

// The published XTEA vectors, reached through the string frame (whose first block is the data's
// first block) and through the binary frame (the block after the length prefix).
TEST(XTea, KnownAnswerBlocks) {
  struct Case {
    const char* key;
    const char* block;
    const char* cipher;
  } cases[] = {
      {"000102030405060708090a0b0c0d0e0f", "4142434445464748", "497df3d072612cb5"},
      {"00000000000000000000000000000000", "0000000000000000", "dee9d4d8f7131ed9"},
  };
  for (const auto& c : cases) {
    XTea tea;
    tea.SetKey(hex(c.key));
    Bytes block = hex(c.block);
    Bytes frame = tea.EncryptBinary(block);
    // A full block of data is still followed by a block of padding: 4 + 8 + 8 bytes. Just the
    // first cipher block is compared, as the known answer covers no padding.
    ASSERT_EQ(frame.size(), 20u);
    EXPECT_EQ(toHex(frame.data() + 4, 8), c.cipher) << c.block;
    Bytes sframe = tea.EncryptString(std::string(block.begin(), block.end()));
    ASSERT_EQ(sframe.size(), 16u);
    EXPECT_EQ(toHex(sframe.data(), 8), c.cipher);
    // Deciphering the known block gives the plain block back.
    Bytes back = frame;
    auto plain = tea.DecryptBinary(back);
    ASSERT_TRUE(plain);
    EXPECT_EQ(*plain, block);
  }
}

TEST(XTea, FrameLengths) {
  XTea tea(1u, 2u, 3u, 4u);
  struct Case {
    size_t n, frame;
  } cases[] = {{0, 12}, {3, 12}, {7, 12}, {8, 20}, {15, 20}, {16, 28}, {17, 28}};
  // The data grows to the next multiple of 8 above n, then 4 bytes are added: 7 gives 8 + 4 = 12,
  // while 8 gives 16 + 4 = 20.
  for (const auto& c : cases) {
    Bytes data(c.n, 0xAB);
    Bytes f = tea.EncryptBinary(data);
    EXPECT_EQ(f.size(), c.frame) << c.n;
    EXPECT_EQ(f[0] << 24 | f[1] << 16 | f[2] << 8 | f[3], static_cast<int>(c.n)) << "plain big-endian prefix";
    EXPECT_EQ(tea.EncryptString(std::string(c.n, 'x')).size(), c.frame - 4) << c.n;
  }
  // Offset and count select a slice.
  Bytes whole = bytesOf("0123456789");
  // Five bytes from offset 2; the prefix then declares 5, not the size of the whole input.
  auto part = tea.DecryptBinary(tea.EncryptBinary(whole, 2, 5));
  ASSERT_TRUE(part);
  EXPECT_EQ(*part, bytesOf("23456"));
  // Offset 8 plus 5 would end at 13, past the 10 bytes available.
  EXPECT_THROW(tea.EncryptBinary(whole, 8, 5), std::out_of_range);
}

TEST(XTea, RejectedFrames) {
  XTea tea(9u, 8u, 7u, 6u);
  // A frame is 4 bytes plus whole blocks of 8, so 11, 13 and 0 cannot be one. A wrong size gives
  // an empty result, whereas a bad length inside a well-sized frame throws.
  EXPECT_FALSE(tea.DecryptBinary(Bytes(11, 0)));
  EXPECT_FALSE(tea.DecryptBinary(Bytes(13, 0)));
  EXPECT_FALSE(tea.DecryptBinary(Bytes()));
  // A 12-byte frame declaring 9 bytes is an error, not a short result.
  Bytes f = tea.EncryptBinary(Bytes(3, 1));
  // The prefix is not enciphered, so this changes the declared length alone; 9 bytes cannot come
  // out of one 8-byte block.
  f[3] = 9;
  EXPECT_THROW(tea.DecryptBinary(f), CipherError);
  // A length that does not fit a signed 32-bit count.
  Bytes g = tea.EncryptBinary(Bytes(3, 1));
  // With the top bit set the length reads as 0x80000003, which is negative as a signed number.
  g[0] = 0x80;
  EXPECT_THROW(tea.DecryptBinary(g), CipherError);
  // The string frame refuses partial blocks and all-zero text.
  EXPECT_FALSE(tea.DecryptString(Bytes(7, 1)));
  // Empty text leaves nothing but zeros in its block, and the string frame cannot tell that from
  // no text at all.
  Bytes zeros = tea.EncryptString("");
  EXPECT_FALSE(tea.DecryptString(zeros));
  EXPECT_THROW(tea.DecryptBinaryWithBase64("not base64!"), CipherError);
}

TEST(XTea, RoundTripsTexts) {
  XTea tea(0x01234567u, 0x89ABCDEFu, 0xFEDCBA98u, 0x76543210u);
  const std::string texts[] = {"", "hello, grumbleball", "ABCDEFGH",
                               "\xEC\x95\x88\xEB\x85\x95 \xF0\x9F\x8E\xAE caf\xC3\xA9"};
  for (const auto& t : texts) {
    auto b = tea.DecryptBinaryWithBase64(tea.EncryptBinaryWithBase64(bytesOf(t)));
    ASSERT_TRUE(b) << t;
    EXPECT_EQ(std::string(b->begin(), b->end()), t);
    // Empty text has no way back through the string frame, so just the binary round trip is
    // checked for it.
    if (!t.empty()) {
      auto s = tea.DecryptStringWithBase64(tea.EncryptStringWithBase64(t));
      ASSERT_TRUE(s);
      EXPECT_EQ(*s, t);
    }
  }
  // The string frame loses trailing zero bytes; the binary frame keeps them.
  std::string withZeros("ab\0\0", 4);
  EXPECT_EQ(*tea.DecryptString(tea.EncryptString(withZeros)), "ab");
  EXPECT_EQ(tea.DecryptBinary(tea.EncryptBinary(bytesOf(withZeros)))->size(), 4u);
  // Deterministic: no random element under a fixed key.
  EXPECT_EQ(tea.EncryptBinaryWithBase64(bytesOf("same")), tea.EncryptBinaryWithBase64(bytesOf("same")));
}

TEST(XTea, KeySetters) {
  XTea t;
  for (uint32_t w : t.Key()) EXPECT_LE(w, 0x7FFFFFFFu);  // random words are 31-bit

  t.SetKey(Bytes{1, 2, 3, 4, 5});
  // Bytes fill the words from the high end and the rest is zero, so the lone fifth byte becomes
  // 0x05000000.
  EXPECT_EQ(t.Key(), (std::array<uint32_t, 4>{0x01020304u, 0x05000000u, 0, 0}));
  Bytes twenty(20);
  for (size_t i = 0; i < 20; ++i) twenty[i] = static_cast<uint8_t>(i);
  t.SetKey(twenty);
  // A key is 16 bytes; the last four of the twenty are ignored.
  EXPECT_EQ(t.KeyInArray(), Bytes(twenty.begin(), twenty.begin() + 16));
  t.SetKey(std::vector<uint32_t>{7, 8});
  // Word lists follow the same rule as bytes: short ones are filled with zeros, long ones cut
  // after four.
  EXPECT_EQ(t.Key(), (std::array<uint32_t, 4>{7, 8, 0, 0}));
  t.SetKey(std::vector<uint32_t>{1, 2, 3, 4, 5, 6});
  EXPECT_EQ(t.Key(), (std::array<uint32_t, 4>{1, 2, 3, 4}));
  t.SetKey(std::string("ABCD"));
  EXPECT_EQ(t.Key()[0], 0x41424344u);
}

TEST(XTea, Base64) {
  // The lengths cover two, one and no padding characters, and the last pair needs a slash, which
  // belongs to the standard alphabet and not to the URL-safe one.
  const std::pair<std::string, std::string> cases[] = {{"", ""},        {"f", "Zg=="},          {"fo", "Zm8="},
                                                       {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe", "//4="}};
  for (const auto& [plain, b64] : cases) {
    EXPECT_EQ(Tovix::Base64Encode(bytesOf(plain)), b64);
    EXPECT_EQ(Tovix::Base64Decode(b64), bytesOf(plain));
  }
  // Decoding is strict: wrong length, too much padding, data after padding, a line break, a
  // URL-safe character and leading padding are all refused.
  for (const char* bad : {"Zg=", "Z===", "Zg==Zg==", "Zm9v\n", "Zm-v", "=Zm9"}) {
    EXPECT_THROW(Tovix::Base64Decode(bad), CipherError) << bad;
  }
}

TEST(XTea, InvalidUtf8BecomesReplacement) {
  XTea tea(1u, 1u, 1u, 1u);
  // 0xC3 opens a two-byte character, but the bracket cannot continue it. Just the bad byte is
  // replaced, by EF BF BD (U+FFFD), and the bracket survives; the lone 0xFF is replaced in the
  // same way.
  auto s = tea.DecryptString(tea.EncryptString("a\xC3(b\xFF"));
  ASSERT_TRUE(s);
  EXPECT_EQ(*s, "a\xEF\xBF\xBD(b\xEF\xBF\xBD");
}
