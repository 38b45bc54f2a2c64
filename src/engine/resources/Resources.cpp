/*
 * Keeps a process-wide map from path to object template and finds text files on disk. A template
 * is a shared, immutable entry, so a Prefab taken from the map keeps working whatever happens to
 * the map later. LoadText checks the path first, then asks DataFolder for the base on each call,
 * so a changed override or environment variable takes effect at once.
 */
#include "engine/resources/Resources.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "engine/core/GameObject.h"

namespace eng {

namespace fs = std::filesystem;

Prefab::Prefab(std::string name, PrefabBuilder builder)
    : entry_(std::make_shared<Entry>(Entry{std::move(name), std::move(builder)})) {}

const std::string& Prefab::name() const {
  static const std::string none;
  return entry_ ? entry_->name : none;
}

GameObject* Prefab::Instantiate(GameObject* parent) const {
  if (!entry_ || !entry_->builder) return nullptr;
  GameObject* g = entry_->builder(parent);
  // A builder that ignored its parent argument still ends up with its object in the right place.
  if (g && g->parent() != parent) g->transform().SetParent(parent ? &parent->transform() : nullptr, false);
  return g;
}

namespace Resources {

namespace {

std::map<std::string, Prefab>& registry() {
  // Built on first call, so registering from a static initializer of another source file works.
  static std::map<std::string, Prefab> r;
  return r;
}

std::string& dataFolderOverride() {
  static std::string f;
  return f;
}

std::string exeDir() {
  char buf[4096];
  // readlink does not end the text with a zero; one byte is held back for it.
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  buf[n] = 0;
  return fs::path(buf).parent_path().string();
}

bool isDir(const fs::path& p) {
  std::error_code ec;
  // The overload with an error code answers false for an unreadable path instead of throwing.
  return fs::is_directory(p, ec);
}

}  // namespace

void Register(const std::string& path, PrefabBuilder builder) {
  if (path.empty()) throw std::invalid_argument("a template needs a path");
  // Registering a path again replaces its template; prefabs loaded before keep the earlier
  // builder.
  registry()[path] = Prefab(path, std::move(builder));
}

void Unregister(const std::string& path) { registry().erase(path); }

bool Exists(const std::string& path) { return registry().count(path) > 0; }

Prefab Load(const std::string& path) {
  auto it = registry().find(path);
  return it == registry().end() ? Prefab() : it->second;
}

GameObject* Instantiate(const std::string& path, GameObject* parent) { return Load(path).Instantiate(parent); }

std::vector<std::string> List(const std::string& prefix) {
  std::vector<std::string> out;
  for (auto& [path, p] : registry())
    if (path.compare(0, prefix.size(), prefix) == 0) out.push_back(path);
  return out;
}

Sprite LoadSprite(const std::string& path) { return Sprite{path}; }
Material LoadMaterial(const std::string& path) { return Material{path}; }

void SetDataFolder(const std::string& folder) { dataFolderOverride() = folder; }

std::string DataFolder() {
  if (!dataFolderOverride().empty()) return dataFolderOverride();
  // A variable that is set but empty counts as not set.
  if (const char* env = std::getenv("GRUMBLE_DATA_DIR"); env && *env) return env;
  std::string exe = exeDir();
  if (!exe.empty()) {
    fs::path base(exe);
    for (const fs::path& p : {base / "data", base.parent_path() / "data", base.parent_path().parent_path() / "data"})
      if (isDir(p)) return p.string();
  }
  // This file sits at <tree>/src/engine/resources/.
  fs::path tree = fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
  if (isDir(tree / "data")) return (tree / "data").string();
  return "data";
}

bool IsSafePath(const std::string& path) {
  if (path.empty() || path.front() == '/') return false;
  if (path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) return false;
  std::stringstream ss(path);
  std::string seg;
  while (std::getline(ss, seg, '/'))
    if (seg.empty() || seg == "." || seg == "..") return false;
  // getline yields no empty segment after a final slash: "a/" gives only "a", so the loop misses
  // it.
  return path.back() != '/';
}

std::optional<std::string> LoadText(const std::string& path, std::string* error) {
  if (!IsSafePath(path)) {
    if (error) *error = "unsafe resource path: " + path;
    return std::nullopt;
  }
  fs::path base(DataFolder());
  // The bare path goes first, so a name that already has its extension is found as written.
  for (const char* ext : {"", ".json", ".txt", ".bytes"}) {
    fs::path p = base / (path + ext);
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) continue;
    std::ifstream in(p, std::ios::binary);
    // A file that cannot be opened is passed over like a missing one, and the next extension is
    // tried.
    if (!in) continue;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  if (error) *error = "no text resource " + path + " under " + base.string();
  return std::nullopt;
}

}  // namespace Resources

}  // namespace eng
