/*
 * Declares the table of SDL functions that sdl() fills, and turns plain calls to them into calls
 * through it. One list, PLATFORM_SDL_FUNCTIONS, yields both the members here and their lookup in
 * Sdl.cpp, so the two cannot drift apart. The redirecting macros at the end are written out by
 * hand, since a macro cannot define another. A new function needs an entry in both places: without
 * the list entry its macro names a missing member and does not compile; without the macro the call
 * goes to SDL's own symbol and needs the library at link time.
 */
#pragma once

#include <SDL.h>

// SDL2 itself is opened the first time a window, a picture, a sound or a controller needs it,
// not with the program: with the audio, display and codec libraries it pulls in (some fifty),
// loading it was a fifth to a third of every headless run, which draws and plays nothing.
// Every SDL function the backends call is reached through this table; each call below is
// redirected to it by name, so the backends' code reads as plain SDL.
#define PLATFORM_SDL_FUNCTIONS(X)            \
    X(SDL_AllocRW)                           \
    X(SDL_ConvertSurfaceFormat)              \
    X(SDL_CreateRGBSurfaceWithFormat)        \
    X(SDL_CreateRGBSurfaceWithFormatFrom)    \
    X(SDL_CreateRenderer)                    \
    X(SDL_CreateSoftwareRenderer)            \
    X(SDL_CreateTexture)                     \
    X(SDL_CreateTextureFromSurface)          \
    X(SDL_CreateWindow)                      \
    X(SDL_DestroyRenderer)                   \
    X(SDL_DestroyTexture)                    \
    X(SDL_DestroyWindow)                     \
    X(SDL_FreeRW)                            \
    X(SDL_FreeSurface)                       \
    X(SDL_GameControllerClose)               \
    X(SDL_GameControllerGetAxisFromString)   \
    X(SDL_GameControllerGetButtonFromString) \
    X(SDL_GameControllerGetJoystick)         \
    X(SDL_GameControllerGetStringForButton)  \
    X(SDL_GameControllerOpen)                \
    X(SDL_GetCurrentVideoDriver)             \
    X(SDL_GetDisplayOrientation)             \
    X(SDL_GetError)                          \
    X(SDL_GetNumVideoDisplays)               \
    X(SDL_GetPrefPath)                       \
    X(SDL_GetRenderer)                       \
    X(SDL_GetRendererInfo)                   \
    X(SDL_GetRendererOutputSize)             \
    X(SDL_GetScancodeFromName)               \
    X(SDL_GetScancodeName)                   \
    X(SDL_GetWindowSize)                     \
    X(SDL_InitSubSystem)                     \
    X(SDL_IntersectRect)                     \
    X(SDL_IsGameController)                  \
    X(SDL_JoystickGetDeviceInstanceID)       \
    X(SDL_JoystickInstanceID)                \
    X(SDL_NumSensors)                        \
    X(SDL_PollEvent)                         \
    X(SDL_QuitSubSystem)                     \
    X(SDL_RWFromConstMem)                    \
    X(SDL_RWFromFile)                        \
    X(SDL_RWclose)                           \
    X(SDL_RenderClear)                       \
    X(SDL_RenderCopy)                        \
    X(SDL_RenderCopyEx)                      \
    X(SDL_RenderFillRect)                    \
    X(SDL_RenderFlush)                       \
    X(SDL_RenderGeometry)                    \
    X(SDL_RenderPresent)                     \
    X(SDL_RenderReadPixels)                  \
    X(SDL_RenderSetClipRect)                 \
    X(SDL_SensorClose)                       \
    X(SDL_SensorGetDeviceType)               \
    X(SDL_SensorGetInstanceID)               \
    X(SDL_SensorGetName)                     \
    X(SDL_SensorOpen)                        \
    X(SDL_SetHint)                           \
    X(SDL_SetRenderDrawBlendMode)            \
    X(SDL_SetRenderDrawColor)                \
    X(SDL_SetRenderTarget)                   \
    X(SDL_SetTextureAlphaMod)                \
    X(SDL_SetTextureBlendMode)               \
    X(SDL_SetTextureColorMod)                \
    X(SDL_UpdateTexture)                     \
    X(SDL_free)

namespace platform {

// One pointer for each listed function, under the function's own name. Nothing in it needs
// destroying, so calls made while the program shuts down still find the pointers.
struct SdlFunctions {
// The type is copied from SDL's declaration, calling convention included, so a call is checked
// like a direct one. decltype does not evaluate its operand, so this creates no link-time need for
// the symbol. The leading :: picks the global function rather than the member being declared.
#define PLATFORM_SDL_MEMBER(name) decltype(&::name) name = nullptr;
    // The first entry becomes decltype(&::SDL_AllocRW) SDL_AllocRW = nullptr. The names survive as
    // they are because a macro with parameters expands only before an opening parenthesis.
    PLATFORM_SDL_FUNCTIONS(PLATFORM_SDL_MEMBER)
#undef PLATFORM_SDL_MEMBER
};

// Opens SDL2 on the first call. A program that cannot open it (not installed) says so and exits:
// nothing that needs SDL can go on without it.
const SdlFunctions& sdl();

}  // namespace platform

