# Sourced by scripts/web: builds the libraries the game links to WebAssembly from Debian's own
# source packages, at the versions of the -dev packages the native build uses. Emscripten's ports
# would download their sources from the internet; these come from the same archive as the rest.
#
# Each library is built from the files the game's use of it needs, with its features chosen here
# (no configure step: emscripten's checks cost a second each, and SDL2's CMake ran hundreds), all
# libraries' files in one parallel make, and each library at most once per version and recipe.
#
# Everything lives in a cache outside the checkout (SKYROTOR_WEB_CACHE, default
# ${XDG_CACHE_HOME:-~/.cache}/skyrotor-web): the sources under src/, one install prefix per set of
# versions and emscripten release under prefix/KEY/ (a stamp per library holds the hash of its
# recipe and flags; a changed recipe builds that library again), their licence files under
# prefix/KEY/licenses/, and the game's own compiled files under ccache/ (scripts/web).

web_cache="${SKYROTOR_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/skyrotor-web}"

# Source package, and the -dev package whose version the native build uses.
WEB_LIBRARIES=(
    "libsdl2 libsdl2-dev"
    "freetype libfreetype-dev"
    "libsdl2-image libsdl2-image-dev"
    "libsdl2-ttf libsdl2-ttf-dev"
    "libsdl2-mixer libsdl2-mixer-dev"
    "box2d libbox2d-dev"
    "sqlite3 libsqlite3-dev"
    "glibc libc6-dev"
)
# Every library is compiled as the game is (scripts/web-cc: emcc's clang with emcc's flags).
WEB_CFLAGS=(-O3 -DNDEBUG -ffp-contract=off -w)

# Source version of the Debian package a -dev package was built from.
source_version() {
    dpkg-query -W -f='${source:Version}' "$1"
}

upstream_version() {
    local version="${1#*:}"
    echo "${version%-*}"
}

# apt-get with its own source list of deb-src entries (the system's deb entries, as deb-src) and
# its own lists, so the system's configuration is left as it is.
web_apt() {
    local apt="$web_cache/apt"
    apt-get -o APT::Sandbox::User=root -o Dir::Etc::SourceList=/dev/null \
        -o Dir::Etc::SourceParts="$apt/parts" -o Dir::State::Lists="$apt/lists" \
        -o Dir::Cache="$apt" "$@"
}

web_apt_setup() {
    local apt="$web_cache/apt" file
    [ -f "$apt/.updated" ] && return 0
    mkdir -p "$apt/parts" "$apt/lists/partial" "$apt/archives/partial"
    rm -f "$apt/parts/"*
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        sed 's/^Types:.*\bdeb\b.*$/Types: deb-src/' "$file" >"$apt/parts/$(basename "$file")"
    done
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$apt/parts/sources.list"
    fi
    web_apt update >&2
    touch "$apt/.updated"
}

# Where the unpacked source of NAME at VERSION lives under src/.
web_source_tree() {
    local name="$1" version="$2"
    if [ "$name" = glibc ]; then
        echo "$web_cache/src/glibc-$(upstream_version "$version")-math"
    else
        echo "$web_cache/src/$name-$(upstream_version "$version")"
    fi
}

