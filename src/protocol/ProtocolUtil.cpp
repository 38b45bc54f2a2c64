/*
 * Provides the protocol's ciphers, the server clock and date-time text conversion over one shared
 * CipherConfig. Cipher calls go through configured(), which loads the key and magic words from the
 * settings on first use. A cipher object is built anew for each call, so a changed key applies
 * from the next one. The clock functions use config() directly and work without any cipher
 * settings.
 */
#include "protocol/ProtocolUtil.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "engine/values/Masked.h"

namespace Tovix {

namespace {

struct CipherConfig {
  bool configured = false;
  // The key is kept masked like the ticket words: it is a secret shared with the backend.
  std::array<eng::MaskedUInt, 4> key;
  eng::MaskedUInt magic1, magic2, magic3, magic4;
  std::function<ProtocolUtil::TimePoint()> clock;
};

// A function-local static is constructed on first use, so other static initialisers may call in
// here.
CipherConfig& config() {
  static CipherConfig c;
  return c;
}

// If Configure throws, the flag stays false and the next call tries again.
CipherConfig& configured() {
  CipherConfig& c = config();
  if (!c.configured) ProtocolUtil::Configure(eng::Settings::instance());
  return c;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the very end.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // Traced for 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 +
  // 135080 - 719468 = 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

}  // namespace

uint32_t ProtocolUtil::ParseWord(const std::string& text) {
  size_t used = 0;
  unsigned long long v = 0;
  try {
    // Base 0 picks the base from the prefix: "0x1F" is 31, but "010" is octal and gives 8.
    v = std::stoull(text, &used, 0);
  } catch (...) {
    throw std::invalid_argument("not a 32-bit word");
  }
  // stoull stops quietly at the first foreign character, so used must cover the whole text. It
  // also negates after a minus sign instead of failing.
  if (used != text.size() || v > 0xFFFFFFFFull || text.empty() || text[0] == '-')
    throw std::invalid_argument("not a 32-bit word");
  return static_cast<uint32_t>(v);
}

std::array<uint32_t, 4> ProtocolUtil::ParseKey(const std::string& text) {
  std::array<uint32_t, 4> out{};
  size_t count = 0, i = 0;
  while (i < text.size()) {
    while (i < text.size() && (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == ',')) ++i;
    if (i >= text.size()) break;
    size_t j = i;
    while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j])) && text[j] != ',') ++j;
    // Checked before storing, so a fifth word never writes past the array. Runs of separators
    // count as one: "1, 2,,3 4" gives four words.
    if (count == 4) throw std::invalid_argument("more than four key words");
    out[count++] = ParseWord(text.substr(i, j - i));
    i = j;
  }
  if (count != 4) throw std::invalid_argument("fewer than four key words");
  return out;
}

void ProtocolUtil::Configure(const eng::Settings& settings) {
  auto word = [&](const char* name) {
    try {
      return ParseWord(settings.get(name));
    } catch (const std::invalid_argument&) {
      throw std::invalid_argument(std::string("setting ") + name + " is not a 32-bit word");
    }
  };
  std::array<uint32_t, 4> key;
  try {
    key = ParseKey(settings.get("protocol.key"));
  } catch (const std::invalid_argument&) {
    throw std::invalid_argument("setting protocol.key is not four 32-bit words");
  }
  // Everything is parsed before or right after this line and stored only afterwards, so a bad
  // setting throws with the previous configuration intact.
  CipherConfig& c = config();
  const uint32_t m1 = word("protocol.magic1"), m2 = word("protocol.magic2"), m3 = word("protocol.magic3"),
                 m4 = word("protocol.magic4");
  for (size_t i = 0; i < 4; ++i) c.key[i] = key[i];
  c.magic1 = m1;
  c.magic2 = m2;
  c.magic3 = m3;
  c.magic4 = m4;
  c.configured = true;
}

void ProtocolUtil::SetProtocolKey(const std::array<uint32_t, 4>& key) {
  // Loading the settings first matters: otherwise the first cipher call would configure lazily and
  // overwrite the key set here.
  CipherConfig& c = configured();
  for (size_t i = 0; i < 4; ++i) c.key[i] = key[i];
}

std::array<uint32_t, 4> ProtocolUtil::ProtocolKey() {
  CipherConfig& c = configured();
  return {c.key[0], c.key[1], c.key[2], c.key[3]};
}

// An empty function brings back the system clock.
void ProtocolUtil::SetClock(std::function<TimePoint()> clock) { config().clock = std::move(clock); }

XTea ProtocolUtil::ProtocolCipher() {
  const auto k = ProtocolKey();
  return XTea(k[0], k[1], k[2], k[3]);
}

XTea ProtocolUtil::TicketCipher(int32_t ticketHash) {
  const uint32_t h = static_cast<uint32_t>(ticketHash);
  // Each key word is the ticket hash XORed with one magic word: hash 5 and magic word 0x10 give
  // 0x15. The cast keeps the bits of a negative hash.
  return XTea(h ^ GetMagicKey(1), h ^ GetMagicKey(2), h ^ GetMagicKey(3), h ^ GetMagicKey(4));
}

