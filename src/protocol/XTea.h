#pragma once
// XTEA block cipher (64-bit blocks, 128-bit key, 32 cycles, no chaining) and the two framings our
// backend and local stores use.
//
// Words are big-endian everywhere (key bytes, blocks, length prefix).
//
// Binary frame: [N: 4 bytes, plain][N data bytes + zero padding, enciphered], padded length
// P = floor((N + 8) / 8) * 8, so there is always at least one padding byte; the smallest frame is
// 12 bytes. String frame: the UTF-8 bytes zero-padded to P and enciphered, no prefix; trailing
// zero bytes are dropped when read back.
#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Tovix {

using Bytes = std::vector<uint8_t>;

// A frame whose declared length does not fit its data, or Base64 text that is not Base64.
class CipherError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Standard Base64 (RFC 4648 alphabet, '=' padding, no line breaks).
std::string Base64Encode(const uint8_t* data, size_t size);
inline std::string Base64Encode(const Bytes& data) { return Base64Encode(data.data(), data.size()); }
// Strict decoding: length a multiple of 4, only alphabet characters, padding only at the end.
// Throws CipherError otherwise.
Bytes Base64Decode(std::string_view text);

class XTea {
 public:
  XTea();  // random key
  explicit XTea(const std::vector<uint32_t>& key);
  explicit XTea(const std::string& key);
  XTea(uint32_t key1, uint32_t key2, uint32_t key3, uint32_t key4);

  // Four words, each a non-negative 31-bit pseudo-random number.
  void SetKey();
  void SetKey(uint32_t key1, uint32_t key2, uint32_t key3, uint32_t key4);
  // Words 0..3 of the array; missing words are 0, extra words ignored.
  void SetKey(const std::vector<uint32_t>& key);
  // The UTF-8 bytes of the text.
  void SetKey(const std::string& key);
  // Zero-padded to 16 bytes; the words are read big-endian at 0, 4, 8, 12; extra bytes ignored.
  void SetKey(const Bytes& key);

  std::array<uint32_t, 4> Key() const { return k; }
  Bytes KeyInArray() const;

  // Binary frame of clear[offset, offset + length). Throws std::out_of_range for a range outside
  // the array.
  Bytes EncryptBinary(const Bytes& clear, size_t offset, size_t length) const;
  Bytes EncryptBinary(const Bytes& clear) const;
  std::string EncryptBinaryWithBase64(const Bytes& clear) const;
  // The data of a binary frame; deciphers the buffer in place. Nothing for a frame shorter than
  // 12 bytes or whose enciphered part is not whole blocks; throws CipherError when the declared
  // length is larger than the deciphered data.
  std::optional<Bytes> DecryptBinary(Bytes& buffer) const;
  std::optional<Bytes> DecryptBinary(Bytes&& buffer) const { return DecryptBinary(buffer); }
  // Throws CipherError for text that is not Base64.
  std::optional<Bytes> DecryptBinaryWithBase64(const std::string& base64) const;

  Bytes EncryptString(const std::string& clear) const;
  std::string EncryptStringWithBase64(const std::string& clear) const;
  // Deciphers in place; the text up to the last non-zero byte (invalid UTF-8 sequences become
  // U+FFFD). Nothing when the length is not whole blocks or every byte is zero.
  std::optional<std::string> DecryptString(Bytes& buffer) const;
  std::optional<std::string> DecryptString(Bytes&& buffer) const { return DecryptString(buffer); }
  std::optional<std::string> DecryptStringWithBase64(const std::string& base64) const;

  // Replaces invalid UTF-8 sequences with U+FFFD.
  static std::string SanitizeUtf8(const uint8_t* data, size_t size);

 private:
  bool _Encrypt(uint8_t* bytes, size_t offset, size_t length) const;
  bool _Decrypt(uint8_t* bytes, size_t offset, size_t length) const;
  static uint32_t ToUInt32(const uint8_t* bytes, size_t offset);
  static void ToBytes(uint32_t word, uint8_t* bytes, size_t offset);
  // Packs the first four characters of a text (each as a number, first in the high byte).
  static uint32_t ToUInt32(const std::u16string& text);
  static std::u16string ToString(uint32_t word);

  std::array<uint32_t, 4> k{};
};

}  // namespace Tovix
