#pragma once

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <string>

namespace platform {

// SDL2_image and SDL2_ttf are opened the first time art is rasterised, a picture read or written
// or text drawn, not with the program: with the libraries they bring (image formats, font
// shaping) their loading was a few per cent of every headless run, which draws nothing.
struct SdlImage {
    decltype(&::IMG_LoadSizedSVG_RW) LoadSizedSVG_RW = nullptr;
    decltype(&::IMG_Load) Load = nullptr;
    decltype(&::IMG_SavePNG_RW) SavePNG_RW = nullptr;
    std::string error;  // empty when every function was found
};
const SdlImage& sdlImage();

struct SdlTtf {
    decltype(&::TTF_Init) Init = nullptr;
    decltype(&::TTF_Quit) Quit = nullptr;
    decltype(&::TTF_OpenFontIndex) OpenFontIndex = nullptr;
    decltype(&::TTF_CloseFont) CloseFont = nullptr;
    decltype(&::TTF_GlyphIsProvided32) GlyphIsProvided32 = nullptr;
    decltype(&::TTF_SetFontWrappedAlign) SetFontWrappedAlign = nullptr;
    decltype(&::TTF_RenderUTF8_Blended) RenderUTF8_Blended = nullptr;
    decltype(&::TTF_RenderUTF8_Blended_Wrapped) RenderUTF8_Blended_Wrapped = nullptr;
    decltype(&::TTF_SizeUTF8) SizeUTF8 = nullptr;
    std::string error;  // empty when every function was found
};
const SdlTtf& sdlTtf();

}  // namespace platform
