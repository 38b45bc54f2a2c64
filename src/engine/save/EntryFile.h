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
#include <vector>

namespace eng::savefmt {

struct Entry {
  std::string type;
  std::string data;
  bool operator==(const Entry&) const = default;
};
using Entries = std::map<std::string, Entry>;
using Salt = std::array<uint8_t, 16>;

constexpr uint32_t kDefaultIterations = 100000;

// PBKDF2 with HMAC-SHA-256, one 32-byte block: the key the enciphered files are sealed with.
void pbkdf2Sha256(std::string_view password, const uint8_t* salt, size_t saltSize, uint32_t iterations,
                  uint8_t out[32]);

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

// 'P', 'E', 'J', 'K', or 0 when the bytes do not start with the magic.
char formatOf(std::string_view bytes, std::string_view magic);

// ---- journals ---------------------------------------------------------------------------------
// The incremental form: a file header, then one record per change set, appended and flushed one
// at a time and replayed in order at open.
//
// Plain journal:  magic(4) 'J' version(1) | records
// Keyed journal:  magic(4) 'K' version(1) kdf(1) iterations(4) salt(16) | records
// Record:         size(4) sizeCheck(4) | payload(size)
//   plain payload  body | first 16 bytes of SHA-256(file header, sequence(8), size, body)
//   keyed payload  nonce(12) | AES-256-GCM of body | tag(16), with file header, sequence(8) and
//                  size as AAD (the same key as the whole-file form: PBKDF2 over the salt)
//   body           reset(1) count(4), then per change: kind(1: 1 set, 2 delete) tag blob, and for
//                  a set type blob and data blob
// The sequence number (0 for the first record) ties every record to its place, so records cannot
// be swapped, repeated or moved between files unnoticed.
//
// A journal may end in zeros: space the writer reserved ahead of its appends (so that an append
// changes no file size), or what a file system leaves of an unfinished block.
//
// Reading the tail: an append cut short by a crash (too few bytes for the record it announces, a
// head cut short at a sector's start with only zeros after it, or a last record whose bytes end in zeros from a
// sector's start or for at least 8 bytes) was never acknowledged and is dropped; every other record that fails its
// check is damage (SaveError(Damaged)), wherever it is. The first record is written with the header in one
// atomic replacement, so a file without a whole first record is damaged too.
struct Change {
  std::string tag;
  std::optional<Entry> value;  // nothing = delete
};
using Changes = std::vector<Change>;

// The file header of a new journal. Keyed (password given): the salt is chosen as for
// encodeEncrypted.
std::string journalHeader(std::string_view magic, const std::string* password,
                          const std::optional<Salt>& salt = std::nullopt, uint32_t iterations = kDefaultIterations);
// One record for the journal whose header is `header`, as its record number `sequence`.
std::string journalRecord(std::string_view header, std::string_view magic, uint64_t sequence, bool reset,
                          const Changes& changes, const std::string* password);

struct JournalScan {
  Entries entries;
  size_t headerSize = 0;
  size_t validEnd = 0;   // bytes up to the end of the last good record
  uint64_t records = 0;  // good records (the next one's sequence number)
  bool tornTail = false;
  std::optional<Salt> salt;
  uint32_t iterations = 0;
};
// Throws SaveError(Damaged) for a header or record that does not read (see above).
JournalScan readJournal(std::string_view bytes, std::string_view magic, const std::string* password);
// Size of a journal body for `entries` as one record (to judge when a journal is worth compacting).
size_t bodySize(const Entries& entries);

// Any of the four forms; password null for the plain ones. Throws SaveError(Damaged) as the
// readers above, and for a keyed form read without a password or the other way round.
Entries readAny(std::string_view bytes, std::string_view magic, const std::string* password);

}  // namespace eng::savefmt
