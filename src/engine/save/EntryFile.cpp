/*
 * Converts entries to save-file bytes and back, entirely in memory. Every format starts with the
 * magic, a format letter and a version: 'P' is a plain body with a checksum, 'E' an enciphered
 * body, 'J' and 'K' are journals, plain and keyed, whose records are replayed in order. Readers
 * check the header first, then the checksum or tag, and parse the body only after that has passed.
 * Keyed formats take their keys from one process-wide cache behind a mutex, and writers take their
 * salt from it too when it has one.
 */
#include "engine/save/EntryFile.h"

// SHA256_Transform runs one block of OpenSSL's SHA-256; it is deprecated, not gone.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <cstring>
#include <memory>
#include <mutex>

#include "engine/save/SaveError.h"

namespace eng::savefmt {

namespace {

constexpr uint8_t kVersion = 1;
constexpr uint8_t kKdfPbkdf2Sha256 = 1;
constexpr size_t kHashSize = 32;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;
// Readers refuse a count outside this range before deriving a key, so a damaged header cannot
// demand billions of rounds. A count given to a writer has to lie within it for the file to be
// readable again.
constexpr uint32_t kMinIterations = 1000;
constexpr uint32_t kMaxIterations = 5000000;

[[noreturn]] void damaged(const std::string& what) { throw SaveError(SaveErrorKind::Damaged, what); }

void putU32(std::string& out, uint32_t v) {
  // Lowest byte first on every machine: 1000 (0x3E8) becomes E8 03 00 00.
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

uint32_t getU32(std::string_view s, size_t at) {
  uint32_t v = 0;
  // Going through uint8_t matters where char is signed: a byte of 0xFF would otherwise spread ones
  // over the higher bits.
  for (int i = 0; i < 4; ++i) v |= uint32_t(static_cast<uint8_t>(s[at + i])) << (8 * i);
  return v;
}

void putBlob(std::string& out, std::string_view v) {
  // The length field has 32 bits; a longer value would be written with a wrong length.
  if (v.size() > 0xFFFFFFFFu) throw SaveError(SaveErrorKind::Io, "value too large to save");
  putU32(out, static_cast<uint32_t>(v.size()));
  out.append(v);
}

// Reads length-prefixed blobs from a body. `at` never passes the end of `s`, so the subtractions
// below cannot wrap, and a damaged length is caught before its bytes are touched. The blobs are
// views into `s`, so callers copy what they keep.
struct Cursor {
  std::string_view s;
  size_t at = 0;
  std::string_view blob() {
    if (s.size() - at < 4) damaged("save data is truncated");
    uint32_t n = getU32(s, at);
    at += 4;
    if (s.size() - at < n) damaged("save data is truncated");
    std::string_view v = s.substr(at, n);
    at += n;
    return v;
  }
};

std::array<uint8_t, kHashSize> sha256(std::string_view data) {
  std::array<uint8_t, kHashSize> out{};
  unsigned int len = 0;
  if (EVP_Digest(data.data(), data.size(), out.data(), &len, EVP_sha256(), nullptr) != 1 || len != kHashSize)
    throw SaveError(SaveErrorKind::Io, "cannot compute a checksum");
  return out;
}

using Key = std::array<uint8_t, 32>;

// Keys derived in this run by (password, salt, iterations). The files of one player share one
// salt: the salt of the first key derived in the run for a password is the one every file written
// afterwards with that password takes, so a start derives one key however many files there are.
// (Each write still has its own random nonce; files of older runs keep their salt until rewritten.)
struct KeyCache {
  // Guards all the other members; every access takes it.
  std::mutex mu;
  // The map key is the salt's bytes followed by sharedId. The salt has a fixed size, so the two
  // parts cannot run into each other.
  std::map<std::string, Key> keys;
  std::map<std::string, Salt> shared;  // by iterations and password
  long long derivations = 0;
};

KeyCache& keyCache() {
  static KeyCache cache;
  return cache;
}

std::string sharedId(const std::string& password, uint32_t iterations) {
  // The digits end at the first colon, so a password that itself holds colons cannot collide with
  // another count.
  return std::to_string(iterations) + ":" + password;
}

// SHA-256 works on big-endian words, unlike the little-endian fields of the file format.
void putBigEndian(unsigned char* p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v >> 24);
  p[1] = static_cast<unsigned char>(v >> 16);
  p[2] = static_cast<unsigned char>(v >> 8);
  p[3] = static_cast<unsigned char>(v);
}

}  // namespace

void pbkdf2Sha256(std::string_view password, const uint8_t* salt, size_t saltSize, uint32_t iterations,
                  uint8_t out[32]) {
  // HMAC-SHA-256 with the password: the inner and outer hashes start from the states after the
  // padded key, taken once. Each further round hashes the 32 bytes of the last one, one block each
  // (the bytes, the end mark and the length of key block plus bytes).
  unsigned char key[64] = {};
  // As HMAC prescribes, a password longer than one 64-byte block is replaced by its hash; a
  // shorter one is padded with the zeros already in `key`.
  if (password.size() > sizeof key) {
    SHA256(reinterpret_cast<const unsigned char*>(password.data()), password.size(), key);
  } else {
    std::memcpy(key, password.data(), password.size());
  }
  unsigned char pad[64];
  SHA256_CTX inner, outer;
  for (size_t i = 0; i < sizeof pad; ++i) pad[i] = key[i] ^ 0x36;
  SHA256_Init(&inner);
  SHA256_Update(&inner, pad, sizeof pad);
  for (size_t i = 0; i < sizeof pad; ++i) pad[i] = key[i] ^ 0x5c;
  SHA256_Init(&outer);
  SHA256_Update(&outer, pad, sizeof pad);
  OPENSSL_cleanse(key, sizeof key);
  OPENSSL_cleanse(pad, sizeof pad);
  unsigned char u[32];
  {
    // The result is 32 bytes, exactly one SHA-256 output, so PBKDF2 needs only block number 1.
    const unsigned char first[4] = {0, 0, 0, 1};  // the one output block's number
    // Copying the context resumes from the state after the padded key, so that block is not hashed
    // again.
    SHA256_CTX c = inner;
    SHA256_Update(&c, salt, saltSize);
    SHA256_Update(&c, first, sizeof first);
    unsigned char d[32];
    SHA256_Final(d, &c);
    SHA256_CTX o = outer;
    SHA256_Update(&o, d, sizeof d);
    SHA256_Final(u, &o);
  }
  unsigned char sum[32];
  std::memcpy(sum, u, sizeof sum);
  unsigned char block[64] = {};
  // The message fills bytes 0 to 31 and the end mark is byte 32. The length in bits, (64 + 32) * 8
  // = 768, sits in the last four bytes. These stay the same for all rounds; only the first 32
  // bytes are rewritten.
  block[32] = 0x80;
  putBigEndian(block + 60, (64 + 32) * 8);
  // Round 0 was done above, so 1000 iterations mean 999 passes here. A count of 0 would give the
  // same result as 1, which is why deriveKey refuses it.
  for (uint32_t round = 1; round < iterations; ++round) {
    std::memcpy(block, u, sizeof u);
    SHA256_CTX c = inner;
    // Transform takes exactly one block and adds no padding of its own, so the block must already
    // be complete. The digest is then read from c.h as host-order words.
    SHA256_Transform(&c, block);
    // The inner digest goes into the same block, where the end mark and length already fit the
    // outer hash, since it too covers 64 + 32 bytes.
    for (int k = 0; k < 8; ++k) putBigEndian(block + 4 * k, c.h[k]);
    SHA256_CTX o = outer;
    SHA256_Transform(&o, block);
    for (int k = 0; k < 8; ++k) putBigEndian(u + 4 * k, o.h[k]);
    // PBKDF2's result is the XOR of all rounds, while `u` alone feeds the next one.
    for (size_t k = 0; k < sizeof sum; ++k) sum[k] ^= u[k];
  }
  std::memcpy(out, sum, sizeof sum);
  // The two states stand in for the password in any further HMAC, so they are wiped like the key.
  // OPENSSL_cleanse is used because a plain memset before the return could be optimised away.
  OPENSSL_cleanse(&inner, sizeof inner);
  OPENSSL_cleanse(&outer, sizeof outer);
  OPENSSL_cleanse(u, sizeof u);
  OPENSSL_cleanse(sum, sizeof sum);
  OPENSSL_cleanse(block, sizeof block);
}

namespace {

Key deriveKey(const std::string& password, const Salt& salt, uint32_t iterations) {
  KeyCache& c = keyCache();
  std::string id(reinterpret_cast<const char*>(salt.data()), salt.size());
  id += sharedId(password, iterations);
  // Held through the derivation too: a second thread asking for the same key waits and then finds
  // it in the cache instead of repeating the work.
  std::lock_guard<std::mutex> lock(c.mu);
  if (auto it = c.keys.find(id); it != c.keys.end()) return it->second;
  if (iterations == 0) throw SaveError(SaveErrorKind::Io, "cannot derive the save-file key");
  Key key{};
  pbkdf2Sha256(password, salt.data(), salt.size(), iterations, key.data());
  ++c.derivations;
  // Bounds the cache by dropping all keys at once when a new one arrives and more than 64 are
  // held. The shared salts stay, so later writes keep their salt and at worst derive its key
  // again.
  if (c.keys.size() > 64) c.keys.clear();
  c.keys.emplace(std::move(id), key);
  // emplace leaves an existing salt in place, so the first one wins. Reading a file also gets
  // here, which lets later writes adopt the salt of the first file read.
  c.shared.emplace(sharedId(password, iterations), salt);
  return key;
}

// Nothing is returned until some key was derived for this password and count.
std::optional<Salt> sharedSalt(const std::string& password, uint32_t iterations) {
  KeyCache& c = keyCache();
  std::lock_guard<std::mutex> lock(c.mu);
  auto it = c.shared.find(sharedId(password, iterations));
  if (it == c.shared.end()) return std::nullopt;
  return it->second;
}

// Frees the context on every path out, exceptions included. `ctx` may be null when the allocation
// fails, so users test it first.
struct CipherCtx {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  ~CipherCtx() { EVP_CIPHER_CTX_free(ctx); }
};

const unsigned char* bytesOf(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// AES-256-GCM: appends `plain` enciphered, then its tag, to `out`; `aad` is authenticated with it
// (it must not point into `out`).
void sealGcm(const Key& key, const unsigned char* nonce, std::string_view aad, std::string_view plain,
             std::string& out) {
  // OpenSSL takes lengths as int.
  if (plain.size() > static_cast<size_t>(INT32_MAX)) throw SaveError(SaveErrorKind::Io, "save file too large");
  // What `out` already holds, such as a file header or a record's head and nonce, stays in front.
  const size_t at = out.size();
  // The resize may move the buffer, so `dst` is taken only afterwards, and an `aad` pointing into
  // `out` would be left dangling.
  out.resize(at + plain.size() + kTagSize);
  auto* dst = reinterpret_cast<unsigned char*>(out.data() + at);
  CipherCtx c;
  int len = 0;
  int fin = 0;
  // The order matters: the nonce length is set before the nonce, the authenticated data goes in
  // before the text (a null output marks it as such), and the tag exists only after the final
  // step. GCM's cipher text is as long as its plain text, so the tag starts at dst + plain.size().
  const bool ok = c.ctx && EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
                  EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
                  EVP_EncryptInit_ex(c.ctx, nullptr, nullptr, key.data(), nonce) == 1 &&
                  EVP_EncryptUpdate(c.ctx, nullptr, &len, bytesOf(aad), static_cast<int>(aad.size())) == 1 &&
                  EVP_EncryptUpdate(c.ctx, dst, &len, bytesOf(plain), static_cast<int>(plain.size())) == 1 &&
                  EVP_EncryptFinal_ex(c.ctx, dst + len, &fin) == 1 &&
                  EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, kTagSize, dst + plain.size()) == 1;
  if (!ok) throw SaveError(SaveErrorKind::Io, "cannot encrypt the save file");
}

// Opens what sealGcm made (`sealed` is the cipher text followed by its tag, at least a tag long)
// into `plain`; false when the tag does not match (damage or another key).
bool openGcm(const Key& key, const unsigned char* nonce, std::string_view aad, std::string_view sealed,
             std::string& plain) {
  // Would wrap for input shorter than a tag; both callers check the size beforehand.
  const size_t cipherSize = sealed.size() - kTagSize;
  plain.assign(cipherSize, '\0');
  unsigned char tag[kTagSize];
  std::memcpy(tag, sealed.data() + cipherSize, kTagSize);
  auto* dst = reinterpret_cast<unsigned char*>(plain.data());
  CipherCtx c;
  int len = 0;
  int fin = 0;
  // The final step compares the tag. Before that, `plain` already holds deciphered but unverified
  // bytes, so callers may use it only when this returns true.
  return c.ctx && EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
         EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
         EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, key.data(), nonce) == 1 &&
         EVP_DecryptUpdate(c.ctx, nullptr, &len, bytesOf(aad), static_cast<int>(aad.size())) == 1 &&
         EVP_DecryptUpdate(c.ctx, dst, &len, bytesOf(sealed), static_cast<int>(cipherSize)) == 1 &&
         EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, kTagSize, tag) == 1 &&
         EVP_DecryptFinal_ex(c.ctx, dst + len, &fin) == 1;
}

