#pragma once
// PNG files of frames (RGBA, top row first), through libpng; written atomically.
#include <cstdint>
#include <string>
#include <vector>

namespace render {

bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height,
              std::string* error);
// Reads an 8-bit RGBA PNG (tests read screenshots back).
bool ReadPng(const std::string& path, std::vector<std::uint8_t>& rgba, int& width, int& height);

}  // namespace render
