/*
 * Stores tagged values in journal files, one JournalFile per file name, and turns ints and strings
 * to and from the bytes kept in each entry. Loads and saves pass through open(), which reads the
 * file and, when recovery is on, replaces a damaged one before going on. Single saves, deletes of
 * a tag and batches all end in apply(), which opens, writes and then calls the write hook. The
 * journals_ map is shared by const loads and by writes, without locking. The codec table is shared
 * by the whole process.
 */
#include "engine/save/SaveFile.h"

#include "engine/core/Settings.h"
#include "engine/save/AtomicFile.h"

namespace eng {

namespace {

constexpr std::string_view kMagic = "GBSF";

// Gives the low n bytes of v, lowest first; n must not exceed 8, the width of the shifted value.
// 300 in 4 bytes is 2C 01 00 00, and -1 is FF FF FF FF.
std::string intBytes(int64_t v, int n) {
  std::string out(static_cast<size_t>(n), '\0');
  const uint64_t u = static_cast<uint64_t>(v);
  for (int i = 0; i < n; ++i) out[static_cast<size_t>(i)] = static_cast<char>((u >> (8 * i)) & 0xFF);
  return out;
}

// Reverses intBytes() for at most 8 bytes. There is no sign extension, so callers narrow to the
// stored width first: FF FF FF FF reads as 4294967295 and becomes -1 through uint32_t to int32_t.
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
  // Reached only by a value outside the enum.
  return "unknown";
}

// ---- writer / reader ----------------------------------------------------------------------------

void SaveWriter::writeString(std::string_view v) {
  // The length goes in front as 4 bytes, which sets this limit. "hp" is written as 02 00 00 00 68
  // 70. No type is stored, so a codec must read in the order it wrote.
  if (v.size() > 0xFFFFFFFFu) throw SaveError(SaveErrorKind::Io, "string too long to save");
  out_ += intBytes(static_cast<int64_t>(v.size()), 4);
  out_.append(v);
}
void SaveWriter::writeInt(int32_t v) { out_ += intBytes(v, 4); }
void SaveWriter::writeInt64(int64_t v) { out_ += intBytes(v, 8); }

std::string_view SaveReader::take(size_t n) {
  // at_ never passes the end, so the subtraction cannot wrap, while at_ + n could for a huge
  // stored length. With 10 bytes and at_ at 8, asking for 4 throws because only 2 are left.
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
  // Built on first use, so a codec can be registered from another file's static initializer.
  static std::map<std::type_index, Slot> t;
  return t;
}

// ---- files --------------------------------------------------------------------------------------

SaveFiles::SaveFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}

SaveFiles::~SaveFiles() = default;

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
  // The error_code form makes a file system error count as "no file" instead of throwing; a bad
  // name still throws from pathOf().
  return std::filesystem::is_regular_file(pathOf(file), ec);
}

JournalFile& SaveFiles::journalOf(const std::string& file) const {
  auto& j = journals_[file];
  // A rejected name throws here and leaves an empty slot, which is why the test is on the pointer
  // and not on whether the key is present.
  if (!j) j = std::make_unique<JournalFile>(pathOf(file), std::string(kMagic));
  return *j;
}

namespace {
// Null stands for a plain file. The pointer leads into settings, so it must not outlive them.
const std::string* keyOf(const SaveSettings& settings) { return settings.encrypt ? &settings.password : nullptr; }

bool loadNamed(JournalFile& j, const std::string& file, const SaveSettings& settings) {
  try {
    return j.load(keyOf(settings));
  } catch (const SaveError& e) {
    // The kind is kept because open() decides on recovery by it; only the text gains the file
    // name.
    throw SaveError(e.kind(), "save file " + file + ": " + e.what());
  }
}
}  // namespace

void SaveFiles::recover(const std::string& file, const SaveSettings& settings, const SaveError& why) {
  journalOf(file).forget();
  if (!setAsideDamaged(pathOf(file))) {
    // Not movable: keep failing rather than write over it.
    if (fileExists(file)) throw why;
  }
  setAside_.insert(file);
  // The name is entered before the call, so a listener that throws is not told again. With no
  // listener set, nothing is entered, and one set later still hears of the next damage.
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
      // This comes back through apply() and open() while the outer open() is still running. It
      // works because the damaged file has already been moved away, so the inner load does not
      // meet it again.
      batch.commit();
    } catch (const std::exception&) {
      // Nothing rebuilt: the operation goes on with no file, and the next write starts one.
    }
  }
}

