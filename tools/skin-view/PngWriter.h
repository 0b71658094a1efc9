#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace skin_view {

// Writes BGRA pixels (top-down) as an 8-bit RGBA PNG file; false on failure.
bool WritePng(const std::wstring& path, const std::vector<uint32_t>& pixels, int width, int height);

}  // namespace skin_view
