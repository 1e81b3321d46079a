/*
 * Converts between PNG files and tightly packed 8-bit RGB pixels, three bytes each, rows top to
 * bottom without padding. Writing wraps the caller's pixels in an SDL surface, encodes that into a
 * string through a custom stream, then hands the finished string to the atomic file write. Reading
 * decodes the file, converts it to RGB and copies it out row by row. Both directions first check
 * that the image library reported no error.
 */
#include "platform/render/PngFile.h"

#include <cstring>

#include "core/sdl/Sdl.h"
#include "platform/core/Files.h"
#include "render/sdl/SdlLibraries.h"

namespace platform {

namespace {

// An SDL stream that appends to a string, so that the PNG is whole before any of it reaches
// the disk.
SDL_RWops* openStringStream(std::string& bytes) {
    // The stream only borrows the string, which must outlive it; closing frees the stream and
    // leaves the bytes in place.
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) return nullptr;
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = &bytes;
    stream->size = [](SDL_RWops* s) -> Sint64 {
        return Sint64(static_cast<std::string*>(s->hidden.unknown.data1)->size());
    };
    stream->seek = [](SDL_RWops* s, Sint64, int whence) -> Sint64 {
        // Only "where am I" is asked for by the encoder.
        if (whence != RW_SEEK_CUR && whence != RW_SEEK_END) return -1;
        return Sint64(static_cast<std::string*>(s->hidden.unknown.data1)->size());
    };
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->write = [](SDL_RWops* s, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(s->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        // SDL expects the number of items written, not bytes: 10 items of 4 bytes append 40 and
        // return 10.
        return count;
    };
    stream->close = [](SDL_RWops* s) -> int {
        SDL_FreeRW(s);
        return 0;
    };
    return stream;
}

}  // namespace

bool writePng(const std::filesystem::path& path, int width, int height,
              const std::vector<std::uint8_t>& rgb, std::string& error) {
    // Widened to size_t before multiplying, so large sizes do not overflow int; a 4x2 picture
    // needs exactly 24 bytes.
    if (width <= 0 || height <= 0 || rgb.size() != std::size_t(width) * std::size_t(height) * 3) {
        error = path.string() + ": the pixels do not match a " + std::to_string(width) + "x" +
                std::to_string(height) + " picture";
        return false;
    }
    // The surface points into `rgb` without copying or owning it, so freeing the surface leaves
    // the pixels alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(rgb.data()), width, height, 24, width * 3, SDL_PIXELFORMAT_RGB24);
    if (!surface) {
        error = path.string() + ": " + SDL_GetError();
        return false;
    }
    std::string bytes;
    if (!sdlImage().error.empty()) {
        SDL_FreeSurface(surface);
        error = path.string() + ": cannot encode the PNG: " + sdlImage().error;
        return false;
    }
    SDL_RWops* stream = openStringStream(bytes);
    // The final 1 has the encoder close the stream, so it must not be closed again here.
    const bool encoded = stream && sdlImage().SavePNG_RW(surface, stream, 1) == 0;
    SDL_FreeSurface(surface);
    if (!encoded) {
        error = path.string() + ": cannot encode the PNG: " + SDL_GetError();
        return false;
    }
    return writeFileAtomically(path, bytes, error);
}

bool writePng(const std::filesystem::path& path, int width, int height,
              const std::vector<std::uint8_t>& rgb) {
    std::string error;
    return writePng(path, width, height, rgb, error);
}

// On failure returns false before touching any of the output arguments.
bool readPng(const std::filesystem::path& path, int& width, int& height,
             std::vector<std::uint8_t>& rgb) {
    if (!sdlImage().error.empty()) return false;
    SDL_Surface* loaded = sdlImage().Load(path.string().c_str());
    if (!loaded) return false;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    if (!converted) return false;
    width = converted->w;
    height = converted->h;
    rgb.resize(std::size_t(width) * std::size_t(height) * 3);
    const auto* pixels = static_cast<const std::uint8_t*>(converted->pixels);
    // SDL may pad rows, so each is copied separately: at width 5 a row holds 15 bytes but the
    // pitch may be 16.
    for (int y = 0; y < height; ++y)
        std::memcpy(rgb.data() + std::size_t(y) * width * 3,
                    pixels + std::size_t(y) * converted->pitch, std::size_t(width) * 3);
    SDL_FreeSurface(converted);
    return true;
}

}  // namespace platform
