#pragma once
// The on-disk form shared by player preferences and save files: a set of tagged, typed byte
// values, either plain with a SHA-256 check or encrypted with a password.
//
// Plain:     magic(4) 'P' version(1) | body | SHA-256 of everything before it (32)
// Encrypted: magic(4) 'E' version(1) kdf(1) iterations(4) salt(16) nonce(12) | ciphertext | tag(16)
//            key = PBKDF2-HMAC-SHA256(password, salt, iterations), AES-256-GCM, header as AAD.
// Body:      count(4) then per entry: tag length(4) tag, type length(4) type, data length(4) data.
// All numbers little-endian. Decoding checks every length and rejects trailing bytes, duplicates
// and anything that fails its check, with SaveError(Damaged); a wrong password cannot be told
// apart from a damaged file and is reported the same way.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace eng::savefmt {

struct Entry {
  std::string type;
  std::string data;
  bool operator==(const Entry&) const = default;
};
using Entries = std::map<std::string, Entry>;
using Salt = std::array<uint8_t, 16>;

constexpr uint32_t kDefaultIterations = 100000;

std::string encodeBody(const Entries& entries);
Entries decodeBody(std::string_view body);

std::string encodePlain(const Entries& entries, std::string_view magic);
Entries decodePlain(std::string_view bytes, std::string_view magic);

// A fresh random nonce every time. The salt is the one this run already derived a key for with
// this password and count (all files of a player come to share it, so a start derives one key),
// else the one given (re-writing a file keeps its salt), else a fresh random one.
std::string encodeEncrypted(const Entries& entries, std::string_view magic, const std::string& password,
                            const std::optional<Salt>& salt = std::nullopt, uint32_t iterations = kDefaultIterations);
Entries decodeEncrypted(std::string_view bytes, std::string_view magic, const std::string& password,
                        Salt* saltOut = nullptr);

// Keys derived (by PBKDF2) in this process so far, and a way to drop the kept keys and salts as a
// restart does (tests and benchmarks).
long long keyDerivations();
void forgetDerivedKeys();

// 'P', 'E', or 0 when the bytes do not start with the magic.
char formatOf(std::string_view bytes, std::string_view magic);

}  // namespace eng::savefmt
