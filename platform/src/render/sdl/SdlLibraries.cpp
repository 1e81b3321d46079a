/*
 * Opens SDL2_image and SDL2_ttf on the first call of their accessor and hands out tables of
 * function pointers. Each table is built once in a function-local static, so a failed load is
 * remembered and not retried. Callers must check that `error` is empty before using a pointer, as
 * the art cache does.
 */
#include "render/sdl/SdlLibraries.h"

#include "core/sdl/LoadedLibrary.h"

namespace platform {

const SdlImage& sdlImage() {
    static const SdlImage loaded = [] {
        SdlImage f;
        LoadedLibrary library(
            {"libSDL2_image-2.0.so.0", "libSDL2_image-2.0.0.dylib", "SDL2_image.dll"});
        PLATFORM_BIND(library, f.LoadSizedSVG_RW, IMG_LoadSizedSVG_RW);
        PLATFORM_BIND(library, f.Load, IMG_Load);
        PLATFORM_BIND(library, f.SavePNG_RW, IMG_SavePNG_RW);
        // Taken after the last bind, so that the message can also report a function that wasn't
        // found.
        f.error = library.error();
        return f;
    }();
    return loaded;
}

const SdlTtf& sdlTtf() {
    static const SdlTtf loaded = [] {
        SdlTtf f;
        LoadedLibrary library({"libSDL2_ttf-2.0.so.0", "libSDL2_ttf-2.0.0.dylib", "SDL2_ttf.dll"});
        PLATFORM_BIND(library, f.Init, TTF_Init);
        PLATFORM_BIND(library, f.Quit, TTF_Quit);
        PLATFORM_BIND(library, f.OpenFontIndex, TTF_OpenFontIndex);
        PLATFORM_BIND(library, f.CloseFont, TTF_CloseFont);
        PLATFORM_BIND(library, f.GlyphIsProvided32, TTF_GlyphIsProvided32);
        PLATFORM_BIND(library, f.SetFontWrappedAlign, TTF_SetFontWrappedAlign);
        PLATFORM_BIND(library, f.RenderUTF8_Blended, TTF_RenderUTF8_Blended);
        PLATFORM_BIND(library, f.RenderUTF8_Blended_Wrapped, TTF_RenderUTF8_Blended_Wrapped);
        PLATFORM_BIND(library, f.SizeUTF8, TTF_SizeUTF8);
        f.error = library.error();
        return f;
    }();
    return loaded;
}

}  // namespace platform
