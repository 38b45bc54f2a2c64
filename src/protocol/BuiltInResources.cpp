/*
 * Finds the folder of built-in resources and reads one file from it whole into a string. LoadText
 * calls Folder() on every load, so no path is cached and a changed GRUMBLE_RESOURCES_DIR applies
 * from the next load on.
 */
#include "protocol/BuiltInResources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/resources/Resources.h"

namespace fs = std::filesystem;

namespace {
fs::path binaryFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return fs::current_path(ec);
  return exe.parent_path();
}
}  // namespace

fs::path BuiltInResources::Folder() {
  if (const char* env = std::getenv("GRUMBLE_RESOURCES_DIR"); env && *env) return fs::path(env);
  const fs::path bin = binaryFolder();
  std::error_code ec;
  fs::path dir = bin;
  // At most six folders are tried: the binary's own and up to five parents. parent_path() of the
  // root is the root itself, hence the break below.
  for (int up = 0; up < 6 && !dir.empty(); ++up) {
    fs::path candidate = dir / "resources";
    if (fs::is_directory(candidate, ec)) return candidate;
    if (dir == dir.parent_path()) break;
    dir = dir.parent_path();
  }
  return bin / "resources";
}

std::string BuiltInResources::LoadText(const std::string& path) {
  // The names come from settings and may come from outside: plain relative segments only.
  if (path.empty() || !eng::Resources::IsSafePath(path)) throw ResourceError("not a resource path: '" + path + "'");
  const fs::path full = Folder() / fs::path(path);
  // Binary mode hands the bytes on as stored, without newline translation.
  std::ifstream in(full, std::ios::binary);
  if (!in) throw ResourceError("built-in resource missing: " + full.string());
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw ResourceError("built-in resource cannot be read: " + full.string());
  return text.str();
}
