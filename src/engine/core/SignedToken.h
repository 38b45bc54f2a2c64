#pragma once
// Tokens that prove an id was issued by whoever holds a secret: "<id>.<HMAC-SHA256(secret, id)>"
// with the code in lower-case hex. The sign-in stand-in issues them; the backend verifies them.
#include <optional>
#include <string>

namespace eng {

// The token of an id (throws std::invalid_argument for an empty secret).
std::string SignToken(const std::string& secret, const std::string& id);
// The id a token proves, or nothing when the token was not made with this secret (compared in
// constant time) or the secret is empty.
std::optional<std::string> VerifyToken(const std::string& secret, const std::string& token);
// The SHA-256 digest of a text in lower-case hex (a stable key for a text, as the backend's kept
// replies use it).
std::string Sha256Hex(const std::string& text);

}  // namespace eng