// With a 4-byte magic this is 39: magic, letter, version, key derivation, iterations, salt, nonce.
// It must match what encodeEncrypted writes.
size_t encryptedHeaderSize(std::string_view magic) { return magic.size() + 1 + 1 + 1 + 4 + 16 + kNonceSize; }

}  // namespace

std::string encodeBody(const Entries& entries) {
  std::string out;
  // The body is the entry count, then a tag, type and data blob for each entry.
  putU32(out, static_cast<uint32_t>(entries.size()));
  for (const auto& [tag, e] : entries) {
    putBlob(out, tag);
    putBlob(out, e.type);
    putBlob(out, e.data);
  }
  return out;
}

Entries decodeBody(std::string_view body) {
  if (body.size() < 4) damaged("save data is truncated");
  const uint32_t count = getU32(body, 0);
  // An entry takes at least 12 bytes, the length fields of its three blobs. A body of 30 bytes can
  // thus hold at most (30 - 4) / 12 = 2, and a damaged count is refused before the loop.
  if (count > (body.size() - 4) / 12) damaged("save data holds an impossible entry count");
  Cursor c{body, 4};
  Entries out;
  for (uint32_t i = 0; i < count; ++i) {
    std::string tag(c.blob());
    Entry e;
    e.type = std::string(c.blob());
    e.data = std::string(c.blob());
    if (!out.emplace(std::move(tag), std::move(e)).second) damaged("save data holds a tag twice");
  }
  // Bytes left over mean that the count and the content disagree.
  if (c.at != body.size()) damaged("save data has trailing bytes");
  return out;
}

