/*
 * Signs and checks messages with OpenSSL's Ed25519 and converts bytes to and from hex and URL-safe
 * Base64. Keys enter as hex and pass through FromHex and a length check before OpenSSL gets them,
 * while signatures stay raw bytes. Signing and key derivation throw on failure; verifying and
 * decoding answer with false or nothing instead.
 */
#include "engine/core/Ed25519.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace eng {

namespace {

// Two digits make one byte, high half first: "1f" gives 1 * 16 + 15 = 31. Empty text gives an
// empty string and not nullopt, so callers check the size themselves.
std::optional<std::string> FromHex(const std::string& hex) {
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string out;
  out.reserve(hex.size() / 2);
  for (size_t i = 0; i < hex.size(); i += 2) {
    int hi = digit(hex[i]), lo = digit(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<char>(hi * 16 + lo));
  }
  return out;
}

std::string ToHex(const unsigned char* bytes, size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    out.push_back(digits[bytes[i] >> 4]);
    out.push_back(digits[bytes[i] & 15]);
  }
  return out;
}

// Deleters for the two handle types below, so that OpenSSL's objects are released on the throwing
// paths too.
struct KeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct MdFree {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Md = std::unique_ptr<EVP_MD_CTX, MdFree>;

Key PrivateKey(const std::string& seedHex) {
  auto seed = FromHex(seedHex);
  if (!seed || seed->size() != 32) throw std::invalid_argument("Ed25519 seed must be 32 bytes of hex");
  Key key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(seed->data()),
                                       seed->size()));
  if (!key) throw std::invalid_argument("Ed25519 seed refused");
  return key;
}

}  // namespace

std::string Ed25519Sign(const std::string& seedHex, const std::string& message) {
  Key key = PrivateKey(seedHex);
  Md ctx(EVP_MD_CTX_new());
  unsigned char sig[64];
  size_t length = sizeof sig;
  // Ed25519 does its own hashing, so no digest is named, and the message must go in whole through
  // the one-shot call.
  if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
      EVP_DigestSign(ctx.get(), sig, &length, reinterpret_cast<const unsigned char*>(message.data()), message.size()) !=
          1)
    throw std::runtime_error("Ed25519 signing failed");
  return std::string(reinterpret_cast<const char*>(sig), length);
}

std::string Ed25519PublicKey(const std::string& seedHex) {
  Key key = PrivateKey(seedHex);
  unsigned char pub[32];
  size_t length = sizeof pub;
  if (EVP_PKEY_get_raw_public_key(key.get(), pub, &length) != 1) throw std::runtime_error("Ed25519 key failed");
  return ToHex(pub, length);
}

bool Ed25519Verify(const std::string& publicKeyHex, const std::string& message, const std::string& signature) {
  auto pub = FromHex(publicKeyHex);
  if (!pub || pub->size() != 32 || signature.size() != 64) return false;
  Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(pub->data()),
                                      pub->size()));
  Md ctx(EVP_MD_CTX_new());
  if (!key || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
  // OpenSSL returns 1 for a match, 0 for a mismatch and other values for errors, so the test is
  // for exactly 1.
  return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                          reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
}

std::string Base64UrlEncode(const std::string& bytes) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  size_t i = 0;
  // Three bytes become four letters. The bound is i + 2 < size because size - 2 would wrap around
  // for texts shorter than two bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                 static_cast<unsigned char>(bytes[i + 2]);
    out += alphabet[(v >> 18) & 63];
    out += alphabet[(v >> 12) & 63];
    out += alphabet[(v >> 6) & 63];
    out += alphabet[v & 63];
  }
  // One byte left over gives two letters and two bytes give three, the missing low bits being
  // zero: "M" (77) splits into 19 and 16, which is "TQ".
  size_t rest = bytes.size() - i;
  if (rest > 0) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += alphabet[(v >> 18) & 63];
    out += alphabet[(v >> 12) & 63];
    if (rest == 2) out += alphabet[(v >> 6) & 63];
  }
  return out;
}

std::optional<std::string> Base64UrlDecode(const std::string& text) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
  };
  // A single letter beyond a multiple of four carries 6 bits, less than a byte, so no encoded text
  // has such a length.
  if (text.size() % 4 == 1) return std::nullopt;
  std::string out;
  unsigned buffer = 0;
  int bits = 0;
  for (char c : text) {
    int v = value(c);
    if (v < 0) return std::nullopt;
    // Bits already written out stay in the upper part of buffer and in time shift off the unsigned
    // value; only the lowest `bits` bits are still unread.
    buffer = (buffer << 6) | static_cast<unsigned>(v);
    bits += 6;
    // For "TQ" the buffer holds 19 * 64 + 16 = 1232 in 12 bits; shifted right by 4 it gives 77,
    // "M", and the 4 bits left are zero. "TR" would leave a 1 there and is refused below.
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
    }
  }
  // Leftover bits of a canonical text are zero.
  if (bits > 0 && (buffer & ((1u << bits) - 1)) != 0) return std::nullopt;
  return out;
}

}  // namespace eng