// These must follow the include of SDL.h, whose declarations look like calls and would be
// rewritten too. The preprocessor does not expand a macro again inside its own result, so the
// second name reaches the member. The full ::platform path works from any namespace, but a call
// already written with a leading :: would not compile.
#define SDL_AllocRW(...) ::platform::sdl().SDL_AllocRW(__VA_ARGS__)
#define SDL_ConvertSurfaceFormat(...) ::platform::sdl().SDL_ConvertSurfaceFormat(__VA_ARGS__)
// Taking variable arguments lets a call contain commas inside braces, which the preprocessor would
// otherwise count as extra arguments; they are joined again unchanged.
#define SDL_CreateRGBSurfaceWithFormat(...) \
    ::platform::sdl().SDL_CreateRGBSurfaceWithFormat(__VA_ARGS__)
// The pixels stay the caller's: SDL neither copies nor frees them, so they must outlive the
// surface.
#define SDL_CreateRGBSurfaceWithFormatFrom(...) \
    ::platform::sdl().SDL_CreateRGBSurfaceWithFormatFrom(__VA_ARGS__)
#define SDL_CreateRenderer(...) ::platform::sdl().SDL_CreateRenderer(__VA_ARGS__)
#define SDL_CreateSoftwareRenderer(...) ::platform::sdl().SDL_CreateSoftwareRenderer(__VA_ARGS__)
#define SDL_CreateTexture(...) ::platform::sdl().SDL_CreateTexture(__VA_ARGS__)
#define SDL_CreateTextureFromSurface(...) \
    ::platform::sdl().SDL_CreateTextureFromSurface(__VA_ARGS__)
#define SDL_CreateWindow(...) ::platform::sdl().SDL_CreateWindow(__VA_ARGS__)
// Destroys the renderer's textures as well, so textures with owners of their own must be destroyed
// first.
#define SDL_DestroyRenderer(...) ::platform::sdl().SDL_DestroyRenderer(__VA_ARGS__)
// Only a call is redirected. The bare name, passed for instance as a deleter, still means SDL's
// own symbol and would have to be linked; wrap it in a lambda instead.
#define SDL_DestroyTexture(...) ::platform::sdl().SDL_DestroyTexture(__VA_ARGS__)
#define SDL_DestroyWindow(...) ::platform::sdl().SDL_DestroyWindow(__VA_ARGS__)
#define SDL_FreeRW(...) ::platform::sdl().SDL_FreeRW(__VA_ARGS__)
#define SDL_FreeSurface(...) ::platform::sdl().SDL_FreeSurface(__VA_ARGS__)
#define SDL_GameControllerClose(...) ::platform::sdl().SDL_GameControllerClose(__VA_ARGS__)
#define SDL_GameControllerGetAxisFromString(...) \
    ::platform::sdl().SDL_GameControllerGetAxisFromString(__VA_ARGS__)
#define SDL_GameControllerGetButtonFromString(...) \
    ::platform::sdl().SDL_GameControllerGetButtonFromString(__VA_ARGS__)
#define SDL_GameControllerGetJoystick(...) \
    ::platform::sdl().SDL_GameControllerGetJoystick(__VA_ARGS__)
#define SDL_GameControllerGetStringForButton(...) \
    ::platform::sdl().SDL_GameControllerGetStringForButton(__VA_ARGS__)
#define SDL_GameControllerOpen(...) ::platform::sdl().SDL_GameControllerOpen(__VA_ARGS__)
#define SDL_GetCurrentVideoDriver(...) ::platform::sdl().SDL_GetCurrentVideoDriver(__VA_ARGS__)
#define SDL_GetDisplayOrientation(...) ::platform::sdl().SDL_GetDisplayOrientation(__VA_ARGS__)
// The text belongs to SDL and a later call may replace it, so copy it before cleaning up, as
// MixerOutput::open() does.
#define SDL_GetError(...) ::platform::sdl().SDL_GetError(__VA_ARGS__)
#define SDL_GetNumVideoDisplays(...) ::platform::sdl().SDL_GetNumVideoDisplays(__VA_ARGS__)
// The returned string is allocated by SDL and must be released with SDL_free.
#define SDL_GetPrefPath(...) ::platform::sdl().SDL_GetPrefPath(__VA_ARGS__)
#define SDL_GetRenderer(...) ::platform::sdl().SDL_GetRenderer(__VA_ARGS__)
#define SDL_GetRendererInfo(...) ::platform::sdl().SDL_GetRendererInfo(__VA_ARGS__)
// Counts pixels, whereas SDL_GetWindowSize may count larger screen units; on a high-density
// display the two can differ.
#define SDL_GetRendererOutputSize(...) ::platform::sdl().SDL_GetRendererOutputSize(__VA_ARGS__)
#define SDL_GetScancodeFromName(...) ::platform::sdl().SDL_GetScancodeFromName(__VA_ARGS__)
#define SDL_GetScancodeName(...) ::platform::sdl().SDL_GetScancodeName(__VA_ARGS__)
#define SDL_GetWindowSize(...) ::platform::sdl().SDL_GetWindowSize(__VA_ARGS__)
// Counted for each subsystem, so every success needs its own SDL_QuitSubSystem. With MixerOutput's
// hold and its open device the audio count is 2, and closing the device leaves it at 1, still
// running.
#define SDL_InitSubSystem(...) ::platform::sdl().SDL_InitSubSystem(__VA_ARGS__)
#define SDL_IntersectRect(...) ::platform::sdl().SDL_IntersectRect(__VA_ARGS__)
#define SDL_IsGameController(...) ::platform::sdl().SDL_IsGameController(__VA_ARGS__)
// Takes a device index, which can shift as controllers come and go; the instance id it returns
// stays the same while the device is connected.
#define SDL_JoystickGetDeviceInstanceID(...) \
    ::platform::sdl().SDL_JoystickGetDeviceInstanceID(__VA_ARGS__)