char formatOf(std::string_view bytes, std::string_view magic) {
  // The 2 covers the letter and the version byte, so after a nonzero result callers can read the
  // version without another size check.
  if (bytes.size() < magic.size() + 2 || bytes.substr(0, magic.size()) != magic) return 0;
  const char f = bytes[magic.size()];
  return (f == 'P' || f == 'E' || f == 'J' || f == 'K') ? f : 0;
}

std::string encodePlain(const Entries& entries, std::string_view magic) {
  std::string out(magic);
  out += 'P';
  out += static_cast<char>(kVersion);
  out += encodeBody(entries);
  // The hash covers magic, letter and version as well as the body, so a change in any of them
  // fails the check.
  auto h = sha256(out);
  out.append(reinterpret_cast<const char*>(h.data()), h.size());
  return out;
}

Entries decodePlain(std::string_view bytes, std::string_view magic) {
  const size_t head = magic.size() + 2;
  if (formatOf(bytes, magic) != 'P') damaged("not a plain save file");
  // The 4 is the entry count, present even in an empty body. The check also keeps the subtraction
  // of the hash size from wrapping.
  if (bytes.size() < head + 4 + kHashSize) damaged("save file is truncated");
  // Tested before the hash, so a file with another version is reported as that and not as a failed
  // check.
  if (static_cast<uint8_t>(bytes[magic.size() + 1]) != kVersion) damaged("save file has an unknown version");
  const std::string_view signedPart = bytes.substr(0, bytes.size() - kHashSize);
  auto h = sha256(signedPart);
  if (std::memcmp(h.data(), bytes.data() + signedPart.size(), kHashSize) != 0) damaged("save file fails its check");
  return decodeBody(signedPart.substr(head));
}

