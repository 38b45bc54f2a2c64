#pragma once
// Glyphs of the texts on screen, drawn by SDL2_ttf into one atlas (alpha only) that the frame's
// single texture holds: DejaVu Sans, and a Korean font for the characters DejaVu lacks. The
// atlas's corner is white for the untextured shapes.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "render/Batch.h"

typedef struct _TTF_Font TTF_Font;

namespace render {

enum class Align { Left, Center, Right };

class TextAtlas {
 public:
  static constexpr int kSize = 1024;
  TextAtlas();
  ~TextAtlas();
  TextAtlas(const TextAtlas&) = delete;
  TextAtlas& operator=(const TextAtlas&) = delete;

  // Opens the fonts; false (with the reason) when the Latin font is missing.
  bool Open(std::string* error);
  bool open() const { return latin_ != nullptr; }

  // Width in pixels of one line at this pixel size.
  float Measure(const std::string& utf8, int pixelSize);
  // Lines of `utf8` (split at '\n') inside the box, vertically centred, aligned as asked, with
  // glyphs shrunk to fit the box's width when needed.
  void Draw(Batch& batch, const std::string& utf8, float x, float y, float w, float h, int pixelSize, Rgba color,
            Align align);

  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  bool dirty() const { return dirty_; }
  void MarkClean() { dirty_ = false; }
  int glyphCount() const { return static_cast<int>(glyphs_.size()); }

 private:
  struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int w = 0, h = 0, advance = 0;
  };
  const Glyph& glyph(char32_t cp, int size);
  TTF_Font* font(bool korean, int size);
  int ascent(int size);
  std::map<std::pair<bool, int>, TTF_Font*> fonts_;
  std::map<std::pair<char32_t, int>, Glyph> glyphs_;
  TTF_Font* latin_ = nullptr;
  std::string latinPath_, koreanPath_;
  std::vector<std::uint8_t> pixels_;
  int penX_ = 4, penY_ = 4, rowH_ = 0;
  bool dirty_ = true;
};

// The code points of UTF-8 text; bad bytes read as U+FFFD.
std::u32string DecodeUtf8(const std::string& s);

}  // namespace render
