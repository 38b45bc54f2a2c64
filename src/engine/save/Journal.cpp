/*
 * Keeps the entries of one store file in memory and mirrors each change set to disk, normally by
 * appending one record to a journal. Loading compares the path's device, inode, size and
 * modification time with the last stamp and reads the file again on a mismatch. Writing appends at
 * the end of the last good record, or rebuilds the whole file when the journal, the key or the
 * file identity no longer fits. Memory is updated only after the disk step succeeds, so a thrown
 * error leaves the entries as they were. Callers load before writing, since a rebuild starts from
 * the entries held in memory.
 */
#include "engine/save/Journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "engine/save/AtomicFile.h"
#include "engine/save/SaveError.h"

namespace eng {

namespace {

// The error number is passed in because cleanup calls made before the throw may overwrite errno.
[[noreturn]] void ioFail(const std::string& what, const std::filesystem::path& p, int err) {
  throw SaveError(SaveErrorKind::Io, what + " " + p.filename().string() + ": " + std::strerror(err));
}

long long nanos(const struct timespec& t) { return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec; }

std::atomic<bool> diskWrites{true};

// The 13 is one kind byte plus three 4-byte lengths, as a set change is laid out in a record. A
// 2-byte tag, 3-byte type and 4-byte data give 22.
size_t entrySize(const std::string& tag, const savefmt::Entry& e) {
  return 13 + tag.size() + e.type.size() + e.data.size();
}

}  // namespace

void JournalFile::SetDiskWrites(bool on) { diskWrites = on; }
bool JournalFile::DiskWrites() { return diskWrites; }

JournalFile::JournalFile(std::filesystem::path path, std::string magic)
    : path_(std::move(path)), magic_(std::move(magic)) {}

JournalFile::~JournalFile() { forget(); }

// Can be called repeatedly, since the descriptor is set to -1 once closed. The rewrite counter is
// kept, as it covers the object's whole life.
void JournalFile::forget() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  loaded_ = exists_ = journal_ = keyed_ = false;
  password_.clear();
  header_.clear();
  validEnd_ = fileSize_ = 0;
  zeroTail_ = true;
  records_ = 0;
  salt_.reset();
  entries_.clear();
  live_ = 0;
  dev_ = 0;
  ino_ = 0;
  mtimeNs_ = 0;
}

// Looks at the open descriptor, not the path, so the stamp describes the file this object holds
// even if the path now names another.
void JournalFile::stamp() {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) ioFail("cannot look at", path_, errno);
  dev_ = st.st_dev;
  ino_ = st.st_ino;
  fileSize_ = static_cast<size_t>(st.st_size);
  mtimeNs_ = nanos(st.st_mtim);
}

bool JournalFile::stillOnDisk() const {
  struct stat st {};
  if (::stat(path_.c_str(), &st) != 0) return false;
  // The open file keeps its inode number from being given to another file meanwhile.
  return fd_ >= 0 && st.st_dev == dev_ && st.st_ino == ino_ && static_cast<size_t>(st.st_size) == fileSize_ &&
         nanos(st.st_mtim) == mtimeNs_;
}

bool JournalFile::load(const std::string* password) {
  const bool sameKey = (password != nullptr) == keyed_ && (!password || *password == password_);
  if (loaded_ && sameKey) {
    // With disk writes off, memory is the only up-to-date state, so the disk is not consulted.
    if (!diskWrites) return exists_;
    if (exists_ && stillOnDisk()) return true;
    // A remembered absence stands only while the path is still missing; a file that has appeared
    // since is read.
    if (!exists_) {
      struct stat st {};
      if (::stat(path_.c_str(), &st) != 0 && errno == ENOENT) return false;
    }
  }
  forget();
  try {
    openRead(password);
  } catch (...) {
    forget();
    throw;
  }
  keyed_ = password != nullptr;
  if (password) password_ = *password;
  loaded_ = true;
  return exists_;
}