std::string encodeEncrypted(const Entries& entries, std::string_view magic, const std::string& password,
                            const std::optional<Salt>& salt, uint32_t iterations) {
  Salt s{};
  // The run's shared salt goes first, even over the caller's, so that files of one password share
  // a key. The salt is stored in the file, so a file with a different one still opens.
  if (auto shared = sharedSalt(password, iterations)) {
    s = *shared;
  } else if (salt) {
    s = *salt;
  } else if (RAND_bytes(s.data(), static_cast<int>(s.size())) != 1) {
    throw SaveError(SaveErrorKind::Io, "no random bytes for the save-file salt");
  }
  // Fresh for each write: files of one password use the same key, and GCM must not see a nonce
  // twice under one key.
  uint8_t nonce[kNonceSize];
  if (RAND_bytes(nonce, kNonceSize) != 1) throw SaveError(SaveErrorKind::Io, "no random bytes for the nonce");
  std::string out(magic);
  out += 'E';
  out += static_cast<char>(kVersion);
  out += static_cast<char>(kKdfPbkdf2Sha256);
  putU32(out, iterations);
  out.append(reinterpret_cast<const char*>(s.data()), s.size());
  out.append(reinterpret_cast<const char*>(nonce), kNonceSize);
  const std::string body = encodeBody(entries);
  const Key key = deriveKey(password, s, iterations);
  // A copy, because sealGcm grows `out` while it still reads the header.
  const std::string header = out;
  sealGcm(key, nonce, header, body, out);
  return out;
}

