/*
 * Fills the table of SDL functions once, on the first call to sdl(), and ends the program with
 * status 1 if the library or a listed function is missing.
 */
#include "core/sdl/Sdl.h"

#include <cstdio>
#include <cstdlib>

#include "core/sdl/LoadedLibrary.h"

namespace platform {

const SdlFunctions& sdl() {
    static const SdlFunctions loaded = [] {
        SdlFunctions f;
        LoadedLibrary library({"libSDL2-2.0.so.0", "libSDL2-2.0.0.dylib", "SDL2.dll"});
// The same name serves as member and symbol.
#define PLATFORM_SDL_BIND(name) PLATFORM_BIND(library, f.name, name);
        PLATFORM_SDL_FUNCTIONS(PLATFORM_SDL_BIND)
#undef PLATFORM_SDL_BIND
        if (!library.error().empty()) {
            std::fprintf(stderr, "skyrotor: %s (SDL2 draws, plays sound and opens the window)\n",
                         library.error().c_str());
            std::exit(1);
        }
        return f;
    }();
    return loaded;
}

}  // namespace platform
