#pragma once
// Whole-file reads and crash-safe replacement: the new content goes to a temporary file in the
// same folder, is flushed to disk, renamed over the old file, and the folder itself is flushed, so
// a crash leaves either the old or the new content, never a mix.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Throws SaveError(Io) on failure; the old file is then untouched.
void writeFileAtomic(const std::filesystem::path& path, std::string_view data);
// The whole content, or nothing when the file does not exist. Throws SaveError(Io) otherwise.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);
// What is left to read of `fd`, an open descriptor of `path` (named in the error); the descriptor
// stays open. Throws SaveError(Io) on a failed read.
std::string readRest(int fd, const std::filesystem::path& path);
// True when a file was removed, false when there was none. Throws SaveError(Io) on failure.
bool removeFileDurably(const std::filesystem::path& path);
// The one way a store puts away a file that no longer reads: renamed to "<name>.damaged" (an
// older one of that name is replaced), so the store can start a fresh file and the bytes stay
// for a look. True when the file was moved; false when it was gone already or the rename failed.
bool setAsideDamaged(const std::filesystem::path& path);
// Removes the temporary files that writers killed mid-write left under `folder` (and its
// sub-folders): "<file>.tmp-<pid>-<n>" of a process that no longer runs. Files of a running
// process (this one included) are left alone, and so is anything else. Returns how many went;
// files that cannot be removed are skipped.
size_t removeStaleTemporaries(const std::filesystem::path& folder);
// The suffix of a file set aside.
inline constexpr const char* kDamagedSuffix = ".damaged";

}  // namespace eng
