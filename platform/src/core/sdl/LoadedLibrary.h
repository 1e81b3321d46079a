#pragma once

#include <SDL_error.h>
#include <SDL_loadso.h>

#include <cstring>
#include <initializer_list>
#include <string>

namespace platform {

// A shared library opened while the program runs, the first time a backend needs it, with its
// functions looked up by name. It stays open for the program's life.
class LoadedLibrary {
public:
    // Tries each file name in turn.
    explicit LoadedLibrary(std::initializer_list<const char*> names) {
        for (const char* name : names)
            if ((handle_ = SDL_LoadObject(name))) return;
        error_ = std::string("cannot load ") + *names.begin() + ": " + SDL_GetError();
    }

    // Points `function` at the library's `symbol`; the first one missing is kept as the error.
    template <class Function>
    void bind(Function& function, const char* symbol) {
        void* found = handle_ ? SDL_LoadFunction(handle_, symbol) : nullptr;
        if (!found && error_.empty()) error_ = std::string("no ") + symbol + ": " + SDL_GetError();
        std::memcpy(&function, &found, sizeof found);
    }

    // Empty when the library and every function bound so far were found.
    const std::string& error() const { return error_; }

private:
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace platform