# Downloads the source packages given as NAME=VERSION in one go and unpacks them side by side.
web_fetch_sources() {
    [ $# -eq 0 ] && return 0
    local dir="$web_cache/src" spec name version pids=() pid
    mkdir -p "$dir"
    web_apt_setup
    echo "skyrotor web: fetching the sources of ${*%%=*}" >&2
    (cd "$dir" && web_apt source --download-only "$@" >&2)
    for spec in "$@"; do
        name="${spec%%=*}" version="${spec#*=}"
        if [ "$name" = glibc ]; then
            web_unpack_sincosf "$version" &
        else
            web_unpack "$name" "$version" &
        fi
        pids+=($!)
    done
    for pid in "${pids[@]}"; do wait "$pid"; done
}

web_unpack() {
    local name="$1" version="$2" tree
    tree="$(web_source_tree "$name" "$version")"
    rm -rf "$tree"
    (cd "$web_cache/src" &&
        dpkg-source --no-check -x "${name}_${version#*:}.dsc" "$(basename "$tree")" >/dev/null)
    touch "$tree/.skyrotor-unpacked"
}

# glibc's tree is 20 MB of xz and a quarter of an hour of patching for the nine files used:
# only those (and the licences) come out of the upstream tarball, and Debian's patches are
# applied to them where they touch them.
WEB_SINCOSF_FILES=(s_sinf.c s_cosf.c s_sincosf.c s_sincosf_data.c s_sincosf.h sincosf_poly.h
    math_config.h e_atan2f.c s_atanf.c)
web_unpack_sincosf() {
    local version="$1" tree upstream file paths=()
    tree="$(web_source_tree glibc "$version")"
    upstream="$(upstream_version "$version")"
    rm -rf "$tree" && mkdir -p "$tree"
    for file in "${WEB_SINCOSF_FILES[@]}"; do
        paths+=("glibc-$upstream/sysdeps/ieee754/flt-32/$file")
    done
    tar -xJf "$web_cache/src/glibc_$upstream.orig.tar.xz" -C "$tree" --strip-components=1 \
        "${paths[@]}" "glibc-$upstream/COPYING" "glibc-$upstream/COPYING.LIB" \
        "glibc-$upstream/LICENSES"
    tar -xJf "$web_cache/src/glibc_${version#*:}.debian.tar.xz" -C "$tree"
    python3 "$root/scripts/web-patch-subset.py" "$tree" "${paths[@]#glibc-$upstream/}" >&2
    touch "$tree/.skyrotor-unpacked"
}

# The install prefix for this set of library versions and this emscripten.
web_prefix() {
    local key entry
    key="$( (emcc --version | head -n 1
        for entry in "${WEB_LIBRARIES[@]}"; do
            set -- $entry
            echo "$1 $(source_version "$2")"
        done) | sha256sum | cut -c 1-12)"
    echo "$web_cache/prefix/$key"
}

# Keeps the upstream licence files and Debian's copyright file of a library.
web_keep_licences() {
    local name="$1" tree="$2" version="$3" out="$web_prefix_dir/licenses/$1" file
    rm -rf "$out" && mkdir -p "$out"
    for file in "$tree"/LICENSE* "$tree"/COPYING* "$tree"/docs/LICENSE.TXT "$tree"/docs/FTL.TXT \
        "$tree"/docs/GPLv2.TXT; do
        [ -f "$file" ] && cp "$file" "$out/"
    done
    cp "$tree/debian/copyright" "$out/debian-copyright"
    echo "$name $version" >"$out/VERSION"
}

# --- recipes. Each writes the make rules of one library into the build's Makefile: its objects
# (web_units) and its archive in $web_prefix_dir/lib, and installs its headers.