std::string ProtocolUtil::EncryptString(const std::string& data) {
  return ProtocolCipher().EncryptBinaryWithBase64(Bytes(data.begin(), data.end()));
}

std::string ProtocolUtil::DecryptString(const std::string& data) {
  Bytes frame = Base64Decode(data);
  auto plain = ProtocolCipher().DecryptBinary(frame);
  // An incomplete frame becomes an exception here, while DecryptBinary reports it as an empty
  // optional.
  if (!plain) throw CipherError("enciphered text is not a whole frame");
  return XTea::SanitizeUtf8(plain->data(), plain->size());
}

Bytes ProtocolUtil::EncryptBinary(const Bytes& data) { return ProtocolCipher().EncryptBinary(data); }

// Taken by value, so the cipher works on a copy and the caller's bytes stay unchanged.
std::optional<Bytes> ProtocolUtil::DecryptBinary(Bytes data) { return ProtocolCipher().DecryptBinary(data); }

Bytes ProtocolUtil::EncryptBinary(int32_t ticketHash, const Bytes& data) {
  return TicketCipher(ticketHash).EncryptBinary(data);
}

std::optional<Bytes> ProtocolUtil::DecryptBinary(int32_t ticketHash, Bytes data) {
  return TicketCipher(ticketHash).DecryptBinary(data);
}

uint32_t ProtocolUtil::GetMagicKey(int num) {
  CipherConfig& c = configured();
  switch (num) {
    case 1: return c.magic1;
    case 2: return c.magic2;
    case 3: return c.magic3;
    case 4: return c.magic4;
    default: return 0;
  }
}

ProtocolUtil::TimePoint ProtocolUtil::GetServerTime() {
  const auto& clock = config().clock;
  return clock ? clock() : std::chrono::system_clock::now();
}

uint32_t ProtocolUtil::GetServerTimeSecond() {
  // floor rounds towards the past even before 1970, where a plain cast would round towards zero.
  const auto secs = std::chrono::floor<std::chrono::seconds>(GetServerTime().time_since_epoch()).count();
  return static_cast<uint32_t>(secs);
}

std::string ProtocolUtil::ConvertTimestamp(TimePoint value) {
  const auto secs = std::chrono::floor<std::chrono::seconds>(value.time_since_epoch()).count();
  const std::time_t t = static_cast<std::time_t>(secs);
  std::tm tm{};
  // gmtime_r yields UTC and fills the local tm instead of a shared buffer. Fractions are already
  // dropped, so they do not survive a round trip through ConvertDateTime.
  gmtime_r(&t, &tm);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

// Accepts a date alone, a date with a time, or both with one to seven fraction digits. A zone
// suffix such as "Z" is refused.
ProtocolUtil::TimePoint ProtocolUtil::ConvertDateTime(const std::string& timeStamp) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, used = 0;
  const char* p = timeStamp.c_str();
  auto fail = [] { return std::invalid_argument("not a date-time: expected yyyy-MM-dd HH:mm:ss"); };
  // %n stores the characters consumed and is not counted in the result. Requiring 10 refuses short
  // forms such as "2024-1-5".
  if (std::sscanf(p, "%4d-%2d-%2d%n", &y, &mo, &d, &used) != 3 || used != 10) throw fail();
  size_t pos = 10;
  long long fractionTicks = 0;
  if (pos < timeStamp.size()) {
    if (timeStamp[pos] != ' ' && timeStamp[pos] != 'T') throw fail();
    ++pos;
    int used2 = 0;
    if (std::sscanf(p + pos, "%2d:%2d:%2d%n", &h, &mi, &s, &used2) != 3 || used2 != 8) throw fail();
    pos += 8;
    if (pos < timeStamp.size()) {
      if (timeStamp[pos] != '.') throw fail();
      ++pos;
      long long scale = 1000000;  // 100 ns units per tenth of a second
      size_t digits = 0;
      for (; pos < timeStamp.size(); ++pos, ++digits) {
        if (!std::isdigit(static_cast<unsigned char>(timeStamp[pos])) || digits >= 7) throw fail();
        // For ".25" this adds 2 * 1000000 and 5 * 100000, giving 2500000 units or a quarter of a
        // second.
        fractionTicks += (timeStamp[pos] - '0') * scale;
        scale /= 10;
      }
      if (digits == 0) throw fail();
    }
  }
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // The month range is tested before kDays is indexed. February allows 29 in the table, and the
  // leap test then refuses it for 1900 but not for 2000.
  if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] || (mo == 2 && d == 29 && !leap) || h > 23 || mi > 59 ||
      s > 59 || h < 0 || mi < 0 || s < 0)
    throw fail();
  const int64_t days = daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
  // "1970-01-02 00:00:01" gives 1 * 86400 + 1 = 86401 seconds. A fraction finer than the system
  // clock's tick is cut off.
  const auto since = std::chrono::seconds(days * 86400 + h * 3600 + mi * 60 + s) +
                     std::chrono::duration_cast<std::chrono::system_clock::duration>(
                         std::chrono::duration<long long, std::ratio<1, 10000000>>(fractionTicks));
  return TimePoint(std::chrono::duration_cast<TimePoint::duration>(since));
}

}  // namespace Tovix
