#pragma once
// Tagged key-value save files in one folder.
//
// A file holds typed values under text tags: strings, 32-bit ints and records (through a codec
// registered for the record type, or as JSON for GB_RECORD types without one). With encryption on
// the whole file is encrypted and authenticated with a key derived from the password, so a file
// that was cut short, altered, or written under another password is an error, never data.
//
// Every failure is a SaveError. Loads of a missing file or tag throw (MissingFile / MissingTag);
// the tryLoad forms answer nothing instead. Every write is one durable change of the file: one
// record appended to the file's journal and flushed (see Journal.h), so a crash keeps either the
// whole change or none of it; a batch collects many changes into one record. What a file holds is
// kept in memory between operations while the file on disk stays the one this object wrote.
//
// A file that no longer opens is an error for every operation on it, unless recovery is switched
// on (recoverDamagedFiles): then it is set aside once as "<file>.damaged", the listener hears of
// it (once per file for the life of this object), the file's rebuilder (if one is registered)
// fills a fresh file, and the operation goes on with that file.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/json/Record.h"
#include "engine/save/EntryFile.h"
#include "engine/save/Journal.h"
#include "engine/save/SaveError.h"

namespace eng {

struct SaveSettings {
  bool encrypt = false;
  std::string password;
  // Key-derivation work for files this writes (a file read keeps the count it was written with).
  uint32_t iterations = savefmt::kDefaultIterations;
  // Each change is flushed to disk before the write returns. Off for a copy that another, flushed
  // store answers for: the change is appended alike and reaches the disk with the system's
  // write-back (or the file's next compaction), but a power cut may take the last ones.
  bool flush = true;

  static SaveSettings Plain() { return {}; }
  static SaveSettings Encrypted(std::string password, uint32_t iterations = savefmt::kDefaultIterations) {
    return {true, std::move(password), iterations};
  }
};

// Sequential values inside one tag, for record codecs.
class SaveWriter {
 public:
  void writeString(std::string_view v);
  void writeInt(int32_t v);
  void writeInt64(int64_t v);
  const std::string& bytes() const { return out_; }

 private:
  std::string out_;
};

class SaveReader {
 public:
  explicit SaveReader(std::string_view bytes) : in_(bytes) {}
  // Throw SaveError(Damaged) when the data runs out.
  std::string readString();
  int32_t readInt();
  int64_t readInt64();
  bool atEnd() const { return at_ == in_.size(); }

 private:
  std::string_view take(size_t n);
  std::string_view in_;
  size_t at_ = 0;
};

// A codec for one record type. Read(reader) makes a new record and fills it with Read(reader, v).
template <class T>
class SaveCodec {
 public:
  virtual ~SaveCodec() = default;
  virtual void Write(const T& value, SaveWriter& writer) const = 0;
  virtual T Read(SaveReader& reader) const {
    T v{};
    Read(reader, v);
    return v;
  }
  virtual void Read(SaveReader& reader, T& value) const = 0;
};

class SaveCodecs {
 public:
  // Registers (or replaces) the codec of T; typeName is stored with every value it writes.
  template <class T>
  static void add(std::string typeName, std::shared_ptr<const SaveCodec<T>> codec) {
    Slot s;
    s.typeName = std::move(typeName);
    s.codec = std::move(codec);
    table()[std::type_index(typeid(T))] = std::move(s);
  }
  template <class T>
  static const SaveCodec<T>* find(std::string* typeName = nullptr) {
    auto it = table().find(std::type_index(typeid(T)));
    if (it == table().end()) return nullptr;
    if (typeName) *typeName = it->second.typeName;
    return static_cast<const SaveCodec<T>*>(it->second.codec.get());
  }
  template <class T>
  static void remove() {
    table().erase(std::type_index(typeid(T)));
  }

