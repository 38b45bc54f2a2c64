/*
 * Reads the shape and layout tables from JSON and answers lookups by object name, resource path or
 * place in the object tree. Each table is loaded through loadData and parse into plain containers,
 * and its Find searches them afresh while Lookup remembers the answer, including a miss. Loading
 * new text drops those remembered answers. LayoutTable::Apply goes further and writes placements
 * onto live objects, using the same per-object record to do it once.
 */
#include "render/Looks.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Widgets.h"

namespace render {

using nlohmann::json;

// Reads one byte per pair of hex digits, and alpha stays 255 when the text has only six: "#FF8000"
// gives 255, 128, 0, 255. Another length or a missing "#" gives none.
std::optional<eng::Color> ParseColor(const std::string& t) {
  if ((t.size() != 7 && t.size() != 9) || t[0] != '#') return std::nullopt;
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i * 2 + 1 < t.size(); ++i) {
    unsigned b = 0;
    if (std::sscanf(t.c_str() + 1 + i * 2, "%2x", &b) != 1) return std::nullopt;
    v[i] = b;
  }
  return eng::Color::FromBytes(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                               static_cast<int>(v[3]));
}

namespace {
// Names are matched exactly, case included. Placeholder has no name here, so a table cannot ask
// for it.
std::optional<Shape> shapeNamed(const std::string& s) {
  static const std::map<std::string, Shape> names = {{"top", Shape::Top},   {"box", Shape::Box},
                                                     {"gem", Shape::Gem},   {"ball", Shape::Ball},
                                                     {"star", Shape::Star}, {"chest", Shape::Chest},
                                                     {"coin", Shape::Coin}, {"collider", Shape::Collider},
                                                     {"flat", Shape::Flat}, {"billboard", Shape::Billboard},
                                                     {"none", Shape::None}};
  auto it = names.find(s);
  if (it == names.end()) return std::nullopt;
  return it->second;
}

// A missing key and a malformed value both give none, so callers treat a bad pair as a setting
// that was not given.
std::optional<eng::Vector2> vec2(const json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
    return std::nullopt;
  return eng::Vector2{(*it)[0].get<float>(), (*it)[1].get<float>()};
}

bool parse(const std::string& text, json& out, std::string* error) {
  // The false turns off the library's parse exceptions; bad text comes back as a discarded value,
  // tested below.
  out = json::parse(text, nullptr, false);
  if (out.is_discarded() || !out.is_object()) {
    if (error) *error = "not a JSON object";
    return false;
  }
  return true;
}

// The data folder's table, else the one of the source tree the build was made from (the data
// folder is found from the binary's place or the working folder, which a test run may not share).
bool loadData(const char* path, std::string& text, std::string* error) {
  if (auto t = eng::Resources::LoadText(path, error)) {
    text = *t;
    return true;
  }
#ifdef GRUMBLE_DATA_SOURCE
  std::ifstream in(std::string(GRUMBLE_DATA_SOURCE) + "/" + path, std::ios::binary);
  if (in) {
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
  }
#endif
  return false;
}
}  // namespace

// ---- shapes -------------------------------------------------------------------------------------

bool ShapeTable::Load(std::string* error) {
  std::string text;
  if (!loadData("render/shapes.json", text, error)) return false;
  return LoadText(text, error);
}

