/*
 * Signs ids and checks the tokens with OpenSSL's HMAC-SHA256. Both directions go through Code, so
 * signer and verifier agree on the hex form; VerifyToken recomputes the code for the claimed id
 * and returns that id only on a match.
 */
#include "engine/core/SignedToken.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <stdexcept>

namespace eng {

namespace {
std::string Hex(const unsigned char* digest, unsigned int length) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    out += hex[digest[i] >> 4];
    out += hex[digest[i] & 15];
  }
  return out;
}

std::string Code(const std::string& secret, const std::string& id) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
            reinterpret_cast<const unsigned char*>(id.data()), id.size(), digest, &length))
    throw std::runtime_error("HMAC-SHA256 failed");
  return Hex(digest, length);
}
}  // namespace

std::string SignToken(const std::string& secret, const std::string& id) {
  if (secret.empty()) throw std::invalid_argument("a token needs a secret");
  return id + "." + Code(secret, id);
}

std::optional<std::string> VerifyToken(const std::string& secret, const std::string& token) {
  if (secret.empty()) return std::nullopt;
  // The last dot is the separator because hex holds none, so an id may contain dots: "a.b.<code>"
  // yields "a.b".
  size_t dot = token.rfind('.');
  if (dot == std::string::npos || dot == 0) return std::nullopt;
  std::string id = token.substr(0, dot);
  std::string expected = Code(secret, id);
  std::string given = token.substr(dot + 1);
  // The sizes must be compared first, since CRYPTO_memcmp reads expected.size() bytes from both.
  // The length gives nothing away: a code is always 64 digits.
  if (given.size() != expected.size() || CRYPTO_memcmp(given.data(), expected.data(), expected.size()) != 0)
    return std::nullopt;
  return id;
}

std::string Sha256Hex(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 failed");
  return Hex(digest, length);
}

}  // namespace eng
