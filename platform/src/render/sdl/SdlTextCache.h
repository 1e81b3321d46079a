#pragma once

#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/sdl/Sdl.h"
#include "platform/render/Painter.h"
#include "platform/render/RasterWork.h"

namespace platform {

class Log;

// Text rasterised by SDL_ttf in white (the painter tints it), kept as one texture per
// (font, pixel size, alignment, text) and dropped once it has not been drawn for a while.
// Fonts are opened once per size. The UI font is looked for at run time; see uiFontPath().
class SdlTextCache {
public:
    explicit SdlTextCache(Log& log);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    void attach(SDL_Renderer* renderer) { renderer_ = renderer; }
    // Where named fonts live (Assets/Fonts/); a different folder drops everything.
    void setFolder(const std::filesystem::path& folder);
    // Where every text made from now on is counted; null counts nothing.
    void countInto(RasterWork* work) { work_ = work; }
    // While preparing, the texts asked for are kept until releasePrepared(), drawn or not.
    void setPreparing(bool preparing) { preparing_ = preparing; }
    void releasePrepared();

    // The text's texture and its size in pixels; null for empty text or a missing font.
    SDL_Texture* texture(std::string_view font, std::string_view text, int pixelSize,
                         TextAlign align, int& width, int& height);

    // The size the text's texture would have, from the font's metrics alone: the widest line
    // and the lines' heights summed. False for empty text or a missing font.
    bool measure(std::string_view font, std::string_view text, int pixelSize, int& width,
                 int& height);

    void endFrame();
    void clear();

    // The UI font file: $SKYROTOR_UI_FONT when set, else WenQuanYi Micro Hei where Debian and
    // other systems install it; empty when none is there.
    static std::filesystem::path uiFontPath();

private:
    struct Entry {
        SDL_Texture* texture;
        int width;
        int height;
        std::int64_t lastUsed;
        bool kept;
    };

    // SDL_ttf is started at the first text; false (logged once) when it cannot be.
    bool ttfReady();
    TTF_Font* font(std::string_view name, int pixelSize);
    void checkCoverage(TTF_Font* font, std::string_view text);

    Log& log_;
    bool ttfTried_ = false;
    bool ttfReady_ = false;
    SDL_Renderer* renderer_ = nullptr;
    std::filesystem::path folder_;
    std::filesystem::path uiFont_;
    bool uiFontSearched_ = false;
    std::unordered_map<std::string, TTF_Font*> fonts_;  // "name\x1fsize"
    std::unordered_set<std::string> reported_;          // fonts and texts already complained of
    std::unordered_map<std::string, Entry> entries_;
    RasterWork* work_ = nullptr;
    bool preparing_ = false;
    std::string key_;  // reused so a lookup does not allocate
    std::int64_t frame_ = 0;
};

}  // namespace platform
