#pragma once

#include "atlas/Image.h"

#include <filesystem>

namespace dreamarena::tools {

// PNG reading and writing through SDL_image. Both throw SourceError naming the file on failure.
Image loadPng(const std::filesystem::path& path);
void savePng(const Image& image, const std::filesystem::path& path);

} // namespace dreamarena::tools
