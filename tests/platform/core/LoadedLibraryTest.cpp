/*
 * Checks opening a shared library from a list of names and binding its functions into typed
 * pointers. Failures are reported through error(), which stays empty while all goes well.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "core/sdl/LoadedLibrary.h"

namespace {

using platform::LoadedLibrary;

TEST(LoadedLibrary, BindsTheFunctionsOfTheFirstNameThatOpens) {
    LoadedLibrary sdl({"libSkyrotorNoSuchLibrary.so", "libSDL2-2.0.so.0"});
    decltype(&::SDL_GetVersion) getVersion = nullptr;
    sdl.bind(getVersion, "SDL_GetVersion");
    ASSERT_EQ(sdl.error(), "");
    ASSERT_NE(getVersion, nullptr);
    SDL_version version{};
    getVersion(&version);
    EXPECT_EQ(version.major, 2);
}

TEST(LoadedLibrary, NamesTheLibraryOrTheFirstFunctionMissing) {
    LoadedLibrary none({"libSkyrotorNoSuchLibrary.so"});
    // Starts out non-null, so the check below proves that bind() clears the pointer when no
    // library was opened.
    decltype(&::SDL_GetVersion) getVersion = &::SDL_GetVersion;
    none.bind(getVersion, "SDL_GetVersion");
    EXPECT_EQ(getVersion, nullptr);
    EXPECT_EQ(none.error().rfind("cannot load libSkyrotorNoSuchLibrary.so: ", 0), 0u)
        << none.error();

    LoadedLibrary sdl({"libSDL2-2.0.so.0"});
    decltype(&::SDL_GetVersion) missing = nullptr, found = nullptr;
    sdl.bind(missing, "SDL_NoSuchFunction");
    // A bind that succeeds after a failed one still fills its pointer and leaves the first error
    // standing.
    sdl.bind(found, "SDL_GetVersion");
    EXPECT_EQ(missing, nullptr);
    EXPECT_NE(found, nullptr);
    EXPECT_EQ(sdl.error().rfind("no SDL_NoSuchFunction: ", 0), 0u) << sdl.error();
}

}  // namespace
