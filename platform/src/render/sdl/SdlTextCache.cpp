/*
 * Turns strings into SDL textures and keeps them between frames, so text that stays on screen is
 * rasterised once. A request looks in the entries first; on a miss it opens a font through the
 * font cache, checks glyph coverage, rasterises and uploads. Measuring shares the font cache but
 * makes no texture. The frame counter moved on by endFrame() is the clock by which unused entries
 * age out. SDL_ttf starts with the first text drawn or measured, and nothing is drawn until a
 * renderer is attached.
 */
#include "render/sdl/SdlTextCache.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <system_error>

#include "platform/core/InQuotes.h"
#include "platform/core/Log.h"
#include "render/sdl/SdlLibraries.h"

namespace platform {

namespace {

constexpr std::int64_t unusedFramesBeforeDrop = 120;
// Drops happen only on sweep frames, so an entry can outlive the limit by up to a sweep. One last
// used at frame 30 is 120 frames old at frame 150 and stays, then goes at frame 180.
constexpr std::int64_t sweepEveryFrames = 30;

void appendInt(std::string& out, int value) {
    // The longest 32-bit int, -2147483648, takes 11 characters, so to_chars cannot run out of room
    // and its error code is not looked at.
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// The next code point of UTF-8 text; malformed bytes come out one by one as themselves.
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative and fail the
    // comparisons below.
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char b = byte(i);
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    // A sequence cut off by the end of the text is read as one byte, which keeps byte(i + k)
    // inside the text. For C3 A9 the lead gives 3, and (3 << 6) | 0x29 is 0xE9; a lone C3 comes
    // out as 0xC3.
    if (extra && i + extra >= text.size()) extra = 0;
    char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (byte(i + k) & 0x3F);
    i += 1 + extra;
    return cp;
}

int wrappedAlign(TextAlign align) {
    switch (align) {
        case TextAlign::TopLeft:
        case TextAlign::Left:
        case TextAlign::BottomLeft:
            return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlign::TopRight:
        case TextAlign::Right:
        case TextAlign::BottomRight:
            return TTF_WRAPPED_ALIGN_RIGHT;
        default:
            return TTF_WRAPPED_ALIGN_CENTER;
    }
}

}  // namespace

SdlTextCache::SdlTextCache(Log& log) : log_(log) {}

SdlTextCache::~SdlTextCache() {
    // Fonts must be closed while SDL_ttf is still running, so this comes before Quit().
    clear();
    if (ttfReady_) sdlTtf().Quit();
}

bool SdlTextCache::ttfReady() {
    if (ttfTried_) return ttfReady_;
    // Set before the attempt, so a failed start is neither retried nor logged again for each text.
    ttfTried_ = true;
    const SdlTtf& ttf = sdlTtf();
    ttfReady_ = ttf.error.empty() && ttf.Init() == 0;
    if (!ttfReady_)
        log_.error("text cannot be drawn: " + (ttf.error.empty() ? SDL_GetError() : ttf.error));
    return ttfReady_;
}

std::filesystem::path SdlTextCache::uiFontPath() {
    std::error_code ec;
    // A variable that names a missing file gives an empty path instead of falling back to the list
    // below; an empty variable counts as unset.
    if (const char* chosen = std::getenv("SKYROTOR_UI_FONT"); chosen && *chosen)
        return std::filesystem::exists(chosen, ec) ? std::filesystem::path(chosen)
                                                   : std::filesystem::path();
    for (const char* candidate :
         {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
          "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc", "/usr/share/fonts/TTF/wqy-microhei.ttc",
          "/usr/local/share/fonts/wqy-microhei.ttc"})
        if (std::filesystem::exists(candidate, ec)) return candidate;
    return {};
}

void SdlTextCache::setFolder(const std::filesystem::path& folder) {
    if (folder == folder_) return;
    // Font and texture keys hold the font's name but not its folder, so entries from the old
    // folder would otherwise answer for the new one.
    clear();
    folder_ = folder;
}

// Textures handed out earlier by texture() are destroyed here, so callers must not hold them
// across this call.
void SdlTextCache::clear() {
    for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture);
    entries_.clear();
    // A null font is a remembered failure to find or open it, with nothing to close.
    for (auto& [key, f] : fonts_)
        if (f) sdlTtf().CloseFont(f);
    fonts_.clear();
}

TTF_Font* SdlTextCache::font(std::string_view name, int pixelSize) {
    std::string key(name);
    key += '\x1f';
    appendInt(key, pixelSize);
    // The result can be null: failures are cached too, and the disk is not searched again for that
    // name and size until clear().
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;

    std::filesystem::path file;
    if (name.empty()) {
        if (!uiFontSearched_) {
            uiFont_ = uiFontPath();
            uiFontSearched_ = true;
        }
        file = uiFont_;
        // The insert succeeds only the first time, so asking for the same missing font in other
        // sizes does not repeat the message.
        if (file.empty() && reported_.insert("font:").second)
            log_.error(
                "no UI font: install Debian's fonts-wqy-microhei (looked for "
                "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc) or set SKYROTOR_UI_FONT");
    } else {
        std::error_code ec;
        // The order decides when several files share the name: .ttf wins over .ttc, and .ttc over
        // .otf.
        for (const char* ext : {".ttf", ".ttc", ".otf"}) {
            std::filesystem::path candidate = folder_ / (std::string(name) + ext);
            if (std::filesystem::exists(candidate, ec)) {
                file = candidate;
                break;
            }
        }
        if (file.empty() && reported_.insert("font:" + std::string(name)).second)
            log_.error("font " + inQuotes(name) + " not found in " + folder_.string());
    }
    TTF_Font* opened = nullptr;
    if (!file.empty()) {
        opened = sdlTtf().OpenFontIndex(file.string().c_str(), pixelSize, 0);
        if (!opened && reported_.insert("open:" + file.string()).second)
            log_.error("font " + file.string() + " cannot be opened: " + SDL_GetError());
    }
    fonts_.emplace(std::move(key), opened);
    return opened;
}