Entries decodeEncrypted(std::string_view bytes, std::string_view magic, const std::string& password, Salt* saltOut) {
  const size_t headerSize = encryptedHeaderSize(magic);
  if (formatOf(bytes, magic) != 'E') damaged("not an encrypted save file");
  if (bytes.size() < headerSize + kTagSize) damaged("save file is truncated");
  size_t at = magic.size() + 1;
  if (static_cast<uint8_t>(bytes[at++]) != kVersion) damaged("save file has an unknown version");
  if (static_cast<uint8_t>(bytes[at++]) != kKdfPbkdf2Sha256) damaged("save file names an unknown key derivation");
  const uint32_t iterations = getU32(bytes, at);
  at += 4;
  if (iterations < kMinIterations || iterations > kMaxIterations) damaged("save file has a bad key-derivation count");
  Salt s{};
  std::memcpy(s.data(), bytes.data() + at, s.size());
  at += s.size();
  const auto* nonce = reinterpret_cast<const unsigned char*>(bytes.data() + at);
  // Cannot wrap, as the size was checked above.
  const size_t cipherSize = bytes.size() - headerSize - kTagSize;
  if (cipherSize > static_cast<size_t>(INT32_MAX)) damaged("save file too large");
  // Uses the salt and count from the file, whatever salt this run shares.
  const Key key = deriveKey(password, s, iterations);
  std::string body;
  // The entire header is authenticated, so a changed version, count or salt fails here just as a
  // changed body does.
  const bool ok = openGcm(key, nonce, bytes.substr(0, headerSize), bytes.substr(headerSize), body);
  // GCM gives the same answer to a wrong key and to changed bytes, so the message names both.
  if (!ok) damaged("save file is damaged or the password is wrong");
  // Set only once the tag has matched, so a caller never receives a salt from a damaged file.
  if (saltOut) *saltOut = s;
  return decodeBody(body);
}

// ---- journals ------------------------------------------------------------------------------------

