/*
 * Both look-ups scan one small constant table and return the first entry that matches.
 */
#include "engine/core/Layers.h"

#include <iterator>

namespace eng::LayerMask {

namespace {
struct Entry {
  int layer;
  const char* name;
};
constexpr Entry kLayers[] = {
    {0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"}, {8, "Main_Shop_Panel"},
};
}  // namespace

// The match is exact, including case: "UI" gives 5, "ui" gives -1.
int NameToLayer(const std::string& name) {
  for (const Entry& e : kLayers)
    if (name == e.name) return e.layer;
  return -1;
}

std::string LayerToName(int layer) {
  for (const Entry& e : kLayers)
    if (layer == e.layer) return e.name;
  return {};
}

}  // namespace eng::LayerMask
