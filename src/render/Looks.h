#pragma once
// The two tables the window draws by, both read from the data folder:
//  - "render/shapes.json": an object's resource path (its name, or the start of it) to a shape
//    and a colour; an object that asks for a path not in the table draws a visible placeholder,
//    and the path is logged once.
//  - "render/layout.json": where widgets sit on their canvas (anchors, pivot, position, size) by
//    the end of their object path ("*" stands for any one name), for widgets the scenes build without a placement, and
//    which object a key presses.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace eng {
class GameObject;
}

namespace render {

enum class Shape { None, Top, Box, Gem, Ball, Star, Chest, Coin, Collider, Flat, Billboard, Placeholder };

struct Look {
  Shape shape = Shape::None;
  eng::Color color{1, 1, 1, 1};
  float size = 1;  // world units across
  bool onlyActive = true;
};

class ShapeTable {
 public:
  // Loads "render/shapes.json"; on a missing or broken table every lookup is a placeholder and
  // the error is kept.
  bool Load(std::string* error = nullptr);
  bool LoadText(const std::string& json, std::string* error = nullptr);
  // The look for an object's name: an exact entry, else the longest entry ending in "*" that
  // starts it. Names the table does not know give none (plain scene objects draw nothing).
  std::optional<Look> Find(const std::string& name) const;
  // The same, remembered per name.
  const std::optional<Look>& Lookup(const std::string& name);
  // The look for a resource path the scene asked for: unknown paths draw a placeholder, logged
  // once per path (the log's lines are kept for tests).
  Look ForPath(const std::string& path);
  const std::vector<std::string>& unknownLogged() const { return logged_; }
  // Whether a world label of this object name is drawn over its object (the table's "labels").
  bool ShowsWorldLabel(const std::string& name) const { return worldLabels_.count(name) > 0; }
  // A colour for a sprite name: the table's "sprites" entry, else one made from the name.
  eng::Color SpriteColor(const std::string& sprite) const;

 private:
  std::map<std::string, Look> exact_, prefix_;
  std::map<std::string, eng::Color> sprites_;
  std::set<std::string> worldLabels_;
  std::unordered_map<std::string, std::optional<Look>> found_;
  std::set<std::string> seen_;
  std::vector<std::string> logged_;
};

struct Placement {
  std::optional<eng::Vector2> anchorMin, anchorMax, pivot, position, size;
  std::optional<eng::Color> color;  // a panel colour behind the widget
  int fontSize = 0;
  bool canvas = false;
  std::string title;    // a heading drawn at the top of the panel
  bool round = false;   // images drawn as discs (the dash button)
  std::string label;    // a caption drawn in the middle
  bool hidden = false;  // not drawn, nor its children (labels no screen shows)  // the object becomes a canvas of the
                        // table's reference resolution
};

class LayoutTable {
 public:
  bool Load(std::string* error = nullptr);
  bool LoadText(const std::string& json, std::string* error = nullptr);
  // The placement whose path is the longest match of the end of the object's name path.
  const Placement* Find(const eng::GameObject& g) const;
  // The same, remembered per object (objects keep their names and places once built).
  const Placement* Lookup(const eng::GameObject& g);
  // Gives every object under `root` that has a placement its rectangle model (adding one where
  // missing), once per object.
  void Apply(eng::GameObject& root);
  // The object a key presses ("Space" -> the dash button's name), or empty.
  std::string KeyTarget(const std::string& key) const;
  eng::Vector2 reference() const { return reference_; }

 private:
  std::vector<std::pair<std::vector<std::string>, Placement>> entries_;
  std::map<std::string, std::string> keys_;
  struct Seen {
    eng::Ref<eng::GameObject> object;
    const Placement* placement = nullptr;
    bool applied = false;
  };
  std::unordered_map<const eng::GameObject*, Seen> seen_;
  eng::Vector2 reference_{1280, 720};
};

// "#RRGGBB" or "#RRGGBBAA".
std::optional<eng::Color> ParseColor(const std::string& text);

}  // namespace render
