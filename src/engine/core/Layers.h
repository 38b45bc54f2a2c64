#pragma once
// The render layers by name: a fixed table of the layers the scenes use, as the project settings
// of a shipped build would hold it. An object's layer is the number (GameObject::layer).
#include <string>

namespace eng::LayerMask {

// The layer of a name; -1 for a name the table does not hold.
int NameToLayer(const std::string& name);
// The name of a layer; empty for a number the table does not hold.
std::string LayerToName(int layer);

}  // namespace eng::LayerMask
