#pragma once

#ifndef SKYROTOR_LINKED_LIBRARIES
#include <dlfcn.h>
#endif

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
#ifdef SKYROTOR_LINKED_LIBRARIES
        (void)names;
#else
        std::string firstFailure;
        for (const char* name : names) {
            if ((handle_ = dlopen(name, RTLD_NOW | RTLD_LOCAL))) return;
            const char* why = dlerror();
            if (firstFailure.empty())
                firstFailure = std::string("cannot load ") + (why ? why : name);
        }
        error_ = firstFailure;
#endif
    }

    // Points `function` at the library's `symbol`; the first one missing is kept as the error.
    template <class Function>
    void bind(Function& function, const char* symbol) {
#ifdef SKYROTOR_LINKED_LIBRARIES
        void* found = nullptr;
        const char* why = "not linked";
#else
        void* found = handle_ ? dlsym(handle_, symbol) : nullptr;
        const char* why = found ? nullptr : dlerror();
#endif
        if (!found && error_.empty())
            error_ = std::string("no ") + symbol + ": " + (why ? why : "not found");
        std::memcpy(&function, &found, sizeof found);
    }

    // Empty when the library and every function bound so far were found.
    const std::string& error() const {
        return error_;
    }

private:
#ifndef SKYROTOR_LINKED_LIBRARIES
    void* handle_ = nullptr;
#endif
    std::string error_;
};

}  // namespace platform

// Binds `function` to the library's `symbol`. Where the libraries are linked into the program
// (the WebAssembly build: a browser page cannot open a library), the symbol is taken directly.
#ifdef SKYROTOR_LINKED_LIBRARIES
#define PLATFORM_BIND(library, function, symbol) ((void)(library), (function) = &::symbol)
#else
#define PLATFORM_BIND(library, function, symbol) (library).bind(function, #symbol)
#endif