bool ShapeTable::LoadText(const std::string& text, std::string* error) {
  json j;
  if (!parse(text, j, error)) return false;
  // Cleared only after the text has parsed, so text that is not a JSON object leaves the previous
  // table in place. found_ has to go too, or Lookup would keep answering from the old entries.
  exact_.clear();
  prefix_.clear();
  sprites_.clear();
  found_.clear();
  if (auto it = j.find("objects"); it != j.end() && it->is_object())
    for (auto& [name, v] : it->items()) {
      if (!v.is_object()) continue;
      Look look;
      auto shape = shapeNamed(v.value("shape", std::string("box")));
      // An unknown shape name ends the load with an error naming the entry, while an unreadable
      // colour just leaves the look white. An entry with no "shape" at all is a box.
      if (!shape) {
        if (error) *error = name + ": unknown shape";
        return false;
      }
      look.shape = *shape;
      if (auto c = ParseColor(v.value("color", std::string("#FFFFFF")))) look.color = *c;
      look.size = v.value("size", 1.0f);
      // The star is cut off before storing: "Gem*" is kept as the prefix "Gem". A lone "*" becomes
      // the empty prefix, which matches any name that nothing longer claims.
      if (!name.empty() && name.back() == '*') prefix_[name.substr(0, name.size() - 1)] = look;
      else exact_[name] = look;
    }
  worldLabels_.clear();
  if (auto it = j.find("labels"); it != j.end() && it->is_array())
    for (auto& v : *it)
      if (v.is_string()) worldLabels_.insert(v.get<std::string>());
  // A sprite colour that does not parse is left out, so SpriteColor makes one from the name
  // instead.
  if (auto it = j.find("sprites"); it != j.end() && it->is_object())
    for (auto& [name, v] : it->items())
      if (v.is_string())
        if (auto c = ParseColor(v.get<std::string>())) sprites_[name] = *c;
  return true;
}

std::optional<Look> ShapeTable::Find(const std::string& name) const {
  if (auto it = exact_.find(name); it != exact_.end()) return it->second;
  // Scans all prefixes and keeps the longest that starts the name: with "Gem" and "GemBig" stored,
  // "GemBigRed" takes "GemBig". The >= in the test lets the empty prefix match while bestLen is
  // still 0.
  const Look* best = nullptr;
  size_t bestLen = 0;
  for (auto& [p, look] : prefix_)
    if (p.size() >= bestLen && name.compare(0, p.size(), p) == 0) {
      best = &look;
      bestLen = p.size();
    }
  if (best) return *best;
  return std::nullopt;
}

const std::optional<Look>& ShapeTable::Lookup(const std::string& name) {
  auto it = found_.find(name);
  // Misses are stored as well, so an unknown name is searched for once. The reference returned
  // stays good as more names are added, but not past the next LoadText.
  if (it == found_.end()) it = found_.emplace(name, Find(name)).first;
  return it->second;
}

Look ShapeTable::ForPath(const std::string& path) {
  if (auto l = Find(path)) return *l;
  // insert reports whether the path is new, which keeps the message to one per path. seen_ is not
  // cleared by a reload, so a path already logged stays quiet.
  if (seen_.insert(path).second) {
    logged_.push_back(path);
    std::fprintf(stderr, "window: no shape for \"%s\"; drawing a placeholder\n", path.c_str());
  }
  Look l;
  l.shape = Shape::Placeholder;
  l.color = {1, 0, 1, 1};
  return l;
}

eng::Color ShapeTable::SpriteColor(const std::string& sprite) const {
  if (auto it = sprites_.find(sprite); it != sprites_.end()) return it->second;
  // A steady colour from the name, never too dark.
  unsigned h = static_cast<unsigned>(std::hash<std::string>{}(sprite));
  // Each channel takes its own byte of the hash and maps 0..255 onto 0.35..0.90.
  auto part = [&](int shift) { return 0.35f + static_cast<float>((h >> shift) & 0xFF) / 255.0f * 0.55f; };
  return {part(0), part(8), part(16), 1};
}

// ---- layout -------------------------------------------------------------------------------------

bool LayoutTable::Load(std::string* error) {
  std::string text;
  if (!loadData("render/layout.json", text, error)) return false;
  return LoadText(text, error);
}