namespace {

// The payload size and its check, four bytes each.
constexpr size_t kRecordHead = 8;
constexpr size_t kSector = 512;
// A plain record keeps only the first 16 of the 32 hash bytes.
constexpr size_t kPlainCheck = 16;
// Stays below INT32_MAX, so a record that passes this limit also passes sealGcm's.
constexpr size_t kMaxRecord = size_t{1} << 30;
constexpr uint8_t kSet = 1;
constexpr uint8_t kDelete = 2;

// The check of a record's size field: any change of either half shows, and zeros do not pass.
uint32_t sizeCheck(uint32_t size) {
  // Each step can be undone, so two different sizes never have the same check.
  uint32_t h = size ^ 0x9E3779B9u;
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return h ^ 0x5A17E5C3u;
}

size_t keyedHeaderSize(std::string_view magic) { return magic.size() + 2 + 1 + 4 + 16; }

struct JournalHeader {
  size_t size = 0;
  bool keyed = false;
  Salt salt{};
  uint32_t iterations = 0;
};

// Accepts a whole journal or its header alone, since it reads no further than the header; `size`
// tells where the first record starts.
JournalHeader parseHeader(std::string_view bytes, std::string_view magic) {
  JournalHeader h;
  const char f = formatOf(bytes, magic);
  if (f != 'J' && f != 'K') damaged("not a journal");
  if (static_cast<uint8_t>(bytes[magic.size() + 1]) != kVersion) damaged("save file has an unknown version");
  h.keyed = f == 'K';
  h.size = magic.size() + 2;
  if (!h.keyed) return h;
  if (bytes.size() < keyedHeaderSize(magic)) damaged("save file is truncated");
  size_t at = magic.size() + 2;
  if (static_cast<uint8_t>(bytes[at++]) != kKdfPbkdf2Sha256) damaged("save file names an unknown key derivation");
  h.iterations = getU32(bytes, at);
  at += 4;
  if (h.iterations < kMinIterations || h.iterations > kMaxIterations)
    damaged("save file has a bad key-derivation count");
  std::memcpy(h.salt.data(), bytes.data() + at, h.salt.size());
  h.size = keyedHeaderSize(magic);
  return h;
}

// What the check of record `sequence` covers besides the body: file header, sequence, size.
std::string recordContext(std::string_view header, uint64_t sequence, uint32_t size) {
  // With the sequence in the check, an intact record copied to another position still fails, and
  // so does one placed under a different header.
  std::string aad(header);
  putU32(aad, static_cast<uint32_t>(sequence & 0xFFFFFFFFu));
  putU32(aad, static_cast<uint32_t>(sequence >> 32));
  putU32(aad, size);
  return aad;
}

// Feeding the two parts in turn gives the hash of them joined, without copying the body.
std::array<uint8_t, kHashSize> plainCheck(std::string_view context, std::string_view body) {
  std::array<uint8_t, kHashSize> out{};
  unsigned int len = 0;
  std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1 ||
      EVP_DigestUpdate(ctx.get(), context.data(), context.size()) != 1 ||
      EVP_DigestUpdate(ctx.get(), body.data(), body.size()) != 1 ||
      EVP_DigestFinal_ex(ctx.get(), out.data(), &len) != 1 || len != kHashSize)
    throw SaveError(SaveErrorKind::Io, "cannot compute a checksum");
  return out;
}

std::string encodeChanges(bool reset, const Changes& changes) {
  std::string out;
  // The body is a reset flag, the change count, then for each change a kind byte and the tag, with
  // type and data only for a set. Deleting the tag "ab" takes 1 + 4 + 2 = 7 bytes.
  out += static_cast<char>(reset ? 1 : 0);
  putU32(out, static_cast<uint32_t>(changes.size()));
  for (const Change& c : changes) {
    out += static_cast<char>(c.value ? kSet : kDelete);
    putBlob(out, c.tag);
    if (c.value) {
      putBlob(out, c.value->type);
      putBlob(out, c.value->data);
    }
  }
  return out;
}

void applyChanges(std::string_view body, Entries& entries) {
  if (body.size() < 5) damaged("journal record is truncated");
  const uint8_t reset = static_cast<uint8_t>(body[0]);
  if (reset > 1) damaged("journal record has a bad flag");
  const uint32_t count = getU32(body, 1);
  // The smallest change is a delete with an empty tag: a kind byte and a length of four bytes.
  if (count > (body.size() - 5) / 5) damaged("journal record holds an impossible change count");
  Cursor c{body, 5};
  // A reset record replaces everything replayed so far, so its changes make up the full state.
  if (reset) entries.clear();
  // Changes apply in order, so the last one to a tag wins; deleting an absent tag does nothing. A
  // throw midway leaves `entries` partly changed.
  for (uint32_t i = 0; i < count; ++i) {
    // The cursor checks only blobs; the kind byte is read directly and needs its own test.
    if (c.at >= body.size()) damaged("journal record is truncated");
    const uint8_t kind = static_cast<uint8_t>(body[c.at++]);
    std::string tag(c.blob());
    if (kind == kSet) {
      Entry e;
      e.type = std::string(c.blob());
      e.data = std::string(c.blob());
      entries[std::move(tag)] = std::move(e);
    } else if (kind == kDelete) {
      entries.erase(tag);
    } else {
      damaged("journal record holds an unknown change");
    }
  }
  if (c.at != body.size()) damaged("journal record has trailing bytes");
}

bool allZero(std::string_view s) {
  // True for an empty view, which is how readJournal recognises a record that ends exactly at the
  // end of the file.
  for (char ch : s)
    if (ch != 0) return false;
  return true;
}

// Whether bytes [from, to) end in zeros that a write cut short leaves: at least the last 8, or
// everything from a 512-byte sector's start (sectors are written whole or not at all).
size_t sectorAfter(size_t at) { return (at + kSector - 1) / kSector * kSector; }

