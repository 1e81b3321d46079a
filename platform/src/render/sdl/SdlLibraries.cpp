#include "render/sdl/SdlLibraries.h"

#include "core/sdl/LoadedLibrary.h"

namespace platform {

const SdlImage& sdlImage() {
    static const SdlImage loaded = [] {
        SdlImage f;
        LoadedLibrary library(
            {"libSDL2_image-2.0.so.0", "libSDL2_image-2.0.0.dylib", "SDL2_image.dll"});
        library.bind(f.LoadSizedSVG_RW, "IMG_LoadSizedSVG_RW");
        library.bind(f.Load, "IMG_Load");
        library.bind(f.SavePNG_RW, "IMG_SavePNG_RW");
        f.error = library.error();
        return f;
    }();
    return loaded;
}

const SdlTtf& sdlTtf() {
    static const SdlTtf loaded = [] {
        SdlTtf f;
        LoadedLibrary library({"libSDL2_ttf-2.0.so.0", "libSDL2_ttf-2.0.0.dylib", "SDL2_ttf.dll"});
        library.bind(f.Init, "TTF_Init");
        library.bind(f.Quit, "TTF_Quit");
        library.bind(f.OpenFontIndex, "TTF_OpenFontIndex");
        library.bind(f.CloseFont, "TTF_CloseFont");
        library.bind(f.GlyphIsProvided32, "TTF_GlyphIsProvided32");
        library.bind(f.SetFontWrappedAlign, "TTF_SetFontWrappedAlign");
        library.bind(f.RenderUTF8_Blended, "TTF_RenderUTF8_Blended");
        library.bind(f.RenderUTF8_Blended_Wrapped, "TTF_RenderUTF8_Blended_Wrapped");
        library.bind(f.SizeUTF8, "TTF_SizeUTF8");
        f.error = library.error();
        return f;
    }();
    return loaded;
}

}  // namespace platform
