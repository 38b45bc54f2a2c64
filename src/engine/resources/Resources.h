#pragma once
// Content by path: object templates (spinner models "Spinner3D/Skin_80000", aura parts
// "AuraParts/...", "GameCharacter", popup templates, maps) registered by name as builder
// functions, sprite and material names, and text resources read from the data folder.
//
// The template registry is process-wide content, like the assets of a shipped build: game code
// registers its templates once; every engine can instantiate them.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class GameObject;

// Builds a fresh object tree under `parent` (a root object when null) and returns its root.
using PrefabBuilder = std::function<GameObject*(GameObject* parent)>;

// A named template. Copies share the template; an empty prefab instantiates nothing.
class Prefab {
 public:
  Prefab() = default;
  Prefab(std::string name, PrefabBuilder builder);

  const std::string& name() const;
  explicit operator bool() const { return entry_ != nullptr; }
  bool operator==(const Prefab& o) const { return entry_ == o.entry_; }

  // A new instance under `parent`; null for an empty prefab or a builder that made nothing.
  GameObject* Instantiate(GameObject* parent = nullptr) const;

 private:
  struct Entry {
    std::string name;
    PrefabBuilder builder;
  };
  std::shared_ptr<const Entry> entry_;
};

// Sprites and materials are known by name only (the build has no pictures).
struct Sprite {
  std::string name;
  explicit operator bool() const { return !name.empty(); }
  bool operator==(const Sprite&) const = default;
};

struct Material {
  std::string name;
  explicit operator bool() const { return !name.empty(); }
  bool operator==(const Material&) const = default;
};

namespace Resources {

void Register(const std::string& path, PrefabBuilder builder);
void Unregister(const std::string& path);
bool Exists(const std::string& path);
// The template at `path`, or an empty prefab.
Prefab Load(const std::string& path);
// A new instance of the template at `path`, or null when there is none.
GameObject* Instantiate(const std::string& path, GameObject* parent = nullptr);
// Registered paths starting with `prefix`, sorted.
std::vector<std::string> List(const std::string& prefix = "");

Sprite LoadSprite(const std::string& path);
Material LoadMaterial(const std::string& path);

// ---- text resources ----

// The folder text resources are read from. Chosen in this order: the folder set here, the
// environment variable GRUMBLE_DATA_DIR, a "data" folder next to the binary (or one or two levels
// up), the source tree's "data" folder, "./data".
void SetDataFolder(const std::string& folder);
std::string DataFolder();

// True for a relative path of plain segments: no "..", no leading "/", no backslash or NUL.
bool IsSafePath(const std::string& path);

// The text of `path` under the data folder, trying the path itself and then with ".json",
// ".txt" and ".bytes" appended. Absent (and `error` set when given) for an unsafe path or a
// missing file.
std::optional<std::string> LoadText(const std::string& path, std::string* error = nullptr);

}  // namespace Resources

}  // namespace eng