bool endsUnwritten(std::string_view bytes, size_t from, size_t to) {
  // Needs to > from, which the minimum payload size ensures.
  if (to - from >= 8 && allZero(bytes.substr(to - 8, 8))) return true;
  // Covers tails shorter than 8 bytes. For a record ending at 1027 the last sector starts at 1024,
  // so three zero bytes are enough, provided that sector starts inside the payload.
  const size_t lastSector = (to - 1) / kSector * kSector;
  return lastSector >= from && allZero(bytes.substr(lastSector, to - lastSector));
}

}  // namespace

std::string journalHeader(std::string_view magic, const std::string* password, const std::optional<Salt>& salt,
                          uint32_t iterations) {
  std::string out(magic);
  out += password ? 'K' : 'J';
  out += static_cast<char>(kVersion);
  // A plain header ends here. A keyed one adds derivation, count and salt but no nonce, because
  // each record carries its own.
  if (!password) return out;
  Salt s{};
  // Same order as in encodeEncrypted: shared salt, the caller's, then a random one.
  if (auto shared = sharedSalt(*password, iterations)) {
    s = *shared;
  } else if (salt) {
    s = *salt;
  } else if (RAND_bytes(s.data(), static_cast<int>(s.size())) != 1) {
    throw SaveError(SaveErrorKind::Io, "no random bytes for the save-file salt");
  }
  out += static_cast<char>(kKdfPbkdf2Sha256);
  putU32(out, iterations);
  out.append(reinterpret_cast<const char*>(s.data()), s.size());
  return out;
}

std::string journalRecord(std::string_view header, std::string_view magic, uint64_t sequence, bool reset,
                          const Changes& changes, const std::string* password) {
  // `sequence` has to be the number of records already in the journal, counted from 0, because
  // readJournal checks each record against its own count.
  const JournalHeader h = parseHeader(header, magic);
  if (h.keyed != (password != nullptr)) throw SaveError(SaveErrorKind::Encryption, "journal keyed otherwise");
  const std::string body = encodeChanges(reset, changes);
  // The size is worked out before anything is sealed, since it is itself part of the checked
  // context.
  const size_t payload = h.keyed ? kNonceSize + body.size() + kTagSize : body.size() + kPlainCheck;
  if (payload > kMaxRecord) throw SaveError(SaveErrorKind::Io, "change too large to save");
  const uint32_t size = static_cast<uint32_t>(payload);
  std::string out;
  out.reserve(kRecordHead + payload);
  putU32(out, size);
  putU32(out, sizeCheck(size));
  const std::string context = recordContext(header.substr(0, h.size), sequence, size);
  if (!h.keyed) {
    out += body;
    auto check = plainCheck(context, body);
    out.append(reinterpret_cast<const char*>(check.data()), kPlainCheck);
    return out;
  }
  uint8_t nonce[kNonceSize];
  if (RAND_bytes(nonce, kNonceSize) != 1) throw SaveError(SaveErrorKind::Io, "no random bytes for the nonce");
  out.append(reinterpret_cast<const char*>(nonce), kNonceSize);
  // `context` is a separate string, so `out` can grow while it is read.
  sealGcm(deriveKey(*password, h.salt, h.iterations), nonce, context, body, out);
  return out;
}