#define SDL_JoystickInstanceID(...) ::platform::sdl().SDL_JoystickInstanceID(__VA_ARGS__)
#define SDL_NumSensors(...) ::platform::sdl().SDL_NumSensors(__VA_ARGS__)
#define SDL_PollEvent(...) ::platform::sdl().SDL_PollEvent(__VA_ARGS__)
#define SDL_QuitSubSystem(...) ::platform::sdl().SDL_QuitSubSystem(__VA_ARGS__)
// Reads the caller's bytes in place, so they must outlive the stream.
#define SDL_RWFromConstMem(...) ::platform::sdl().SDL_RWFromConstMem(__VA_ARGS__)
#define SDL_RWFromFile(...) ::platform::sdl().SDL_RWFromFile(__VA_ARGS__)
#define SDL_RWclose(...) ::platform::sdl().SDL_RWclose(__VA_ARGS__)
#define SDL_RenderClear(...) ::platform::sdl().SDL_RenderClear(__VA_ARGS__)
#define SDL_RenderCopy(...) ::platform::sdl().SDL_RenderCopy(__VA_ARGS__)
#define SDL_RenderCopyEx(...) ::platform::sdl().SDL_RenderCopyEx(__VA_ARGS__)
#define SDL_RenderFillRect(...) ::platform::sdl().SDL_RenderFillRect(__VA_ARGS__)
#define SDL_RenderFlush(...) ::platform::sdl().SDL_RenderFlush(__VA_ARGS__)
#define SDL_RenderGeometry(...) ::platform::sdl().SDL_RenderGeometry(__VA_ARGS__)
#define SDL_RenderPresent(...) ::platform::sdl().SDL_RenderPresent(__VA_ARGS__)
#define SDL_RenderReadPixels(...) ::platform::sdl().SDL_RenderReadPixels(__VA_ARGS__)
#define SDL_RenderSetClipRect(...) ::platform::sdl().SDL_RenderSetClipRect(__VA_ARGS__)
#define SDL_SensorClose(...) ::platform::sdl().SDL_SensorClose(__VA_ARGS__)
#define SDL_SensorGetDeviceType(...) ::platform::sdl().SDL_SensorGetDeviceType(__VA_ARGS__)
#define SDL_SensorGetInstanceID(...) ::platform::sdl().SDL_SensorGetInstanceID(__VA_ARGS__)
#define SDL_SensorGetName(...) ::platform::sdl().SDL_SensorGetName(__VA_ARGS__)
#define SDL_SensorOpen(...) ::platform::sdl().SDL_SensorOpen(__VA_ARGS__)
#define SDL_SetHint(...) ::platform::sdl().SDL_SetHint(__VA_ARGS__)
#define SDL_SetRenderDrawBlendMode(...) ::platform::sdl().SDL_SetRenderDrawBlendMode(__VA_ARGS__)
#define SDL_SetRenderDrawColor(...) ::platform::sdl().SDL_SetRenderDrawColor(__VA_ARGS__)
#define SDL_SetRenderTarget(...) ::platform::sdl().SDL_SetRenderTarget(__VA_ARGS__)
// Alpha, blend mode and colour set here and below belong to the texture, not to one copy, and last
// until set again.
#define SDL_SetTextureAlphaMod(...) ::platform::sdl().SDL_SetTextureAlphaMod(__VA_ARGS__)
#define SDL_SetTextureBlendMode(...) ::platform::sdl().SDL_SetTextureBlendMode(__VA_ARGS__)
#define SDL_SetTextureColorMod(...) ::platform::sdl().SDL_SetTextureColorMod(__VA_ARGS__)
#define SDL_UpdateTexture(...) ::platform::sdl().SDL_UpdateTexture(__VA_ARGS__)
#define SDL_free(...) ::platform::sdl().SDL_free(__VA_ARGS__)