# web_units LIBRARY TREE "FLAGS" SOURCE...: compile each SOURCE (relative to TREE) with FLAGS
# into LIBRARY's archive.
web_units() {
    local lib="$1" tree="$2" flags="$3" source object objects=()
    shift 3
    for source in "$@"; do
        object="$web_build_dir/$lib/${source//\//_}.o"
        objects+=("$object")
        printf '%s: %s\n\t@$(CC_%s) %s -c $< -o $@\n' "$object" "$tree/$source" \
            "$([ "${source##*.}" = cpp ] && echo CXX || echo C)" "$flags"
    done >>"$web_makefile"
    printf '%s +=%s\n' "OBJECTS_$lib" "$(printf ' %s' "${objects[@]}")" >>"$web_makefile"
}

# The C files directly in each of TREE/src/DIR.
web_files_in() {
    local tree="$1" dir file
    shift
    for dir in "$@"; do
        for file in "$tree/$dir"/*.c; do echo "${file#"$tree"/}"; done
    done
}

recipe_libsdl2() {
    # SDL's own configuration for emscripten (include/SDL_config_emscripten.h), no threads: the
    # browser's video, events, audio, timer, file system and GL ES 2 renderer, and the software
    # renderer of the headless runs. Only the drivers that configuration names are compiled.
    local tree="$1"
    local dirs=(src src/atomic src/audio src/audio/emscripten src/audio/disk src/audio/dummy
        src/cpuinfo src/dynapi src/events src/file src/filesystem/emscripten src/haptic
        src/haptic/dummy src/joystick src/joystick/emscripten src/libm src/loadso/dlopen
        src/locale src/locale/emscripten src/misc src/misc/emscripten src/power
        src/power/emscripten src/render src/render/opengles2 src/render/software src/sensor
        src/sensor/dummy src/stdlib src/thread src/thread/generic src/timer src/timer/unix
        src/video src/video/emscripten src/video/yuv2rgb)
    mapfile -t files < <(web_files_in "$tree" "${dirs[@]}")
    web_units SDL2 "$tree" "-I$tree/include -I$tree/src" "${files[@]}"
    mkdir -p "$web_prefix_dir/include/SDL2"
    cp "$tree"/include/*.h "$web_prefix_dir/include/SDL2/"
}

recipe_freetype() {
    # What SDL2_ttf asks of FreeType for the game's TrueType font: the TrueType driver and its
    # tables, the smooth and monochrome rasterisers, the auto-hinter, strokes and emboldening; no
    # other font formats, no compressed fonts.
    local tree="$1" config="$web_prefix_dir/include/freetype-config/freetype/config"
    mkdir -p "$config"
    printf 'FT_USE_MODULE( %s )\n' "FT_Module_Class, autofit_module_class" \
        "FT_Driver_ClassRec, tt_driver_class" "FT_Module_Class, sfnt_module_class" \
        "FT_Renderer_Class, ft_smooth_renderer_class" \
        "FT_Renderer_Class, ft_raster1_renderer_class" >"$config/ftmodule.h"
    sed -e 's|^#define FT_CONFIG_OPTION_USE_ZLIB|/* & */|' \
        -e 's|^#define FT_CONFIG_OPTION_USE_LZW|/* & */|' \
        -e 's|^#define FT_CONFIG_OPTION_SVG|/* & */|' \
        "$tree/include/freetype/config/ftoption.h" >"$config/ftoption.h"
    web_units freetype "$tree" "-I$web_prefix_dir/include/freetype-config \
-I$tree/include -DFT2_BUILD_LIBRARY" \
        src/base/ftsystem.c src/base/ftinit.c src/base/ftdebug.c src/base/ftbase.c \
        src/base/ftbitmap.c src/base/ftglyph.c src/base/ftstroke.c src/base/ftsynth.c \
        src/base/ftbbox.c src/autofit/autofit.c src/truetype/truetype.c src/sfnt/sfnt.c \
        src/smooth/smooth.c src/raster/raster.c
    rm -rf "$web_prefix_dir/include/freetype2"
    cp -r "$tree/include" "$web_prefix_dir/include/freetype2"
}

web_sdl_version_flags() {
    local major minor micro
    IFS=. read -r major minor micro <<<"$(upstream_version "$1" | sed 's/+.*//')"
    echo "-DSDL_BUILD_MAJOR_VERSION=$major -DSDL_BUILD_MINOR_VERSION=$minor" \
        "-DSDL_BUILD_MICRO_VERSION=$micro"
}

recipe_libsdl2-image() {
    # Only what the game reads: SVG art (the bundled nanosvg) and PNG (the bundled stb_image);
    # PNG files are written with the bundled miniz. The other formats' files answer "not mine".
    local tree="$1" version="$2"
    web_units SDL2_image "$tree" "-I$web_prefix_dir/include/SDL2 -DLOAD_PNG \
-DSDL_IMAGE_SAVE_PNG=1 -DLOAD_SVG -DUSE_STBIMAGE $(web_sdl_version_flags "$version")" \
        $(cd "$tree" && ls IMG*.c)
    cp "$tree/SDL_image.h" "$web_prefix_dir/include/SDL2/"
}

recipe_libsdl2-ttf() {
    local tree="$1" version="$2"
    web_units SDL2_ttf "$tree" "-I$web_prefix_dir/include/SDL2 \
-I$web_prefix_dir/include/freetype-config -I$web_prefix_dir/include/freetype2 -DTTF_USE_HARFBUZZ=0 \
$(web_sdl_version_flags "$version")" SDL_ttf.c
    cp "$tree/SDL_ttf.h" "$web_prefix_dir/include/SDL2/"
}

recipe_libsdl2-mixer() {
    # Ogg Vorbis only, with the bundled stb_vorbis decoder; the other codecs' files are empty
    # without their MUSIC_ switch.
    local tree="$1" version="$2"
    web_units SDL2_mixer "$tree" "-I$web_prefix_dir/include/SDL2 -I$tree/include -I$tree/src \
-I$tree/src/codecs -DMUSIC_OGG -DOGG_USE_STB $(web_sdl_version_flags "$version")" \
        $(cd "$tree" && ls src/*.c src/codecs/*.c)
    cp "$tree/include/SDL_mixer.h" "$web_prefix_dir/include/SDL2/"
}

recipe_box2d() {
    local tree="$1"
    web_units box2d "$tree" "-I$tree/include -I$tree/src" \
        $(cd "$tree" && ls src/*/*.cpp)
    rm -rf "$web_prefix_dir/include/box2d"
    cp -r "$tree/include/box2d" "$web_prefix_dir/include/box2d"
}

recipe_sqlite3() {
    # The amalgamation is generated from the source tree by its own makefile (native tools and
    # tclsh, no configure), then compiled with the options of Debian's build that matter here.
    local tree="$1" build="$web_build_dir/sqlite3-amalgamation"
    mkdir -p "$build"
    printf '%s/sqlite3.c:\n\t@cd %s && $(MAKE) -s -f %s/main.mk TOP=%s BCC="gcc -O0" TCC=gcc \\\n' \
        "$build" "$build" "$tree" "$tree" >>"$web_makefile"
    printf '\t\tTCLSH_CMD=tclsh NAWK=awk THREADLIB= sqlite3.c >sqlite3.log\n' >>"$web_makefile"
    web_units sqlite3 "$build" "-O2 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 \
-DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_SECURE_DELETE" sqlite3.c
    web_after_build+=("cp $build/sqlite3.h $web_prefix_dir/include/")
}

recipe_glibc() {
    # Only glibc's sinf, cosf, sincosf, atan2f and atanf, linked ahead of the browser's C library
    # (musl), whose own round differently for some arguments: Box2D turns every angle into a
    # rotation with the first three, the character is eased upright through atan2f, and the
    # committed flights' state hashes are glibc's. Compiled without fused
    # multiply-adds, these give the same bits as glibc's own on the machine the flights were
    # recorded on (the flights' hashes say so).
    local tree="$1" shim="$root/web/glibc-math" flt="sysdeps/ieee754/flt-32"
    web_units glibc_sincosf "$tree" "-O2 -fno-builtin -include $shim/math_private.h -I$shim \
-I$tree/$flt" "$flt/s_sinf.c" "$flt/s_cosf.c" "$flt/s_sincosf.c" "$flt/s_sincosf_data.c" \
        "$flt/e_atan2f.c" "$flt/s_atanf.c"
    web_units glibc_sincosf "$shim" "-O2 -fno-builtin -include $shim/math_private.h -I$shim \
-I$tree/$flt" math_invalidf.c
}

# The files a recipe reads besides its library's source: part of its hash.
web_recipe_inputs() {
    case "$1" in
        glibc) cat "$root/web/glibc-math"/* "$root/scripts/web-patch-subset.py" ;;
    esac
}

# Builds every library not yet built into this prefix; all their files in one parallel make.
# Another build using the same cache (another clone) waits for this one.
web_build_libraries() {
    mkdir -p "$web_cache"
    exec {web_lock}>"$web_cache/.lock"
    if ! flock -n "$web_lock"; then
        echo "skyrotor web: waiting for another build that uses $web_cache" >&2
        flock "$web_lock"
    fi
    web_build_libraries_locked
    flock -u "$web_lock"
    exec {web_lock}>&-
}

web_build_libraries_locked() {
    web_prefix_dir="$(web_prefix)"
    web_build_dir="$web_prefix_dir/build"
    web_makefile="$web_build_dir/Makefile"
    web_after_build=()
    local entry name dev version tree stale=() fetch=() archive lib start=$SECONDS
    declare -A recipe_hash
    for entry in "${WEB_LIBRARIES[@]}"; do
        set -- $entry
        name="$1" dev="$2"
        version="$(source_version "$dev")"
        recipe_hash[$name]="$( (declare -f "recipe_$name" web_units; echo "${WEB_CFLAGS[*]}"
            web_recipe_inputs "$name") | sha256sum | cut -c 1-12)"
        [ "$(cat "$web_prefix_dir/.built-$name" 2>/dev/null)" = "${recipe_hash[$name]}" ] &&
            continue
        stale+=("$name")
        tree="$(web_source_tree "$name" "$version")"
        [ -f "$tree/.skyrotor-unpacked" ] || fetch+=("$name=$version")
    done
    if [ ${#stale[@]} -gt 0 ]; then
        web_fetch_sources "${fetch[@]}"
        rm -rf "$web_build_dir"
        mkdir -p "$web_build_dir" "$web_prefix_dir/lib" "$web_prefix_dir/include/SDL2" \
            "$web_prefix_dir/licenses"
        {
            printf 'CC_C = %q' "$root/scripts/web-cc"
            printf ' %q' emcc "${WEB_CFLAGS[@]}"
            printf '\nCC_CXX = %q' "$root/scripts/web-cc"
            printf ' %q' em++ "${WEB_CFLAGS[@]}" -std=c++17
            # The archiver beside the clang emcc runs (Debian's llvm-14, which emscripten needs).
            printf '\nAR = %q\n' "$(dirname "$(readlink -f "$SKYROTOR_WEB_CLANG")")/llvm-ar"
        } >"$web_makefile"
        for name in "${stale[@]}"; do
            version="$(source_version "$(web_dev_package "$name")")"
            "recipe_$name" "$(web_source_tree "$name" "$version")" "$version"
        done
        # One archive per library, each from its own objects.
        for lib in $(sed -n 's/^OBJECTS_\([^ ]*\) +=.*/\1/p' "$web_makefile" | sort -u); do
            archive="$web_prefix_dir/lib/lib$lib.a"
            printf 'all: %s\n%s: $(OBJECTS_%s)\n\t@rm -f $@ && $(AR) rcs $@ $^\n' \
                "$archive" "$archive" "$lib" >>"$web_makefile"
        done
        echo "skyrotor web: building ${stale[*]} for WebAssembly ($web_jobs jobs)" >&2
        mkdir -p $(sed -n 's|^\(/[^:]*\)/[^/:]*\.o:.*|\1|p' "$web_makefile" | sort -u)
        make -s -f "$web_makefile" -j "$web_jobs" all >&2
        for entry in "${web_after_build[@]}"; do $entry; done
        for name in "${stale[@]}"; do
            version="$(source_version "$(web_dev_package "$name")")"
            web_keep_licences "$name" "$(web_source_tree "$name" "$version")" "$version"
            echo "${recipe_hash[$name]}" >"$web_prefix_dir/.built-$name"
        done
        rm -rf "$web_build_dir"
        echo "skyrotor web: libraries built in $((SECONDS - start)) s" >&2
    fi
    # Header-only, and the font packed with the assets: taken from their Debian packages as
    # they are.
    rm -rf "$web_prefix_dir/include/nlohmann"
    cp -a /usr/include/nlohmann "$web_prefix_dir/include/nlohmann"  # their times: no rebuild
    for name in nlohmann-json3-dev fonts-wqy-microhei; do
        mkdir -p "$web_prefix_dir/licenses/$name"
        cp "/usr/share/doc/$name/copyright" "$web_prefix_dir/licenses/$name/debian-copyright"
    done
}

# The -dev package whose version a library's source package is fetched at.
web_dev_package() {
    local entry
    for entry in "${WEB_LIBRARIES[@]}"; do
        if [ "${entry%% *}" = "$1" ]; then
            echo "${entry#* }"
            return
        fi
    done
}