void SdlTextCache::checkCoverage(TTF_Font* font, std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = nextCodePoint(text, i);
        // A line break needs no glyph. The first character the font lacks settles the matter, and
        // the rest of the text is not looked at.
        if (cp == U'\n' || sdlTtf().GlyphIsProvided32(font, Uint32(cp))) continue;
        // The set stores whole texts, so new ones are no longer added or reported once it holds
        // 256 entries.
        if (reported_.size() < 256 && reported_.insert("text:" + std::string(text)).second)
            log_.warning("the UI font lacks characters of the text " + inQuotes(text));
        return;
    }
}

SDL_Texture* SdlTextCache::texture(std::string_view fontName, std::string_view text, int pixelSize,
                                   TextAlign align, int& width, int& height) {
    // ttfReady() comes last so that a request refused anyway does not start SDL_ttf. Width and
    // height keep the caller's values on this return.
    if (text.empty() || pixelSize < 1 || !renderer_ || !ttfReady()) return nullptr;
    bool wrapped = text.find('\n') != std::string_view::npos;
    key_.clear();
    key_.append(fontName);
    key_ += '\x1f';
    appendInt(key_, pixelSize);
    key_ += '\x1f';
    // Alignment changes the pixels only when there are several lines, so a single-line text shares
    // one texture under -1 whatever its alignment. "Hi" at size 20 in the UI font has the key
    // parts "", 20, -1 and "Hi".
    appendInt(key_, wrapped ? wrappedAlign(align) : -1);
    key_ += '\x1f';
    key_.append(text);
    if (auto it = entries_.find(key_); it != entries_.end()) {
        it->second.lastUsed = frame_;
        // Or-ing keeps an earlier mark when the text is asked for again outside preparation; only
        // releasePrepared() takes it away.
        it->second.kept |= preparing_;
        width = it->second.width;
        height = it->second.height;
        return it->second.texture;
    }

    TTF_Font* f = font(fontName, pixelSize);
    if (!f) return nullptr;
    checkCoverage(f, text);
    // A string_view need not end in a NUL, which the C functions below rely on.
    const std::string nulTerminated(text);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    if (wrapped) {
        // The alignment is state of the font, which all texts of this name and size share, so it
        // is set before each wrapped rendering. The wrap width of 0 below breaks lines only at
        // newlines.
        sdlTtf().SetFontWrappedAlign(f, wrappedAlign(align));
        surface = sdlTtf().RenderUTF8_Blended_Wrapped(f, nulTerminated.c_str(), white, 0);
    } else {
        surface = sdlTtf().RenderUTF8_Blended(f, nulTerminated.c_str(), white);
    }
    if (!surface) return nullptr;
    SDL_Texture* made = SDL_CreateTextureFromSurface(renderer_, surface);
    // The size must be read before the surface is freed.
    width = surface->w;
    height = surface->h;
    SDL_FreeSurface(surface);
    if (!made) return nullptr;
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    if (work_) work_->add(RasterWork::Kind::Text, text, width, height);
    entries_.emplace(key_, Entry{made, width, height, frame_, preparing_});
    return made;
}

bool SdlTextCache::measure(std::string_view fontName, std::string_view text, int pixelSize,
                           int& width, int& height) {
    if (text.empty() || pixelSize < 1 || !ttfReady()) return false;
    TTF_Font* f = font(fontName, pixelSize);
    if (!f) return false;
    int widest = 0, total = 0;
    // The <= lets a text that ends in a newline count its last, empty line: "a\n" gives two line
    // heights.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        // An empty line still takes a line's height.
        const std::string line(end > start ? text.substr(start, end - start) : " ");
        int w = 0, h = 0;
        if (sdlTtf().SizeUTF8(f, line.c_str(), &w, &h) != 0) return false;
        // The space measured for an empty line lends its height only; its width is not counted.
        widest = std::max(widest, end > start ? w : 0);
        total += h;
        start = end + 1;
    }
    width = widest;
    height = total;
    return true;
}

void SdlTextCache::releasePrepared() {
    // This only lifts the protection. The textures stay until a sweep finds them unused for long
    // enough.
    for (auto& [key, entry] : entries_) entry.kept = false;
}

void SdlTextCache::endFrame() {
    ++frame_;
    if (frame_ % sweepEveryFrames != 0) return;
    std::erase_if(entries_, [&](const auto& entry) {
        if (entry.second.kept || frame_ - entry.second.lastUsed <= unusedFramesBeforeDrop)
            return false;
        SDL_DestroyTexture(entry.second.texture);
        return true;
    });
}

}  // namespace platform
