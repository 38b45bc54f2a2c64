#include "engine/save/SaveFile.h"

#include "engine/core/Settings.h"
#include "engine/save/AtomicFile.h"

namespace eng {

namespace {

constexpr std::string_view kMagic = "GBSF";

std::string intBytes(int64_t v, int n) {
  std::string out(static_cast<size_t>(n), '\0');
  const uint64_t u = static_cast<uint64_t>(v);
  for (int i = 0; i < n; ++i) out[static_cast<size_t>(i)] = static_cast<char>((u >> (8 * i)) & 0xFF);
  return out;
}

uint64_t bytesInt(std::string_view s) {
  uint64_t u = 0;
  for (size_t i = 0; i < s.size(); ++i) u |= uint64_t(static_cast<uint8_t>(s[i])) << (8 * i);
  return u;
}

}  // namespace

const char* toString(SaveErrorKind kind) {
  switch (kind) {
    case SaveErrorKind::Io: return "io";
    case SaveErrorKind::Damaged: return "damaged";
    case SaveErrorKind::Encryption: return "encryption";
    case SaveErrorKind::MissingFile: return "missing file";
    case SaveErrorKind::MissingTag: return "missing tag";
    case SaveErrorKind::TypeMismatch: return "type mismatch";
    case SaveErrorKind::BadName: return "bad name";
  }
  return "unknown";
}

// ---- writer / reader ----------------------------------------------------------------------------

void SaveWriter::writeString(std::string_view v) {
  if (v.size() > 0xFFFFFFFFu) throw SaveError(SaveErrorKind::Io, "string too long to save");
  out_ += intBytes(static_cast<int64_t>(v.size()), 4);
  out_.append(v);
}
void SaveWriter::writeInt(int32_t v) { out_ += intBytes(v, 4); }
void SaveWriter::writeInt64(int64_t v) { out_ += intBytes(v, 8); }

std::string_view SaveReader::take(size_t n) {
  if (in_.size() - at_ < n) throw SaveError(SaveErrorKind::Damaged, "record data is truncated");
  std::string_view v = in_.substr(at_, n);
  at_ += n;
  return v;
}
std::string SaveReader::readString() {
  const size_t n = static_cast<size_t>(bytesInt(take(4)));
  return std::string(take(n));
}
int32_t SaveReader::readInt() { return static_cast<int32_t>(static_cast<uint32_t>(bytesInt(take(4)))); }
int64_t SaveReader::readInt64() { return static_cast<int64_t>(bytesInt(take(8))); }

std::map<std::type_index, SaveCodecs::Slot>& SaveCodecs::table() {
  static std::map<std::type_index, Slot> t;
  return t;
}

// ---- files --------------------------------------------------------------------------------------

SaveFiles::SaveFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}

SaveFiles& SaveFiles::instance() {
  static SaveFiles files(Settings::instance().dataFolder());
  return files;
}

void SaveFiles::checkName(const std::string& file) {
  if (file.empty() || file == "." || file == ".." || file.find('/') != std::string::npos ||
      file.find('\\') != std::string::npos || file.find('\0') != std::string::npos)
    throw SaveError(SaveErrorKind::BadName, "not a plain save-file name");
}

std::filesystem::path SaveFiles::pathOf(const std::string& file) const {
  checkName(file);
  return folder_ / file;
}

bool SaveFiles::fileExists(const std::string& file) const {
  std::error_code ec;
  return std::filesystem::is_regular_file(pathOf(file), ec);
}

savefmt::Entries SaveFiles::decode(const std::string& file, const std::string& bytes, const SaveSettings& settings,
                                   std::optional<savefmt::Salt>* salt) const {
  const char format = savefmt::formatOf(bytes, kMagic);
  try {
    if (format == 0) throw SaveError(SaveErrorKind::Damaged, "not a save file");
    if (settings.encrypt) {
      if (format != 'E') throw SaveError(SaveErrorKind::Encryption, "is not encrypted");
      savefmt::Salt s{};
      auto entries = savefmt::decodeEncrypted(bytes, kMagic, settings.password, &s);
      if (salt) *salt = s;
      return entries;
    }
    if (format != 'P') throw SaveError(SaveErrorKind::Encryption, "is encrypted");
    return savefmt::decodePlain(bytes, kMagic);
  } catch (const SaveError& e) {
    throw SaveError(e.kind(), "save file " + file + ": " + e.what());
  }
}

std::optional<std::string> SaveFiles::recover(const std::string& file, const SaveSettings& settings,
                                              const SaveError& why) {
  if (!setAsideDamaged(pathOf(file))) {
    // Not movable: keep failing rather than write over it.
    if (fileExists(file)) throw why;
  }
  setAside_.insert(file);
  if (onDamaged_ && told_.insert(file).second) {
    try {
      onDamaged_(file, why);
    } catch (...) {
      // the listener must not stop the recovery
    }
  }
  if (auto it = rebuilders_.find(file); it != rebuilders_.end() && it->second) {
    try {
      SaveBatch batch(*this, file, settings);
      it->second(batch);
      batch.commit();
    } catch (const std::exception&) {
      // Nothing rebuilt: the operation goes on with no file, and the next write starts one.
    }
  }
  return readWholeFile(pathOf(file));
}

