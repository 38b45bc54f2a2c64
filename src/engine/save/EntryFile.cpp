#include "engine/save/EntryFile.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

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
constexpr uint32_t kMinIterations = 1000;
constexpr uint32_t kMaxIterations = 5000000;

[[noreturn]] void damaged(const std::string& what) { throw SaveError(SaveErrorKind::Damaged, what); }

void putU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

uint32_t getU32(std::string_view s, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t(static_cast<uint8_t>(s[at + i])) << (8 * i);
  return v;
}

void putBlob(std::string& out, std::string_view v) {
  if (v.size() > 0xFFFFFFFFu) throw SaveError(SaveErrorKind::Io, "value too large to save");
  putU32(out, static_cast<uint32_t>(v.size()));
  out.append(v);
}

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
  std::mutex mu;
  std::map<std::string, Key> keys;
  std::map<std::string, Salt> shared;  // by iterations and password
  long long derivations = 0;
};

KeyCache& keyCache() {
  static KeyCache cache;
  return cache;
}

std::string sharedId(const std::string& password, uint32_t iterations) {
  return std::to_string(iterations) + ":" + password;
}

Key deriveKey(const std::string& password, const Salt& salt, uint32_t iterations) {
  KeyCache& c = keyCache();
  std::string id(reinterpret_cast<const char*>(salt.data()), salt.size());
  id += sharedId(password, iterations);
  std::lock_guard<std::mutex> lock(c.mu);
  if (auto it = c.keys.find(id); it != c.keys.end()) return it->second;
  Key key{};
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(), static_cast<int>(salt.size()),
                        static_cast<int>(iterations), EVP_sha256(), static_cast<int>(key.size()), key.data()) != 1)
    throw SaveError(SaveErrorKind::Io, "cannot derive the save-file key");
  ++c.derivations;
  if (c.keys.size() > 64) c.keys.clear();
  c.keys.emplace(std::move(id), key);
  c.shared.emplace(sharedId(password, iterations), salt);
  return key;
}

std::optional<Salt> sharedSalt(const std::string& password, uint32_t iterations) {
  KeyCache& c = keyCache();
  std::lock_guard<std::mutex> lock(c.mu);
  auto it = c.shared.find(sharedId(password, iterations));
  if (it == c.shared.end()) return std::nullopt;
  return it->second;
}

struct CipherCtx {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  ~CipherCtx() { EVP_CIPHER_CTX_free(ctx); }
};

size_t encryptedHeaderSize(std::string_view magic) { return magic.size() + 1 + 1 + 1 + 4 + 16 + kNonceSize; }

}  // namespace

std::string encodeBody(const Entries& entries) {
  std::string out;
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
  if (c.at != body.size()) damaged("save data has trailing bytes");
  return out;
}

char formatOf(std::string_view bytes, std::string_view magic) {
  if (bytes.size() < magic.size() + 2 || bytes.substr(0, magic.size()) != magic) return 0;
  const char f = bytes[magic.size()];
  return (f == 'P' || f == 'E') ? f : 0;
}

std::string encodePlain(const Entries& entries, std::string_view magic) {
  std::string out(magic);
  out += 'P';
  out += static_cast<char>(kVersion);
  out += encodeBody(entries);
  auto h = sha256(out);
  out.append(reinterpret_cast<const char*>(h.data()), h.size());
  return out;
}

Entries decodePlain(std::string_view bytes, std::string_view magic) {
  const size_t head = magic.size() + 2;
  if (formatOf(bytes, magic) != 'P') damaged("not a plain save file");
  if (bytes.size() < head + 4 + kHashSize) damaged("save file is truncated");
  if (static_cast<uint8_t>(bytes[magic.size() + 1]) != kVersion) damaged("save file has an unknown version");
  const std::string_view signedPart = bytes.substr(0, bytes.size() - kHashSize);
  auto h = sha256(signedPart);
  if (std::memcmp(h.data(), bytes.data() + signedPart.size(), kHashSize) != 0) damaged("save file fails its check");
  return decodeBody(signedPart.substr(head));
}

std::string encodeEncrypted(const Entries& entries, std::string_view magic, const std::string& password,
                            const std::optional<Salt>& salt, uint32_t iterations) {
  Salt s{};
  if (auto shared = sharedSalt(password, iterations)) {
    s = *shared;
  } else if (salt) {
    s = *salt;
  } else if (RAND_bytes(s.data(), static_cast<int>(s.size())) != 1) {
    throw SaveError(SaveErrorKind::Io, "no random bytes for the save-file salt");
  }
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
  if (body.size() > static_cast<size_t>(INT32_MAX)) throw SaveError(SaveErrorKind::Io, "save file too large");
  const Key key = deriveKey(password, s, iterations);

  CipherCtx c;
  int len = 0;
  const size_t headerSize = out.size();
  out.resize(headerSize + body.size() + kTagSize);
  auto* dst = reinterpret_cast<unsigned char*>(out.data() + headerSize);
  bool ok = c.ctx && EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
            EVP_EncryptInit_ex(c.ctx, nullptr, nullptr, key.data(), nonce) == 1 &&
            EVP_EncryptUpdate(c.ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(out.data()),
                              static_cast<int>(headerSize)) == 1 &&
            EVP_EncryptUpdate(c.ctx, dst, &len, reinterpret_cast<const unsigned char*>(body.data()),
                              static_cast<int>(body.size())) == 1;
  int fin = 0;
  ok = ok && EVP_EncryptFinal_ex(c.ctx, dst + len, &fin) == 1 &&
       EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, kTagSize, dst + body.size()) == 1;
  if (!ok) throw SaveError(SaveErrorKind::Io, "cannot encrypt the save file");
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
  const size_t cipherSize = bytes.size() - headerSize - kTagSize;
  if (cipherSize > static_cast<size_t>(INT32_MAX)) damaged("save file too large");
  const Key key = deriveKey(password, s, iterations);

  CipherCtx c;
  std::string body(cipherSize, '\0');
  int len = 0;
  unsigned char tag[kTagSize];
  std::memcpy(tag, bytes.data() + headerSize + cipherSize, kTagSize);
  bool ok = c.ctx && EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
            EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, key.data(), nonce) == 1 &&
            EVP_DecryptUpdate(c.ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(bytes.data()),
                              static_cast<int>(headerSize)) == 1 &&
            EVP_DecryptUpdate(c.ctx, reinterpret_cast<unsigned char*>(body.data()), &len,
                              reinterpret_cast<const unsigned char*>(bytes.data() + headerSize),
                              static_cast<int>(cipherSize)) == 1 &&
            EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, kTagSize, tag) == 1;
  int fin = 0;
  ok = ok && EVP_DecryptFinal_ex(c.ctx, reinterpret_cast<unsigned char*>(body.data()) + len, &fin) == 1;
  if (!ok) damaged("save file is damaged or the password is wrong");
  if (saltOut) *saltOut = s;
  return decodeBody(body);
}

long long keyDerivations() {
  KeyCache& c = keyCache();
  std::lock_guard<std::mutex> lock(c.mu);
  return c.derivations;
}

void forgetDerivedKeys() {
  KeyCache& c = keyCache();
  std::lock_guard<std::mutex> lock(c.mu);
  c.keys.clear();
  c.shared.clear();
}

}  // namespace eng::savefmt