JournalScan readJournal(std::string_view bytes, std::string_view magic, const std::string* password) {
  const JournalHeader h = parseHeader(bytes, magic);
  if (h.keyed != (password != nullptr)) damaged(h.keyed ? "journal is keyed" : "journal is not keyed");
  JournalScan scan;
  scan.headerSize = h.size;
  // Moves forward only after a record was applied, so with a torn tail it marks where the good
  // bytes end.
  scan.validEnd = h.size;
  if (h.keyed) {
    scan.salt = h.salt;
    scan.iterations = h.iterations;
  }
  const std::string_view header = bytes.substr(0, h.size);
  // Derived at the first complete record and then kept for the rest.
  std::optional<Key> key;
  size_t at = h.size;
  // The header and the first record are written together in one atomic replacement, so only a
  // later record can be cut short by a crash.
  auto torn = [&] {
    if (scan.records == 0) damaged("save file is truncated");
    scan.tornTail = true;
  };
  // A header without any record is not a valid journal, not even an empty one.
  if (at == bytes.size()) damaged("save file is truncated");
  while (at < bytes.size()) {
    const std::string_view rest = bytes.substr(at);
    // A cut-short append: too short for a record head, or a head that is only zeros.
    if (rest.size() < kRecordHead) {
      torn();
      break;
    }
    const uint32_t size = getU32(rest, 0);
    if (getU32(rest, 4) != sizeCheck(size)) {
      // Zeros, or a head cut short at a sector's start (sectors are written whole or not at all).
      const size_t sector = sectorAfter(at);
      // With a record at 1020, the next sector starts at 1024, inside the 8-byte head. If only the
      // first sector reached the disk, the size is there but everything from 1024 on is zero.
      if (allZero(rest) || (sector < at + kRecordHead && allZero(bytes.substr(sector)))) {
        torn();
        break;
      }
      damaged("journal record " + std::to_string(scan.records) + " has a damaged head");
    }
    // The 5 is the smallest body, flag and count, giving 33 bytes keyed and 21 plain. It also
    // guarantees that the nonce and tag can be cut off below.
    const size_t minPayload = h.keyed ? kNonceSize + kTagSize + 5 : kPlainCheck + 5;
    if (size < minPayload || size > kMaxRecord) damaged("journal record has an impossible size");
    // Reached only with a size that passed its check, so the missing bytes point to an unfinished
    // append and not to a wrong size.
    if (rest.size() - kRecordHead < size) {
      torn();  // the append did not finish
      break;
    }
    const std::string_view payload = rest.substr(kRecordHead, size);
    // Only zeros after it: the end of the file, or its unused space.
    const bool last = allZero(rest.substr(kRecordHead + size));
    const std::string context = recordContext(header, scan.records, size);
    std::string body;
    bool good = false;
    if (!h.keyed) {
      const std::string_view plain = payload.substr(0, size - kPlainCheck);
      auto check = plainCheck(context, plain);
      good = std::memcmp(check.data(), payload.data() + plain.size(), kPlainCheck) == 0;
      if (good) body = std::string(plain);
    } else {
      if (!key) key = deriveKey(*password, h.salt, h.iterations);
      // The payload starts with the nonce; the cipher text and tag follow it.
      good = openGcm(*key, bytesOf(payload), context, payload.substr(kNonceSize), body);
    }
    if (!good) {
      // The last record of the file, ending in what a file system leaves of an unfinished block:
      // zeros to its end, from a sector's start or for at least its last 8 bytes.
      if (last && endsUnwritten(bytes, at + kRecordHead, at + kRecordHead + size)) {
        torn();
        break;
      }
      // A bad record with data after it, or without the zeros, cannot come from a cut-short
      // append, so it is an error instead of being dropped.
      damaged("journal record " + std::to_string(scan.records) +
              (h.keyed ? " is damaged or the password is wrong" : " fails its check"));
    }
    applyChanges(body, scan.entries);
    at += kRecordHead + size;
    scan.validEnd = at;
    // Doubles as the sequence number expected of the next record.
    ++scan.records;
  }
  return scan;
}

size_t bodySize(const Entries& entries) {
  // The size of a reset record's body that sets every entry: 5 for flag and count, and per entry
  // 13 for the kind byte and three lengths. One entry with tag 3, type 3 and data 10 bytes long
  // gives 5 + 13 + 16 = 34.
  size_t n = 5;
  for (const auto& [tag, e] : entries) n += 13 + tag.size() + e.type.size() + e.data.size();
  return n;
}

Entries readAny(std::string_view bytes, std::string_view magic, const std::string* password) {
  switch (formatOf(bytes, magic)) {
    case 'P':
      // A password must be given exactly when the file is keyed; a plain file is refused rather
      // than read with the password ignored.
      if (password) damaged("save file is not encrypted");
      return decodePlain(bytes, magic);
    case 'E':
      if (!password) damaged("save file is encrypted");
      return decodeEncrypted(bytes, magic, *password);
    case 'J':
    // readJournal does the password test itself. A torn tail is not reported here; the entries up
    // to it are returned.
    case 'K': return readJournal(bytes, magic, password).entries;
    default: damaged("not a save file");
  }
}

long long keyDerivations() {
  KeyCache& c = keyCache();
  std::lock_guard<std::mutex> lock(c.mu);
  return c.derivations;
}

void forgetDerivedKeys() {
  KeyCache& c = keyCache();
  std::lock_guard<std::mutex> lock(c.mu);
  // The derivation count is kept. With the shared salts gone, the next keyed write takes the
  // caller's salt or a random one.
  c.keys.clear();
  c.shared.clear();
}

}  // namespace eng::savefmt