savefmt::Entries SaveFiles::readEntries(const std::string& file, const SaveSettings& settings, bool* existed,
                                        std::optional<savefmt::Salt>* salt) const {
  auto bytes = readWholeFile(pathOf(file));
  if (existed) *existed = bytes.has_value();
  if (!bytes) return {};
  try {
    return decode(file, *bytes, settings, salt);
  } catch (const SaveError& e) {
    if (!recover_ || !IsDamage(e)) throw;
    // Recovery changes what is in the folder, not this object's view of it.
    bytes = const_cast<SaveFiles*>(this)->recover(file, settings, e);
  }
  if (existed) *existed = bytes.has_value();
  if (!bytes) return {};
  return decode(file, *bytes, settings, salt);
}

void SaveFiles::writeEntries(const std::string& file, const SaveSettings& settings, const savefmt::Entries& entries,
                             const std::optional<savefmt::Salt>& salt) {
  const std::string bytes =
      settings.encrypt ? savefmt::encodeEncrypted(entries, kMagic, settings.password, salt, settings.iterations)
                       : savefmt::encodePlain(entries, kMagic);
  writeFileAtomic(pathOf(file), bytes);
  if (writeHook_) writeHook_(pathOf(file));
}

void SaveFiles::put(const std::string& file, const SaveSettings& settings, const std::string& tag,
                    savefmt::Entry entry) {
  std::optional<savefmt::Salt> salt;
  auto entries = readEntries(file, settings, nullptr, &salt);
  entries[tag] = std::move(entry);
  writeEntries(file, settings, entries, salt);
}

savefmt::Entry SaveFiles::get(const std::string& file, const SaveSettings& settings, const std::string& tag) const {
  bool existed = false;
  auto entries = readEntries(file, settings, &existed, nullptr);
  if (!existed) throw SaveError(SaveErrorKind::MissingFile, "save file " + file + " does not exist");
  auto it = entries.find(tag);
  if (it == entries.end()) throw SaveError(SaveErrorKind::MissingTag, "save file " + file + " has no tag " + tag);
  return it->second;
}

bool SaveFiles::keyExists(const std::string& tag, const std::string& file, const SaveSettings& settings) const {
  return readEntries(file, settings, nullptr, nullptr).count(tag) != 0;
}

std::vector<std::string> SaveFiles::keys(const std::string& file, const SaveSettings& settings) const {
  std::vector<std::string> out;
  for (const auto& [tag, e] : readEntries(file, settings, nullptr, nullptr)) out.push_back(tag);
  return out;
}

void SaveFiles::saveString(const std::string& tag, const std::string& value, const std::string& file,
                           const SaveSettings& settings) {
  put(file, settings, tag, {kStringType, value});
}

void SaveFiles::saveInt(const std::string& tag, int32_t value, const std::string& file, const SaveSettings& settings) {
  put(file, settings, tag, {kIntType, intBytes(value, 4)});
}

namespace {
std::string asString(const savefmt::Entry& e, const std::string& tag) {
  if (e.type != SaveFiles::kStringType) throw SaveError(SaveErrorKind::TypeMismatch, "tag " + tag + " is not a string");
  return e.data;
}
int32_t asInt(const savefmt::Entry& e, const std::string& tag) {
  if (e.type != SaveFiles::kIntType || e.data.size() != 4)
    throw SaveError(SaveErrorKind::TypeMismatch, "tag " + tag + " is not an int");
  return static_cast<int32_t>(static_cast<uint32_t>(bytesInt(e.data)));
}
}  // namespace

std::string SaveFiles::loadString(const std::string& tag, const std::string& file, const SaveSettings& settings) const {
  return asString(get(file, settings, tag), tag);
}

int32_t SaveFiles::loadInt(const std::string& tag, const std::string& file, const SaveSettings& settings) const {
  return asInt(get(file, settings, tag), tag);
}

std::optional<std::string> SaveFiles::tryLoadString(const std::string& tag, const std::string& file,
                                                    const SaveSettings& settings) const {
  auto entries = readEntries(file, settings, nullptr, nullptr);
  auto it = entries.find(tag);
  if (it == entries.end()) return std::nullopt;
  return asString(it->second, tag);
}

std::optional<int32_t> SaveFiles::tryLoadInt(const std::string& tag, const std::string& file,
                                             const SaveSettings& settings) const {
  auto entries = readEntries(file, settings, nullptr, nullptr);
  auto it = entries.find(tag);
  if (it == entries.end()) return std::nullopt;
  return asInt(it->second, tag);
}

bool SaveFiles::deleteKey(const std::string& tag, const std::string& file, const SaveSettings& settings) {
  std::optional<savefmt::Salt> salt;
  auto entries = readEntries(file, settings, nullptr, &salt);
  if (!entries.erase(tag)) return false;
  writeEntries(file, settings, entries, salt);
  return true;
}

bool SaveFiles::deleteFile(const std::string& file) { return removeFileDurably(pathOf(file)); }

// ---- batch --------------------------------------------------------------------------------------

void SaveBatch::saveString(const std::string& tag, const std::string& value) {
  ops_.push_back({tag, savefmt::Entry{SaveFiles::kStringType, value}});
}

void SaveBatch::saveInt(const std::string& tag, int32_t value) {
  ops_.push_back({tag, savefmt::Entry{SaveFiles::kIntType, intBytes(value, 4)}});
}

void SaveBatch::deleteKey(const std::string& tag) { ops_.push_back({tag, std::nullopt}); }

void SaveBatch::commit() {
  if (ops_.empty()) return;
  std::optional<savefmt::Salt> salt;
  auto entries = files_->readEntries(file_, settings_, nullptr, &salt);
  for (const auto& op : ops_) {
    if (op.value) entries[op.tag] = *op.value;
    else entries.erase(op.tag);
  }
  files_->writeEntries(file_, settings_, entries, salt);
  ops_.clear();
}

}  // namespace eng
