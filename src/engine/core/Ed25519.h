#pragma once
// Ed25519 signatures (OpenSSL): the store stand-in signs its purchase statements with a private
// seed and the backend checks them with the matching public key. Keys are given as lower-case or
// upper-case hex (32 bytes each); signatures are the raw 64 bytes.
#include <optional>
#include <string>

namespace eng {

// The 64-byte signature of a message under a 32-byte private seed in hex. Throws
// std::invalid_argument when the seed is not 64 hex digits.
std::string Ed25519Sign(const std::string& seedHex, const std::string& message);
// The public key (hex) of a private seed (hex); throws std::invalid_argument for a bad seed.
std::string Ed25519PublicKey(const std::string& seedHex);
// True when the signature is the public key's signature of the message. A malformed key or
// signature is simply false.
bool Ed25519Verify(const std::string& publicKeyHex, const std::string& message, const std::string& signature);

// URL-safe Base64 without padding, and its reading (nothing for a text outside that alphabet).
std::string Base64UrlEncode(const std::string& bytes);
std::optional<std::string> Base64UrlDecode(const std::string& text);

}  // namespace eng