bool LayoutTable::LoadText(const std::string& text, std::string* error) {
  json j;
  if (!parse(text, j, error)) return false;
  // seen_ holds pointers into entries_, so the two must be cleared together. Dropping seen_ also
  // forgets the applied flags, and the next Apply places every matching object again from the new
  // table. Pointers handed out by Find or Lookup end here too.
  entries_.clear();
  keys_.clear();
  seen_.clear();
  // Without a valid "reference" the earlier value stays, 1280x720 at first.
  if (auto r = vec2(j, "reference")) reference_ = *r;
  if (auto it = j.find("widgets"); it != j.end() && it->is_object())
    for (auto& [path, v] : it->items()) {
      if (!v.is_object()) continue;
      Placement p;
      // "anchor" sets both corners and must come first, so that "anchorMin" or "anchorMax" can
      // then override one of them.
      if (auto a = vec2(v, "anchor")) p.anchorMin = p.anchorMax = a;
      if (auto a = vec2(v, "anchorMin")) p.anchorMin = a;
      if (auto a = vec2(v, "anchorMax")) p.anchorMax = a;
      p.pivot = vec2(v, "pivot");
      p.position = vec2(v, "pos");
      p.size = vec2(v, "size");
      if (v.contains("color") && v["color"].is_string()) p.color = ParseColor(v["color"].get<std::string>());
      p.fontSize = v.value("font", 0);
      p.canvas = v.value("canvas", false);
      p.title = v.value("title", std::string());
      p.hidden = v.value("hidden", false);
      p.round = v.value("round", false);
      p.label = v.value("label", std::string());
      std::vector<std::string> segs;
      size_t s = 0;
      // Splits the path at slashes: "HUD/Bar" gives "HUD" and "Bar", and a path with no slash
      // gives one segment.
      while (true) {
        size_t slash = path.find('/', s);
        segs.push_back(path.substr(s, slash == std::string::npos ? std::string::npos : slash - s));
        if (slash == std::string::npos) break;
        s = slash + 1;
      }
      entries_.emplace_back(std::move(segs), p);
    }
  if (auto it = j.find("keys"); it != j.end() && it->is_object())
    for (auto& [k, v] : it->items())
      if (v.is_string()) keys_[k] = v.get<std::string>();
  return true;
}

const Placement* LayoutTable::Find(const eng::GameObject& g) const {
  const Placement* best = nullptr;
  size_t bestLen = 0;
  for (auto& [segs, p] : entries_) {
    const eng::GameObject* at = &g;
    size_t i = segs.size();
    while (i > 0 && at && (segs[i - 1] == "*" || at->name() == segs[i - 1])) {
      --i;
      at = at->parent();
    }
    // The strict > keeps the earlier entry when two matching paths have the same number of
    // segments.
    if (i == 0 && segs.size() > bestLen) {
      best = &p;
      bestLen = segs.size();
    }
  }
  return best;
}

const Placement* LayoutTable::Lookup(const eng::GameObject& g) {
  auto it = seen_.find(&g);
  // An address can be reused by a later object, so the stored Ref must still give this very
  // object. If it does not, the record is replaced and applied starts at false again.
  if (it == seen_.end() || it->second.object.get() != &g)
    it = seen_.insert_or_assign(&g, Seen{eng::Ref<eng::GameObject>(const_cast<eng::GameObject*>(&g)), Find(g), false})
             .first;
  return it->second.placement;
}

void LayoutTable::Apply(eng::GameObject& root) {
  root.ForEachInTree([&](eng::GameObject& g) {
    const Placement* p = Lookup(g);
    // Lookup has just made or refreshed this record, so the index finds it and adds nothing.
    Seen& seen = seen_[&g];
    if (!p || seen.applied) return;
    seen.applied = true;
    if (p->canvas && !g.GetComponent<eng::Canvas>()) g.AddComponent<eng::Canvas>()->setReferenceResolution(reference_);
    auto* rt = g.GetComponent<eng::RectTransform>();
    if (!rt) rt = g.AddComponent<eng::RectTransform>();
    if (p->anchorMin) rt->setAnchorMin(*p->anchorMin);
    if (p->anchorMax) rt->setAnchorMax(*p->anchorMax);
    if (p->pivot) rt->setPivot(*p->pivot);
    if (p->size) rt->setSizeDelta(*p->size);
    // Unlike the other settings, a missing position is not skipped: it puts the object at (0, 0)
    // from its anchors.
    rt->setAnchoredPosition(p->position.value_or(eng::Vector2{0, 0}));
  });
  // Forget objects that are gone.
  if (seen_.size() > 4096)
    for (auto it = seen_.begin(); it != seen_.end();) it = it->second.object ? std::next(it) : seen_.erase(it);
}

std::string LayoutTable::KeyTarget(const std::string& key) const {
  auto it = keys_.find(key);
  return it == keys_.end() ? std::string() : it->second;
}

}  // namespace render
