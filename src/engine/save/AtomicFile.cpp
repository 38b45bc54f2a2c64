/*
 * Replaces, reads, deletes and sets aside whole files with POSIX calls, so that a change of name
 * reaches the disk as well as the data. A write goes through a temporary file whose name carries
 * the writer's pid, and the cleanup reads that pid back to tell leftovers from work in progress.
 * The name built in writeFileAtomic and the parser writerOf must therefore stay in step.
 */
#include "engine/save/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "engine/save/SaveError.h"

namespace eng {

namespace {

// Takes the error number as an argument because close and unlink in a caller's cleanup may
// overwrite errno.
[[noreturn]] void ioFail(const std::string& what, const std::filesystem::path& p, int err) {
  throw SaveError(SaveErrorKind::Io, what + " " + p.filename().string() + ": " + std::strerror(err));
}

constexpr std::string_view kTempMark = ".tmp-";

// The writer's pid of a temporary file name "<file>.tmp-<pid>-<n>", or 0 when it is not one.
pid_t writerOf(const std::string& name) {
  // "a.sav.tmp-812-3" gives 812; "a.sav.tmp-812" lacks the counter and gives 0. The last mark
  // counts, as a file name may itself contain one.
  const size_t mark = name.rfind(kTempMark);
  if (mark == std::string::npos || mark == 0) return 0;
  const char* p = name.data() + mark + kTempMark.size();
  const char* end = name.data() + name.size();
  long pid = 0;
  auto [afterPid, e1] = std::from_chars(p, end, pid);
  if (e1 != std::errc() || afterPid == p || afterPid == end || *afterPid != '-' || pid <= 0) return 0;
  unsigned long n = 0;
  auto [afterN, e2] = std::from_chars(afterPid + 1, end, n);
  if (e2 != std::errc() || afterN == afterPid + 1 || afterN != end) return 0;
  return static_cast<pid_t>(pid);
}

// Signal 0 delivers nothing and only tests for the process. Any error but ESRCH, such as a missing
// permission, counts as running.
bool processRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

void syncFolder(const std::filesystem::path& dir) {
  // A bare file name has an empty parent path, which means the current folder.
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // some file systems do not allow it; the rename is done regardless
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void writeFileAtomic(const std::filesystem::path& path, std::string_view data) {
  // Together with the pid, keeps the temporary names of parallel writes apart, also between
  // threads.
  static std::atomic<unsigned> counter{0};
  const std::filesystem::path dir = path.parent_path();
  std::error_code ec;
  // The error is not looked at here: if the folder is still missing, the open below fails and
  // reports it.
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  const std::filesystem::path tmp =
      path.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) ioFail("cannot create", tmp, errno);
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      ::unlink(tmp.c_str());
      ioFail("cannot write", tmp, err);
    }
    // write may take fewer bytes than offered, so the loop goes on from where it stopped.
    done += static_cast<size_t>(n);
  }
  // Must come before the rename, or a crash could leave the final name on content that never
  // reached the disk.
  if (::fsync(fd) != 0) {
    int err = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    ioFail("cannot flush", tmp, err);
  }
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    ioFail("cannot close", tmp, err);
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    ioFail("cannot replace", path, err);
  }
  syncFolder(dir);
}

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // Only a missing file means "nothing"; an unreadable one throws, so it is not mistaken for a
    // fresh start.
    if (errno == ENOENT) return std::nullopt;
    ioFail("cannot open", path, errno);
  }
  try {
    std::string out = readRest(fd, path);
    ::close(fd);
    return out;
  } catch (...) {
    ::close(fd);
    // readRest leaves the descriptor open when it throws, so it is closed here before passing the
    // error on.
    throw;
  }
}

std::string readRest(int fd, const std::filesystem::path& path) {
  std::string out;
  char buf[16384];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ioFail("cannot read", path, errno);
    }
    if (n == 0) return out;
    out.append(buf, static_cast<size_t>(n));
  }
}

bool removeFileDurably(const std::filesystem::path& path) {
  if (::unlink(path.c_str()) != 0) {
    if (errno == ENOENT) return false;
    ioFail("cannot delete", path, errno);
  }
  syncFolder(path.parent_path());
  return true;
}

bool setAsideDamaged(const std::filesystem::path& path) {
  const std::filesystem::path aside = path.string() + kDamagedSuffix;
  if (::rename(path.c_str(), aside.c_str()) != 0) return false;
  syncFolder(path.parent_path());
  return true;
}

size_t removeStaleTemporaries(const std::filesystem::path& folder) {
  size_t removed = 0;
  std::error_code ec;
  const auto options = std::filesystem::directory_options::skip_permission_denied;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, options, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // Entries directly in the folder have depth 0, so files down to depth 5 are looked at.
    if (it.depth() > 4) it.disable_recursion_pending();
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    const pid_t writer = writerOf(it->path().filename().string());
    // If another process has since been given the writer's pid, the file stays for a later
    // cleanup.
    if (writer == 0 || writer == ::getpid() || processRuns(writer)) continue;
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

}  // namespace eng