JournalFile& SaveFiles::open(const std::string& file, const SaveSettings& settings, bool* existed) const {
  JournalFile& j = journalOf(file);
  bool there = false;
  try {
    there = loadNamed(j, file, settings);
  } catch (const SaveError& e) {
    if (!recover_ || !IsDamage(e)) throw;
    // Recovery changes what is in the folder, not this object's view of it.
    const_cast<SaveFiles*>(this)->recover(file, settings, e);
    // Outside the try, so a second failure goes to the caller instead of starting another
    // recovery. With nothing rebuilt this gives false, and get() then reports a missing file.
    there = loadNamed(j, file, settings);
  }
  if (existed) *existed = there;
  return j;
}

void SaveFiles::apply(const std::string& file, const SaveSettings& settings, const savefmt::Changes& changes) {
  // Opening first means a file that cannot be read raises its error, or is recovered, before
  // anything is written to it.
  JournalFile& j = open(file, settings, nullptr);
  j.write(false, changes, keyOf(settings), settings.iterations, settings.flush);
  if (writeHook_) writeHook_(pathOf(file));
}

void SaveFiles::put(const std::string& file, const SaveSettings& settings, const std::string& tag,
                    savefmt::Entry entry) {
  apply(file, settings, {savefmt::Change{tag, std::move(entry)}});
}

savefmt::Entry SaveFiles::get(const std::string& file, const SaveSettings& settings, const std::string& tag) const {
  bool existed = false;
  const JournalFile& j = open(file, settings, &existed);
  if (!existed) throw SaveError(SaveErrorKind::MissingFile, "save file " + file + " does not exist");
  auto it = j.entries().find(tag);
  if (it == j.entries().end()) throw SaveError(SaveErrorKind::MissingTag, "save file " + file + " has no tag " + tag);
  return it->second;
}

bool SaveFiles::keyExists(const std::string& tag, const std::string& file, const SaveSettings& settings) const {
  return open(file, settings, nullptr).entries().count(tag) != 0;
}

std::vector<std::string> SaveFiles::keys(const std::string& file, const SaveSettings& settings) const {
  std::vector<std::string> out;
  for (const auto& [tag, e] : open(file, settings, nullptr).entries()) out.push_back(tag);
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
  // The length is checked as well, since bytesInt() would accept a shorter value and return a
  // wrong number.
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
  const auto& entries = open(file, settings, nullptr).entries();
  auto it = entries.find(tag);
  if (it == entries.end()) return std::nullopt;
  // Only absence gives nothing: a tag of another type still throws TypeMismatch, and a file that
  // does not open throws from open().
  return asString(it->second, tag);
}

std::optional<int32_t> SaveFiles::tryLoadInt(const std::string& tag, const std::string& file,
                                             const SaveSettings& settings) const {
  const auto& entries = open(file, settings, nullptr).entries();
  auto it = entries.find(tag);
  if (it == entries.end()) return std::nullopt;
  return asInt(it->second, tag);
}

bool SaveFiles::deleteKey(const std::string& tag, const std::string& file, const SaveSettings& settings) {
  // Checked first so that an absent tag adds no record and does not call the write hook.
  if (!open(file, settings, nullptr).entries().count(tag)) return false;
  apply(file, settings, {savefmt::Change{tag, std::nullopt}});
  return true;
}

bool SaveFiles::deleteFile(const std::string& file) {
  const std::filesystem::path path = pathOf(file);
  // The remembered entries go before the file does, so a later load reads the folder again.
  journalOf(file).forget();
  return removeFileDurably(path);
}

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
  savefmt::Changes changes;
  changes.reserve(ops_.size());
  // Copied, not moved, so that ops_ is intact if apply() throws and commit() can be called again.
  // Order is kept, and two saves of one tag stay two changes.
  for (const auto& op : ops_) changes.push_back({op.tag, op.value});
  files_->apply(file_, settings_, changes);
  ops_.clear();
}

}  // namespace eng
