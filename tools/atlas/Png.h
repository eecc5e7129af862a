#pragma once

#include "atlas/Image.h"

#include <filesystem>

namespace tools {

// PNG reading and writing through SDL_image. Both throw SourceError naming the file on failure.
Image LoadPng(const std::filesystem::path& path);
void SavePng(const Image& image, const std::filesystem::path& path);

} // namespace tools
