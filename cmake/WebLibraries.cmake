# The libraries of the WebAssembly build (emscripten), from the prefix scripts/web builds them
# into: the same targets the native build finds, with SDL2_image, SDL2_ttf and SDL2_mixer linked
# in (a page cannot open libraries while it runs) and nlohmann-json's headers copied beside them.
if(NOT SKYROTOR_WEB_PREFIX)
  message(FATAL_ERROR "the WebAssembly build needs SKYROTOR_WEB_PREFIX (scripts/web sets it)")
endif()
set(web_lib "${SKYROTOR_WEB_PREFIX}/lib")
set(web_include "${SKYROTOR_WEB_PREFIX}/include")

function(skyrotor_web_library target)
  add_library(${target} INTERFACE IMPORTED)
  set(libraries)
  foreach(name IN LISTS ARGN)
    if(NOT EXISTS "${web_lib}/lib${name}.a")
      message(FATAL_ERROR "no ${web_lib}/lib${name}.a: run scripts/web to build the libraries")
    endif()
    list(APPEND libraries "${web_lib}/lib${name}.a")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${libraries}"
                        INTERFACE_INCLUDE_DIRECTORIES "${web_include};${web_include}/SDL2")
endfunction()

# glibc's sinf, cosf and sincosf first, ahead of the C library's (scripts/web-libs.sh).
skyrotor_web_library(box2d::box2d glibc_sincosf box2d)
skyrotor_web_library(nlohmann_json::nlohmann_json)
# Link order: each before what it needs.
skyrotor_web_library(SDL2::SDL2 SDL2_image SDL2_ttf freetype SDL2_mixer SDL2)
skyrotor_web_library(SQLite::SQLite3 sqlite3)
set(SDL2IMG_INCLUDE_DIRS "${web_include}/SDL2")
set(SDL2TTF_INCLUDE_DIRS "${web_include}/SDL2")
set(SDL2MIXER_INCLUDE_DIRS "${web_include}/SDL2")
add_compile_definitions(SKYROTOR_LINKED_LIBRARIES)
# Emscripten 3.1.6's libc++ has coroutines only under std::experimental (web/compat/coroutine).
include_directories(BEFORE SYSTEM "${PROJECT_SOURCE_DIR}/web/compat")
add_compile_options(-Wno-deprecated-experimental-coroutine)
# The game catches what its readers throw (a damaged save record, a scene file with a bad field);
# emscripten leaves exceptions uncaught unless asked, and a caught one would stop the page.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