void JournalFile::openRead(const std::string* password) {
  fd_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
  // A file that may not be written can still be loaded through a read-only descriptor.
  if (fd_ < 0 && (errno == EACCES || errno == EROFS)) fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) {
    if (errno == ENOENT) return;
    ioFail("cannot open", path_, errno);
  }
  const std::string bytes = readRest(fd_, path_);
  stamp();
  // Counts the bytes really read. If the file grew before the stamp, the sizes differ and the next
  // load reads it again.
  fileSize_ = bytes.size();
  exists_ = true;
  const char format = savefmt::formatOf(bytes, magic_);
  if (format == 0) throw SaveError(SaveErrorKind::Damaged, "not a save file");
  const bool keyed = format == 'E' || format == 'K';
  if (password && !keyed) throw SaveError(SaveErrorKind::Encryption, "is not encrypted");
  if (!password && keyed) throw SaveError(SaveErrorKind::Encryption, "is encrypted");
  if (format == 'P' || format == 'E') {
    // The whole-file form: read as it is; the next write migrates it.
    journal_ = false;
    validEnd_ = bytes.size();
    if (keyed) {
      savefmt::Salt s{};
      entries_ = savefmt::decodeEncrypted(bytes, magic_, *password, &s);
      salt_ = s;
    } else {
      entries_ = savefmt::decodePlain(bytes, magic_);
    }
  } else {
    savefmt::JournalScan scan = savefmt::readJournal(bytes, magic_, password);
    journal_ = true;
    header_ = bytes.substr(0, scan.headerSize);
    validEnd_ = scan.validEnd;
    // Decides whether the next append may overwrite the tail in place or must cut it off first.
    zeroTail_ = std::all_of(bytes.begin() + static_cast<long>(validEnd_), bytes.end(), [](char c) { return c == 0; });
    records_ = scan.records;
    salt_ = scan.salt;
    entries_ = std::move(scan.entries);
  }
  live_ = savefmt::bodySize(entries_);
}

// Adjusts live_ entry by entry instead of measuring everything again. Replacing 4 data bytes with
// 10 raises it by 6. Deleting an absent tag does nothing, and a later change to the same tag wins.
void JournalFile::applyInMemory(bool reset, const savefmt::Changes& changes) {
  if (reset) {
    entries_.clear();
    live_ = savefmt::bodySize(entries_);
  }
  for (const savefmt::Change& c : changes) {
    auto it = entries_.find(c.tag);
    if (it != entries_.end()) {
      live_ -= entrySize(it->first, it->second);
      if (!c.value) {
        entries_.erase(it);
        continue;
      }
      it->second = *c.value;
    } else {
      if (!c.value) continue;
      it = entries_.emplace(c.tag, *c.value).first;
    }
    live_ += entrySize(it->first, it->second);
  }
}

void JournalFile::rewriteWhole(bool reset, const savefmt::Changes& changes, const std::string* password,
                               uint32_t iterations) {
  // Works on a copy, so entries_ is untouched if the atomic write throws.
  savefmt::Entries all = reset ? savefmt::Entries{} : entries_;
  for (const savefmt::Change& c : changes) {
    if (c.value) all[c.tag] = *c.value;
    else all.erase(c.tag);
  }
  savefmt::Changes sets;
  sets.reserve(all.size());
  for (const auto& [tag, e] : all) sets.push_back({tag, e});
  const std::string header = savefmt::journalHeader(magic_, password, salt_, iterations);
  const std::string bytes = header + savefmt::journalRecord(header, magic_, 0, true, sets, password);
  writeFileAtomic(path_, bytes);
  ++rewrites_;
  if (fd_ >= 0) ::close(fd_);
  // The old descriptor does not refer to the replacement file, so later appends need a new one.
  fd_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
  // Written and flushed; a file that cannot be opened again is read again by the next load.
  const bool reopened = fd_ >= 0;
  if (reopened) stamp();
  journal_ = exists_ = true;
  loaded_ = reopened;
  keyed_ = password != nullptr;
  password_ = password ? *password : std::string();
  header_ = header;
  validEnd_ = fileSize_ = bytes.size();
  zeroTail_ = true;
  // The single record written has sequence 0, so the next append is number 1.
  records_ = 1;
  if (password) {
    savefmt::Salt s{};
    // The salt is the last 16 bytes of a keyed header.
    std::memcpy(s.data(), header.data() + header.size() - s.size(), s.size());
    salt_ = s;
  }
  entries_ = std::move(all);
  live_ = savefmt::bodySize(entries_);
}

