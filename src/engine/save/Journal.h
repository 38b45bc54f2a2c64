#pragma once
// One store file kept as a journal (see EntryFile.h): the entries it holds are read once and then
// kept, and every change set goes to disk as one appended record with one fdatasync. The file is
// written whole again (atomically: a header and one record holding every entry) when it is new,
// still in the older whole-file form (so an older file is read once and then migrated), was
// replaced under this object, or has grown well past what it holds (compaction). An append that
// outgrows the file also writes zeros past its record (kReserve), so that the next appends
// overwrite zeros in place: a flush then writes data only, no new size or block allocation.
//
// What was read stays valid only while the path still names the very file read, at the size and
// time this object left it; anything else (another writer, a file put back from elsewhere) reads
// the file again.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/save/EntryFile.h"

namespace eng {

class JournalFile {
 public:
  JournalFile(std::filesystem::path path, std::string magic);
  ~JournalFile();
  JournalFile(const JournalFile&) = delete;
  JournalFile& operator=(const JournalFile&) = delete;

  // Reads the file under the key (null for a plain file) unless what was read before still
  // stands. False when there is no file. Throws SaveError: Damaged for a file that does not read,
  // Encryption for a keyed file read plain or the other way round, Io when the disk refuses; the
  // object then holds nothing.
  bool load(const std::string* password);
  // What the file holds (after load or write).
  const savefmt::Entries& entries() const { return entries_; }

  // Puts the changes on disk (reset: drop every entry first). Throws SaveError(Io) when the disk
  // refuses; the file and entries() are then as they were. Without `flush` an appended record is
  // left to the system's write-back (a whole-file write is always flushed).
  void write(bool reset, const savefmt::Changes& changes, const std::string* password,
             uint32_t iterations = savefmt::kDefaultIterations, bool flush = true);

  // Drops what was read (and the open file): the next load reads the file again.
  void forget();

  // For measurements: with disk writes off every store of the process keeps its changes in
  // memory only and writes nothing (a benchmark's run without storage). On unless switched off.
  static void SetDiskWrites(bool on);
  static bool DiskWrites();

  const std::filesystem::path& path() const { return path_; }
  // Bytes of the file as this object left it, and how often it was written whole.
  size_t fileSize() const { return fileSize_; }
  long long rewrites() const { return rewrites_; }
  // A journal is compacted once its records take this many bytes more than twice a record of
  // everything it holds.
  static constexpr size_t kCompactSlack = 16 * 1024;
  // Zeros reserved past an append that outgrows the file (the file ends on a whole block).
  static constexpr size_t kReserve = 8 * 1024;
  static constexpr size_t kBlock = 4096;

 private:
  bool stillOnDisk() const;
  void openRead(const std::string* password);
  void stamp();
  void applyInMemory(bool reset, const savefmt::Changes& changes);
  void rewriteWhole(bool reset, const savefmt::Changes& changes, const std::string* password, uint32_t iterations);

  std::filesystem::path path_;
  std::string magic_;
  int fd_ = -1;
  bool loaded_ = false;
  bool exists_ = false;
  bool journal_ = false;  // false: no file, or one in the whole-file form
  bool keyed_ = false;
  std::string password_;  // the key the state was read under
  std::string header_;
  size_t validEnd_ = 0;
  size_t fileSize_ = 0;
  bool zeroTail_ = true;  // nothing but zeros from validEnd_ to fileSize_
  uint64_t records_ = 0;
  std::optional<savefmt::Salt> salt_;
  savefmt::Entries entries_;
  size_t live_ = 0;  // bytes one record of every entry would take
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  long long mtimeNs_ = 0;
  long long rewrites_ = 0;
};

}  // namespace eng
