/*
 * Decodes UTF-8 and draws each glyph into one shared alpha texture the first time a character is
 * needed at a given size. Drawing splits the text into lines, measures them, shrinks the size if
 * the widest does not fit, and then emits one textured quad per visible glyph. Measuring goes
 * through the same glyph cache, so it too can add to the atlas and mark it dirty; the texture has
 * to be uploaded after all text of a frame is laid out.
 */
#include "render/TextAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace render {

std::u32string DecodeUtf8(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: 0xC3 >> 5 is 6, so two bytes; 0xE2 >> 4 is 14, so three.
    // Zero marks a byte that cannot start a character.
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + static_cast<size_t>(n) > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the lead byte, 0x1F for two bytes. C3 A9 gives 3, then 3
    // << 6 | 0x29 = 0xE9.
    char32_t cp = n == 1 ? c : c & (0x7F >> n);
    bool ok = true;
    for (int k = 1; k < n; ++k) {
      unsigned char d = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((d & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (d & 0x3F);
    }
    out.push_back(ok ? cp : 0xFFFD);
    // A broken sequence advances by one byte only, so C3 41 yields U+FFFD and then the intact "A".
    i += ok ? static_cast<size_t>(n) : 1;
  }
  return out;
}

namespace {
std::string firstExisting(std::initializer_list<const char*> paths) {
  for (const char* p : paths)
    if (std::filesystem::exists(p)) return p;
  return {};
}
}  // namespace

TextAtlas::TextAtlas() : pixels_(static_cast<size_t>(kSize) * kSize, 0) {
  // The white corner for untextured shapes.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) pixels_[static_cast<size_t>(y * kSize + x)] = 255;
}

TextAtlas::~TextAtlas() {
  // Fonts must be closed while the library is still running, so this comes before TTF_Quit.
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(f);
  if (TTF_WasInit()) TTF_Quit();
}

bool TextAtlas::Open(std::string* error) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    if (error) *error = std::string("font library: ") + TTF_GetError();
    return false;
  }
  const char* env = std::getenv("GRUMBLE_FONT");
  latinPath_ =
      env && *env
          ? env
          : firstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf"});
  koreanPath_ = firstExisting({"/usr/share/fonts/truetype/nanum/NanumGothic.ttf",
                               "/usr/share/fonts/truetype/nanum/NanumBarunGothic.ttf",
                               "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"});
  // Opening one size proves that the file is usable. The Korean font is optional, and its absence
  // is not an error.
  latin_ = latinPath_.empty() ? nullptr : font(false, 16);
  if (!latin_ && error) *error = "no DejaVu Sans font (install fonts-dejavu-core)";
  return latin_ != nullptr;
}

TTF_Font* TextAtlas::font(bool korean, int size) {
  auto key = std::make_pair(korean, size);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  const std::string& path = korean ? koreanPath_ : latinPath_;
  TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), size);
  // A failed open is stored as null as well, so a missing font is not tried again for each glyph.
  fonts_[key] = f;
  return f;
}

int TextAtlas::ascent(int size) {
  TTF_Font* f = font(false, size);
  return f ? TTF_FontAscent(f) : size;
}

const TextAtlas::Glyph& TextAtlas::glyph(char32_t cp, int size) {
  auto key = std::make_pair(cp, size);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  Glyph g;
  TTF_Font* f = font(false, size);
  // The SDL_ttf calls used here take 16-bit characters, so code points above 0xFFFF are shown as
  // U+FFFD. The cache key was made earlier and keeps the real code point.
  if (f && cp > 0xFFFF) cp = 0xFFFD;
  if (f && !TTF_GlyphIsProvided(f, static_cast<Uint16>(cp))) {
    TTF_Font* k = font(true, size);
    if (k && TTF_GlyphIsProvided(k, static_cast<Uint16>(cp))) f = k;
  }
  if (f) {
    int minx, maxx, miny, maxy, adv;
    // A space gets its advance here but no picture, so it moves the pen and draws nothing.
    if (TTF_GlyphMetrics(f, static_cast<Uint16>(cp), &minx, &maxx, &miny, &maxy, &adv) == 0) g.advance = adv;
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = cp == ' ' ? nullptr : TTF_RenderGlyph_Blended(f, static_cast<Uint16>(cp), white);
    if (s) {
      SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(s);
      if (rgba) {
        int w = rgba->w, h = rgba->h;
        // Glyphs are packed in rows. When one does not fit, a new row starts below the tallest
        // glyph of the last, with a gap of 2 pixels so that neighbours do not bleed into each
        // other.
        if (penX_ + w + 2 > kSize) {
          penX_ = 4;
          penY_ += rowH_ + 2;
          rowH_ = 0;
        }
        // With no room left, the glyph is cached with zero width: Draw skips its quad but still
        // advances.
        if (penY_ + h + 2 <= kSize && w < kSize) {
          SDL_LockSurface(rgba);
          for (int y = 0; y < h; ++y) {
            const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
            for (int x = 0; x < w; ++x) pixels_[static_cast<size_t>((penY_ + y) * kSize + penX_ + x)] = row[x * 4 + 3];
          }
          SDL_UnlockSurface(rgba);
          const float k = 1.0f / kSize;
          g.u0 = penX_ * k, g.v0 = penY_ * k, g.u1 = (penX_ + w) * k, g.v1 = (penY_ + h) * k;
          g.w = w, g.h = h;
          penX_ += w + 2;
          rowH_ = std::max(rowH_, h);
          dirty_ = true;
        }
        SDL_FreeSurface(rgba);
      }
    }
  }
  // References into a std::map survive later insertions, so a returned glyph stays valid as more
  // are added.
  return glyphs_.emplace(key, g).first->second;
}

float TextAtlas::Measure(const std::string& utf8, int pixelSize) {
  float w = 0;
  for (char32_t cp : DecodeUtf8(utf8)) w += static_cast<float>(glyph(cp, pixelSize).advance);
  return w;
}

void TextAtlas::Draw(Batch& batch, const std::string& utf8, float x, float y, float w, float h, int pixelSize,
                     Rgba color, Align align) {
  if (!open() || utf8.empty() || color.a == 0) return;
  pixelSize = std::clamp(pixelSize, 6, 96);
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t nl = utf8.find('\n', start);
    lines.push_back(utf8.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  // Shrink to fit the box's width (glyph sizes come in steps so the atlas stays small).
  float widest = 0;
  for (auto& l : lines) widest = std::max(widest, Measure(l, pixelSize));
  if (widest > w && w > 0) {
    int fitted = std::max(6, static_cast<int>(pixelSize * w / widest));
    pixelSize = std::max(6, fitted - fitted % 2);
  }
  const float lineH = static_cast<float>(pixelSize) * 1.2f;
  float top = y + (h - lineH * static_cast<float>(lines.size())) * 0.5f;
  const float base = static_cast<float>(ascent(pixelSize));
  for (auto& l : lines) {
    float lw = Measure(l, pixelSize);
    float pen = align == Align::Left ? x : align == Align::Right ? x + w - lw : x + (w - lw) * 0.5f;
    float gy = top + (lineH - static_cast<float>(pixelSize) * 1.15f) * 0.5f;
    for (char32_t cp : DecodeUtf8(l)) {
      const Glyph& g = glyph(cp, pixelSize);
      if (g.w > 0)
        batch.QuadUV(pen, gy + base - static_cast<float>(ascent(pixelSize)), static_cast<float>(g.w),
                     static_cast<float>(g.h), g.u0, g.v0, g.u1, g.v1, color);
      pen += static_cast<float>(g.advance);
    }
    top += lineH;
  }
}

}  // namespace render