void JournalFile::write(bool reset, const savefmt::Changes& changes, const std::string* password, uint32_t iterations,
                        bool flush) {
  const bool sameKey = (password != nullptr) == keyed_ && (!password || *password == password_);
  if (!diskWrites) {
    applyInMemory(reset, changes);
    loaded_ = exists_ = true;
    keyed_ = password != nullptr;
    password_ = password ? *password : std::string();
    return;
  }
  // The disk check comes last, so it runs only when the state in memory would allow an append.
  if (!journal_ || !exists_ || !loaded_ || !sameKey || !stillOnDisk()) {
    rewriteWhole(reset, changes, password, iterations);
    return;
  }
  const std::string record = savefmt::journalRecord(header_, magic_, records_, reset, changes, password);
  // With live_ at 1000 the limit is 2000 + 16384 = 18384 bytes; 18300 bytes of records plus a new
  // one of 100 exceed it and cause a rewrite.
  if (validEnd_ - header_.size() + record.size() > 2 * live_ + kCompactSlack) {
    rewriteWhole(reset, changes, password, iterations);
    return;
  }
  // A full file system refuses the change as it would refuse a whole-file write, rather than
  // let it land in the unused end of the file's last block by luck of its size.
  struct statvfs fsInfo {};
  if (::fstatvfs(fd_, &fsInfo) == 0 && fsInfo.f_bavail == 0) ioFail("cannot write", path_, ENOSPC);
  // A cut-short record left by a crash goes first, so the new one follows the last good one and
  // nothing but zeros lies after it.
  if (fileSize_ != validEnd_ && !zeroTail_) {
    if (::ftruncate(fd_, static_cast<off_t>(validEnd_)) != 0) ioFail("cannot trim", path_, errno);
    fileSize_ = validEnd_;
    zeroTail_ = true;
  }
  // Records go into zeros reserved ahead of them, so that most appends leave the file's size and
  // blocks as they are and the flush writes the record alone, not the file system's books.
  std::string padded;
  const std::string* out = &record;
  if (validEnd_ + record.size() > fileSize_) {
    // Rounds up to a whole block. With validEnd_ at 5000 and a 100-byte record, 5100 + 8192 =
    // 13292 becomes 16384, so 11384 bytes are written.
    const size_t target = (validEnd_ + record.size() + kReserve + kBlock - 1) / kBlock * kBlock;
    padded.reserve(target - validEnd_);
    padded = record;
    padded.resize(target - validEnd_, '\0');
    out = &padded;
  }
  size_t done = 0;
  int err = 0;
  // pwrite may write less than asked, so the loop continues from done, and an interrupted call is
  // retried.
  while (done < out->size()) {
    ssize_t n = ::pwrite(fd_, out->data() + done, out->size() - done, static_cast<off_t>(validEnd_ + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (err == 0 && flush && ::fdatasync(fd_) != 0) err = errno;
  if (err != 0) {
    // Whatever reached the file is cut off again; the next load reads what is really there.
    if (::ftruncate(fd_, static_cast<off_t>(validEnd_)) == 0) ::fdatasync(fd_);
    const std::string what = done < out->size() ? "cannot write" : "cannot flush";
    // Also makes a following write rebuild the whole file instead of appending.
    loaded_ = false;
    ioFail(what, path_, err);
  }
  // Advances by the record alone, leaving the padding as the zero tail that the next append
  // overwrites.
  validEnd_ += record.size();
  ++records_;
  // Takes in the new size and modification time, or stillOnDisk would mistake this append for
  // another writer's.
  stamp();
  applyInMemory(reset, changes);
}

}  // namespace eng
