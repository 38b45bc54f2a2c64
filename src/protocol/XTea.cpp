/*
 * Enciphers and deciphers byte buffers in 8-byte blocks under four key words and carries the
 * results as Base64 text where asked. The encrypt calls lay out a zero-padded buffer and pass it
 * to _Encrypt; the decrypt calls run _Decrypt on the caller's buffer and then cut the data out of
 * it. The key words in k are the only state an object has, and the cipher calls just read them, so
 * both ends must hold the same four words.
 */
#include "protocol/XTea.h"

#include <limits>
#include <random>

namespace Tovix {

namespace {

constexpr uint32_t kDelta = 0x9E3779B9u;
constexpr uint32_t kDecryptSum = 0xC6EF3720u;  // 32 * delta, wrapped
constexpr int kCycles = 32;

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int decodeChar(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Rounds up to whole blocks and leaves room for at least one zero byte: 0 and 7 both give 8, while
// 8 gives 16.
size_t paddedLength(size_t n) { return (n + 8) / 8 * 8; }

}  // namespace

std::string Base64Encode(const uint8_t* data, size_t size) {
  std::string out;
  out.reserve((size + 2) / 3 * 4);
  size_t i = 0;
  // Three bytes become four 6-bit indexes: 4D 61 6E gives 19, 22, 5 and 46, which is "TWFu". The
  // loop leaves 0, 1 or 2 bytes for the branches below.
  for (; i + 3 <= size; i += 3) {
    uint32_t v = (uint32_t(data[i]) << 16) | (uint32_t(data[i + 1]) << 8) | data[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  if (size - i == 1) {
    uint32_t v = uint32_t(data[i]) << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (size - i == 2) {
    uint32_t v = (uint32_t(data[i]) << 16) | (uint32_t(data[i + 1]) << 8);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

Bytes Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) throw CipherError("Base64 text length is not a multiple of 4");
  Bytes out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int pad = 0;
    uint32_t v = 0;
    for (size_t j = 0; j < 4; ++j) {
      char c = text[i + j];
      int d;
      // Only the last two places of the last group may hold '='. Elsewhere it goes to decodeChar,
      // gets -1 and throws.
      if (c == '=' && last && j >= 2) {
        d = 0;
        ++pad;
      } else {
        if (pad > 0) throw CipherError("Base64 padding in the middle");
        d = decodeChar(c);
        if (d < 0) throw CipherError("character outside the Base64 alphabet");
      }
      v = (v << 6) | uint32_t(d);
    }
    // The padding count tells how many bytes are real: "TQ==" gives v = 0x4D0000 with pad 2, so
    // only 0x4D is stored.
    out.push_back(uint8_t(v >> 16));
    if (pad < 2) out.push_back(uint8_t(v >> 8));
    if (pad < 1) out.push_back(uint8_t(v));
  }
  return out;
}

XTea::XTea() { SetKey(); }
XTea::XTea(const std::vector<uint32_t>& key) { SetKey(key); }
XTea::XTea(const std::string& key) { SetKey(key); }
XTea::XTea(uint32_t key1, uint32_t key2, uint32_t key3, uint32_t key4) { SetKey(key1, key2, key3, key4); }

void XTea::SetKey() {
  thread_local std::mt19937 gen{std::random_device{}()};
  std::uniform_int_distribution<uint32_t> dist(0, 0x7FFFFFFFu);
  for (auto& w : k) w = dist(gen);
}

void XTea::SetKey(uint32_t key1, uint32_t key2, uint32_t key3, uint32_t key4) { k = {key1, key2, key3, key4}; }

void XTea::SetKey(const std::vector<uint32_t>& key) {
  for (size_t i = 0; i < 4; ++i) k[i] = i < key.size() ? key[i] : 0u;
}

void XTea::SetKey(const std::string& key) { SetKey(Bytes(key.begin(), key.end())); }

// The bytes 61 62 63 give 0x61626300 as the first word and 0 for the other three.
void XTea::SetKey(const Bytes& key) {
  uint8_t b[16] = {};
  for (size_t i = 0; i < 16 && i < key.size(); ++i) b[i] = key[i];
  for (size_t i = 0; i < 4; ++i) k[i] = ToUInt32(b, i * 4);
}

Bytes XTea::KeyInArray() const {
  Bytes out(16);
  for (size_t i = 0; i < 4; ++i) ToBytes(k[i], out.data(), i * 4);
  return out;
}

uint32_t XTea::ToUInt32(const uint8_t* bytes, size_t offset) {
  return (uint32_t(bytes[offset]) << 24) | (uint32_t(bytes[offset + 1]) << 16) | (uint32_t(bytes[offset + 2]) << 8) |
         uint32_t(bytes[offset + 3]);
}

void XTea::ToBytes(uint32_t word, uint8_t* bytes, size_t offset) {
  bytes[offset] = uint8_t(word >> 24);
  bytes[offset + 1] = uint8_t(word >> 16);
  bytes[offset + 2] = uint8_t(word >> 8);
  bytes[offset + 3] = uint8_t(word);
}

// Missing characters count as 0 and only the low byte of each is kept: u"AB" gives 0x41420000.
uint32_t XTea::ToUInt32(const std::u16string& text) {
  uint32_t w = 0;
  for (size_t i = 0; i < 4; ++i) w = (w << 8) | (i < text.size() ? (text[i] & 0xFFu) : 0u);
  return w;
}

std::u16string XTea::ToString(uint32_t word) {
  std::u16string s(4, u'\0');
  for (size_t i = 0; i < 4; ++i) s[i] = char16_t((word >> (24 - 8 * i)) & 0xFFu);
  return s;
}

// Works in place and returns false, with nothing changed, when length is not a multiple of 8. No
// buffer size is passed in, so the caller must make sure the range lies inside the buffer.
bool XTea::_Encrypt(uint8_t* bytes, size_t offset, size_t length) const {
  if (length % 8 != 0) return false;
  for (size_t p = offset; p < offset + length; p += 8) {
    uint32_t y = ToUInt32(bytes, p), z = ToUInt32(bytes, p + 4), sum = 0;
    for (int i = 0; i < kCycles; ++i) {
      // y uses the sum from before the step, z the sum from after it and the new y. _Decrypt
      // depends on this exact order and on the 32-bit wrap-around.
      y += (((z << 4) ^ (z >> 5)) + z) ^ (sum + k[sum & 3]);
      sum += kDelta;
      z += (((y << 4) ^ (y >> 5)) + y) ^ (sum + k[(sum >> 11) & 3]);
    }
    ToBytes(y, bytes, p);
    ToBytes(z, bytes, p + 4);
  }
  return true;
}

bool XTea::_Decrypt(uint8_t* bytes, size_t offset, size_t length) const {
  if (length % 8 != 0) return false;
  for (size_t p = offset; p < offset + length; p += 8) {
    uint32_t y = ToUInt32(bytes, p), z = ToUInt32(bytes, p + 4), sum = kDecryptSum;
    for (int i = 0; i < kCycles; ++i) {
      // Undoes one cycle backwards: z first, while y and sum still have the values that z was made
      // with, then sum, then y. Starting from kDecryptSum brings sum back to 0 after kCycles
      // steps, so the two constants must change together.
      z -= (((y << 4) ^ (y >> 5)) + y) ^ (sum + k[(sum >> 11) & 3]);
      sum -= kDelta;
      y -= (((z << 4) ^ (z >> 5)) + z) ^ (sum + k[sum & 3]);
    }
    ToBytes(y, bytes, p);
    ToBytes(z, bytes, p + 4);
  }
  return true;
}

Bytes XTea::EncryptBinary(const Bytes& clear, size_t offset, size_t length) const {
  // Testing offset first keeps the subtraction from wrapping, and offset + length is never formed
  // before it is known to fit.
  if (offset > clear.size() || length > clear.size() - offset)
    throw std::out_of_range("EncryptBinary: range outside the data");
  if (length > std::numeric_limits<uint32_t>::max() - 8)
    throw std::length_error("EncryptBinary: data too long for a frame");
  const size_t padded = paddedLength(length);
  // Five data bytes give padded = 8 and a 12-byte frame: 00 00 00 05, then one block. The prefix
  // stays outside the enciphered range, which is why _Encrypt starts at 4.
  Bytes out(4 + padded, 0);
  ToBytes(static_cast<uint32_t>(length), out.data(), 0);
  std::copy(clear.begin() + static_cast<std::ptrdiff_t>(offset),
            clear.begin() + static_cast<std::ptrdiff_t>(offset + length), out.begin() + 4);
  _Encrypt(out.data(), 4, padded);
  return out;
}

Bytes XTea::EncryptBinary(const Bytes& clear) const { return EncryptBinary(clear, 0, clear.size()); }

std::string XTea::EncryptBinaryWithBase64(const Bytes& clear) const { return Base64Encode(EncryptBinary(clear)); }

std::optional<Bytes> XTea::DecryptBinary(Bytes& buffer) const {
  if (buffer.size() < 12) return std::nullopt;
  const uint32_t n = ToUInt32(buffer.data(), 0);
  const size_t rest = buffer.size() - 4;
  // Deciphering comes before the length checks, so the caller's buffer has already changed when a
  // CipherError is thrown below.
  if (!_Decrypt(buffer.data(), 4, rest)) return std::nullopt;
  if (n > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
    throw CipherError("frame length does not fit a signed 32-bit count");
  // Keeps the copy below inside the buffer. A 12-byte frame has rest = 8, and n = 0 gives an empty
  // array, not nullopt.
  if (n > rest) throw CipherError("frame length larger than its data");
  return Bytes(buffer.begin() + 4, buffer.begin() + 4 + n);
}

std::optional<Bytes> XTea::DecryptBinaryWithBase64(const std::string& base64) const {
  return DecryptBinary(Base64Decode(base64));
}

Bytes XTea::EncryptString(const std::string& clear) const {
  Bytes out(paddedLength(clear.size()), 0);
  std::copy(clear.begin(), clear.end(), out.begin());
  _Encrypt(out.data(), 0, out.size());
  return out;
}

std::string XTea::EncryptStringWithBase64(const std::string& clear) const { return Base64Encode(EncryptString(clear)); }

std::optional<std::string> XTea::DecryptString(Bytes& buffer) const {
  if (!_Decrypt(buffer.data(), 0, buffer.size())) return std::nullopt;
  size_t end = buffer.size();
  while (end > 0 && buffer[end - 1] == 0) --end;
  // An empty text is stored as a block of zeros, so it comes back as nullopt and not as an empty
  // string. An empty buffer also ends here, because _Decrypt accepts length 0.
  if (end == 0) return std::nullopt;
  return SanitizeUtf8(buffer.data(), end);
}

std::optional<std::string> XTea::DecryptStringWithBase64(const std::string& base64) const {
  return DecryptString(Base64Decode(base64));
}

std::string XTea::SanitizeUtf8(const uint8_t* data, size_t size) {
  static const char kReplacement[] = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(size);
  size_t i = 0;
  while (i < size) {
    const uint8_t c = data[i];
    size_t len = 0;
    uint32_t cp = 0, min = 0;
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2, cp = c & 0x1Fu, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3, cp = c & 0x0Fu, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4, cp = c & 0x07u, min = 0x10000;
    } else {
      out += kReplacement;
      ++i;
      continue;
    }
    size_t j = 1;
    // Stops at the first byte that is not a continuation byte, and that byte is then looked at
    // again as a new start: E2 82 41 gives one U+FFFD followed by 'A'.
    for (; j < len && i + j < size && (data[i + j] & 0xC0) == 0x80; ++j) cp = (cp << 6) | (data[i + j] & 0x3Fu);
    // min refuses characters written with more bytes than they need, such as C0 80, where cp is 0
    // but min is 0x80. ED A0 80 decodes to the surrogate 0xD800 and becomes a single U+FFFD.
    if (j < len || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out += kReplacement;
      i += j;  // skip the broken sequence's lead byte and any continuation bytes read
      continue;
    }
    out.append(reinterpret_cast<const char*>(data + i), len);
    i += len;
  }
  return out;
}

}  // namespace Tovix
