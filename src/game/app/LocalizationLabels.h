#pragma once
// The three kinds of text widget a localised label can be, as the binder fills them: a plain
// label, a bitmap-font text mesh and a rich text label, each with a font and a size. Fonts are
// known by name (the build draws nothing); the rich label takes font assets of its own kind.
#include <string>

#include "engine/core/Component.h"

struct LabelFont {
  std::string name;
  bool operator==(const LabelFont&) const = default;
};

struct LabelFontAsset {
  std::string name;
  bool operator==(const LabelFontAsset&) const = default;
};

class LabelText : public eng::Component {
 public:
  std::string text;
  int fontSize = 14;
  LabelFont font;
};

class LabelTextMesh : public eng::Component {
 public:
  std::string text;
  float characterSize = 1;  // the mesh's size
  int fontSize = 0;
  LabelFont font;
};

class LabelRichText : public eng::Component {
 public:
  std::string text;
  float fontSize = 36;
  LabelFontAsset font;
};
