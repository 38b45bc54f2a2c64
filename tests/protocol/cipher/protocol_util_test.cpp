/*
 * Covers the static cipher helpers, the keys derived from tickets, the parsing of key settings and
 * the date conversions. Configuration and clock are shared by the whole process, so the fixture
 * sets a known key and magic words before each test and clears the clock afterwards. The expected
 * frames are compared with lengths worked out by hand and with XTea used directly.
 */
#include <gtest/gtest.h>

#include "engine/core/Settings.h"
#include "protocol/ProtocolUtil.h"

using Tovix::Bytes;
using Tovix::CipherError;
using Tovix::ProtocolUtil;

namespace {

class ProtocolUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Settings s;
    s.set("protocol.key", "0x00010203 0x04050607 0x08090a0b 0x0c0d0e0f");
    // Decimal and hexadecimal forms are mixed so that both are parsed.
    s.set("protocol.magic1", "1");
    s.set("protocol.magic2", "2");
    s.set("protocol.magic3", "0x10");
    s.set("protocol.magic4", "0xFFFFFFFF");
    ProtocolUtil::Configure(s);
  }
  void TearDown() override { ProtocolUtil::SetClock({}); }
};

}  // namespace

TEST_F(ProtocolUtilTest, TextRoundTripsAndLengths) {
  const std::string texts[] = {"", "{\"ProtocolType\":3}", "12345678", "\xEB\x8B\x89\xEB\x84\xA4\xEC\x9E\x84"};
  for (const auto& t : texts) {
    const std::string enc = ProtocolUtil::EncryptString(t);
    // Four prefix bytes, then the text padded to the next multiple of 8 above its length. Eight
    // characters take 16 bytes, which makes a frame of 20 and 28 characters of Base64.
    const size_t frame = 4 + (t.size() + 8) / 8 * 8;
    EXPECT_EQ(enc.size(), 4 * ((frame + 2) / 3)) << t;
    EXPECT_EQ(ProtocolUtil::DecryptString(enc), t);
    EXPECT_EQ(ProtocolUtil::EncryptString(t), enc);
  }
  EXPECT_EQ(ProtocolUtil::EncryptString("abc").size(), 16u);
  // The fixed key is the configured one: the known block comes out after the prefix.
  Bytes f = ProtocolUtil::EncryptBinary(Bytes{0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48});
  // Bytes 0 to 3 hold the length, so 4 and 11 are the two ends of the first cipher block.
  EXPECT_EQ(f[4], 0x49);
  EXPECT_EQ(f[11], 0xb5);
}

TEST_F(ProtocolUtilTest, RejectedInputRaises) {
  EXPECT_THROW(ProtocolUtil::DecryptString("plain text"), CipherError);
  EXPECT_THROW(ProtocolUtil::DecryptString(""), CipherError);                  // deframes to nothing
  // One byte short of the smallest frame, a 4-byte prefix and one 8-byte block.
  EXPECT_THROW(ProtocolUtil::DecryptString("AAAAAAAAAAAAAAA="), CipherError);  // 11 bytes
}

TEST_F(ProtocolUtilTest, TicketKeyAndMagic) {
  EXPECT_EQ(ProtocolUtil::GetMagicKey(1), 1u);
  EXPECT_EQ(ProtocolUtil::GetMagicKey(4), 0xFFFFFFFFu);
  // Magic words are numbered from 1 to 4; a number outside that range gives 0 and does not throw.
  EXPECT_EQ(ProtocolUtil::GetMagicKey(0), 0u);
  EXPECT_EQ(ProtocolUtil::GetMagicKey(5), 0u);
  const Bytes data{1, 2, 3};
  Bytes f = ProtocolUtil::EncryptBinary(-7, data);
  // The ticket key is the hash XOR each magic word.
  const uint32_t h = static_cast<uint32_t>(-7);
  Tovix::XTea same(h ^ 1u, h ^ 2u, h ^ 0x10u, h ^ 0xFFFFFFFFu);
  EXPECT_EQ(f, same.EncryptBinary(data));
  EXPECT_EQ(*ProtocolUtil::DecryptBinary(-7, f), data);
  EXPECT_NE(ProtocolUtil::EncryptBinary(8, data), f);
}

TEST_F(ProtocolUtilTest, BadSettingsNameTheKeyNotTheValue) {
  eng::Settings s;
  s.set("protocol.key", "0x1 0x2 0x3");
  try {
    ProtocolUtil::Configure(s);
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("protocol.key"), std::string::npos);
    EXPECT_EQ(std::string(e.what()).find("0x1"), std::string::npos);
  }
  // One more than the largest 32-bit value; it must be refused, not wrapped to 0.
  EXPECT_THROW(ProtocolUtil::ParseWord("0x100000000"), std::invalid_argument);
  EXPECT_THROW(ProtocolUtil::ParseWord("-1"), std::invalid_argument);
  EXPECT_EQ(ProtocolUtil::ParseKey("1, 2,3\t0x4"), (std::array<uint32_t, 4>{1, 2, 3, 4}));
  // The previous configuration stays in force.
  EXPECT_EQ(ProtocolUtil::ProtocolKey()[3], 0x0c0d0e0fu);
}

TEST_F(ProtocolUtilTest, TimeHelpers) {
  const auto t = ProtocolUtil::ConvertDateTime("2024-02-29 23:59:58");
  EXPECT_EQ(ProtocolUtil::ConvertTimestamp(t), "2024-02-29 23:59:58");
  ProtocolUtil::SetClock([t] { return t; });
  // Two seconds before midnight UTC on 1 March 2024, so the text is read as UTC whatever the
  // machine's time zone.
  EXPECT_EQ(ProtocolUtil::GetServerTimeSecond(), 1709251198u);
  EXPECT_EQ(ProtocolUtil::ConvertTimestamp(ProtocolUtil::ConvertDateTime("1970-01-01")), "1970-01-01 00:00:00");
  // The fraction is cut off, not rounded: 03.999 stays 03.
  EXPECT_EQ(ProtocolUtil::ConvertTimestamp(ProtocolUtil::ConvertDateTime("2001-12-31T01:02:03.999")),
            "2001-12-31 01:02:03");
  for (const char* bad :
       {"2023-02-29 00:00:00", "2024-13-01 00:00:00", "yesterday", "2024-01-01 24:00:00", "2024-01-01 10:00", ""}) {
    EXPECT_THROW(ProtocolUtil::ConvertDateTime(bad), std::invalid_argument) << bad;
  }
}