 private:
  struct Slot {
    std::string typeName;
    std::shared_ptr<const void> codec;
  };
  static std::map<std::type_index, Slot>& table();
};

class SaveFiles;

// Changes to one file, written by commit() as one durable change. Tags this batch did not touch
// keep whatever they hold at commit.
class SaveBatch {
 public:
  void saveString(const std::string& tag, const std::string& value);
  void saveInt(const std::string& tag, int32_t value);
  template <class T>
  void save(const std::string& tag, const T& value);
  void deleteKey(const std::string& tag);
  size_t pendingChanges() const { return ops_.size(); }
  // Throws SaveError; the file is then unchanged and the batch keeps its changes.
  void commit();

 private:
  friend class SaveFiles;
  SaveBatch(SaveFiles& files, std::string file, SaveSettings settings)
      : files_(&files), file_(std::move(file)), settings_(std::move(settings)) {}
  struct Op {
    std::string tag;
    std::optional<savefmt::Entry> value;  // nothing = delete
  };
  SaveFiles* files_;
  std::string file_;
  SaveSettings settings_;
  std::vector<Op> ops_;
};

class SaveFiles {
 public:
  explicit SaveFiles(std::filesystem::path folder);
  ~SaveFiles();
  SaveFiles(const SaveFiles&) = delete;
  SaveFiles& operator=(const SaveFiles&) = delete;
  // The save files of the process, in eng::Settings::instance().dataFolder().
  static SaveFiles& instance();
  const std::filesystem::path& folder() const { return folder_; }

  bool fileExists(const std::string& file) const;
  // False when the file does not exist; throws when it cannot be read.
  bool keyExists(const std::string& tag, const std::string& file, const SaveSettings& settings) const;
  std::vector<std::string> keys(const std::string& file, const SaveSettings& settings) const;

  void saveString(const std::string& tag, const std::string& value, const std::string& file,
                  const SaveSettings& settings);
  void saveInt(const std::string& tag, int32_t value, const std::string& file, const SaveSettings& settings);
  std::string loadString(const std::string& tag, const std::string& file, const SaveSettings& settings) const;
  int32_t loadInt(const std::string& tag, const std::string& file, const SaveSettings& settings) const;
  std::optional<std::string> tryLoadString(const std::string& tag, const std::string& file,
                                           const SaveSettings& settings) const;
  std::optional<int32_t> tryLoadInt(const std::string& tag, const std::string& file,
                                    const SaveSettings& settings) const;

  template <class T>
  void save(const std::string& tag, const T& value, const std::string& file, const SaveSettings& settings) {
    put(file, settings, tag, encodeValue(value));
  }
  template <class T>
  T load(const std::string& tag, const std::string& file, const SaveSettings& settings) const {
    return decodeValue<T>(get(file, settings, tag), tag);
  }

  // True when the tag was there. A missing file is not an error.
  bool deleteKey(const std::string& tag, const std::string& file, const SaveSettings& settings);
  // True when the file was there.
  bool deleteFile(const std::string& file);

  SaveBatch openBatch(const std::string& file, const SaveSettings& settings) {
    checkName(file);
    return SaveBatch(*this, file, settings);
  }

  // ---- damaged files ---------------------------------------------------------------------------
  // Damaged means: the file is there and does not open under the settings given (cut short,
  // altered, written under another password, not a save file, or encrypted where plain is
  // expected and the other way round). Missing files, missing tags and disk errors are not.
  static bool IsDamage(const SaveError& e) {
    return e.kind() == SaveErrorKind::Damaged || e.kind() == SaveErrorKind::Encryption;
  }
  using DamageListener = std::function<void(const std::string& file, const SaveError& error)>;
  // Fills the fresh file that replaces a damaged one, from what the caller still holds.
  using Rebuilder = std::function<void(SaveBatch& batch)>;
  void recoverDamagedFiles(DamageListener onDamaged) {
    recover_ = true;
    onDamaged_ = std::move(onDamaged);
  }
  bool recoversDamagedFiles() const { return recover_; }
  void setRebuilder(const std::string& file, Rebuilder rebuild) { rebuilders_[file] = std::move(rebuild); }
  // Files set aside so far.
  const std::set<std::string>& setAside() const { return setAside_; }

