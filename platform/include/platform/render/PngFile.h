#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// Writes a 24-bit RGB PNG without alpha (colour type 2). `rgb` holds width × height pixels of
// 3 bytes, rows top to bottom. An existing file is replaced whole, through a temporary file
// (writeFileAtomically), so a failed or killed write leaves the previous picture. False when the
// size does not match the pixels or the file cannot be written, with the reason in `error`.
bool writePng(const std::filesystem::path& path, int width, int height,
              const std::vector<std::uint8_t>& rgb, std::string& error);
bool writePng(const std::filesystem::path& path, int width, int height,
              const std::vector<std::uint8_t>& rgb);

// Reads any PNG into 24-bit RGB pixels, rows top to bottom (alpha dropped). False when the file
// cannot be read or decoded.
bool readPng(const std::filesystem::path& path, int& width, int& height,
             std::vector<std::uint8_t>& rgb);

}  // namespace platform