  // Called with the path after every write of a file (each one flushed to disk).
  void setWriteHook(std::function<void(const std::filesystem::path&)> hook) { writeHook_ = std::move(hook); }

  template <class T>
  static savefmt::Entry encodeValue(const T& value);
  template <class T>
  static T decodeValue(const savefmt::Entry& entry, const std::string& tag);

  static constexpr const char* kStringType = "string";
  static constexpr const char* kIntType = "int";

 private:
  friend class SaveBatch;
  static void checkName(const std::string& file);
  std::filesystem::path pathOf(const std::string& file) const;
  JournalFile& journalOf(const std::string& file) const;
  // The file read (or as it stands when read before), recovered first when it is damaged and
  // recovery is on. `existed` tells whether there is a file.
  JournalFile& open(const std::string& file, const SaveSettings& settings, bool* existed) const;
  void apply(const std::string& file, const SaveSettings& settings, const savefmt::Changes& changes);
  void put(const std::string& file, const SaveSettings& settings, const std::string& tag, savefmt::Entry entry);
  savefmt::Entry get(const std::string& file, const SaveSettings& settings, const std::string& tag) const;
  // Sets a damaged file aside, tells the listener, rebuilds it; the file's bytes afterwards.
  void recover(const std::string& file, const SaveSettings& settings, const SaveError& why);

  std::filesystem::path folder_;
  bool recover_ = false;
  DamageListener onDamaged_;
  std::map<std::string, Rebuilder> rebuilders_;
  std::set<std::string> setAside_;
  std::set<std::string> told_;
  std::function<void(const std::filesystem::path&)> writeHook_;
  mutable std::map<std::string, std::unique_ptr<JournalFile>> journals_;
};

// ---- templates --------------------------------------------------------------------------------

template <class T>
savefmt::Entry SaveFiles::encodeValue(const T& value) {
  std::string typeName;
  if (const SaveCodec<T>* codec = SaveCodecs::find<T>(&typeName)) {
    SaveWriter w;
    codec->Write(value, w);
    return {typeName, w.bytes()};
  }
  if constexpr (json::IsRecord<T>::value) {
    return {"json", json::write(value, json::EnumStyle::Name)};
  } else {
    throw SaveError(SaveErrorKind::TypeMismatch, std::string("no save codec registered for ") + typeid(T).name());
  }
}

template <class T>
T SaveFiles::decodeValue(const savefmt::Entry& entry, const std::string& tag) {
  std::string typeName;
  if (const SaveCodec<T>* codec = SaveCodecs::find<T>(&typeName)) {
    if (entry.type != typeName) throw SaveError(SaveErrorKind::TypeMismatch, "tag " + tag + " holds " + entry.type);
    SaveReader r(entry.data);
    T v = codec->Read(r);
    if (!r.atEnd()) throw SaveError(SaveErrorKind::Damaged, "tag " + tag + " has bytes after its record");
    return v;
  }
  if constexpr (json::IsRecord<T>::value) {
    if (entry.type != "json") throw SaveError(SaveErrorKind::TypeMismatch, "tag " + tag + " holds " + entry.type);
    try {
      return json::read<T>(entry.data);
    } catch (const json::Error& e) {
      throw SaveError(SaveErrorKind::Damaged, "tag " + tag + ": " + e.what());
    }
  } else {
    throw SaveError(SaveErrorKind::TypeMismatch, "no save codec registered to read tag " + tag);
  }
}

template <class T>
void SaveBatch::save(const std::string& tag, const T& value) {
  ops_.push_back({tag, SaveFiles::encodeValue(value)});
}

}  // namespace eng
