# Sourced by scripts/web: builds the libraries the game links to WebAssembly from Debian's own
# source packages, at the versions of the -dev packages the native build uses. Emscripten's ports
# would download their sources from the internet; these come from the same archive as the rest.
#
# Everything lives in a cache outside the checkout (SKYROTOR_WEB_CACHE, default
# ${XDG_CACHE_HOME:-~/.cache}/skyrotor-web): the sources under src/, one install prefix per set of
# versions and emscripten release under prefix/KEY/, each library built once into it (a stamp
# file marks it done), and their licence files under prefix/KEY/licenses/.

web_cache="${SKYROTOR_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/skyrotor-web}"

# Source package, and the -dev package whose version the native build uses.
WEB_LIBRARIES=(
    "libsdl2 libsdl2-dev"
    "freetype libfreetype-dev"
    "libogg libogg-dev"
    "libvorbis libvorbis-dev"
    "libsdl2-image libsdl2-image-dev"
    "libsdl2-ttf libsdl2-ttf-dev"
    "libsdl2-mixer libsdl2-mixer-dev"
    "box2d libbox2d-dev"
    "sqlite3 libsqlite3-dev"
    "glibc libc6-dev"
)

# Source version of the Debian package a -dev package was built from.
source_version() {
    dpkg-query -W -f='${source:Version}' "$1"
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
}

# Unpacks the source package NAME at VERSION under src/ once; prints its directory.
web_fetch_source() {
    local name="$1" version="$2" dir="$web_cache/src"
    local upstream="${version#*:}"
    upstream="${upstream%-*}"
    local tree="$dir/$name-$upstream"
    if [ ! -f "$tree/.skyrotor-unpacked" ]; then
        mkdir -p "$dir"
        if [ ! -f "$web_cache/apt/.updated" ]; then
            web_apt_setup
            touch "$web_cache/apt/.updated"
        fi
        rm -rf "$tree"
        (cd "$dir" && web_apt source "$name=$version" >&2)
        touch "$tree/.skyrotor-unpacked"
    fi
    echo "$tree"
}

# The install prefix for this set of library versions and this emscripten (a library whose
# recipe changed is built again into it: its stamp holds the recipe's hash).
web_prefix() {
    local key entry
    key="$( (emcc --version | head -n 1
        for entry in "${WEB_LIBRARIES[@]}"; do
            set -- $entry
            echo "$1 $(source_version "$2")"
        done) | sha256sum | cut -c 1-12)"
    echo "$web_cache/prefix/$key"
}

web_cmake_library() {
    local name="$1" tree="$2"
    shift 2
    local build="$web_prefix_dir/build/$name"
    rm -rf "$build"
    emcmake cmake -S "$tree" -B "$build" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$web_prefix_dir" -DCMAKE_PREFIX_PATH="$web_prefix_dir" \
        -DCMAKE_FIND_ROOT_PATH="$web_prefix_dir" -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_POSITION_INDEPENDENT_CODE=OFF -DCMAKE_C_FLAGS="-ffp-contract=off" \
        -DCMAKE_CXX_FLAGS="-ffp-contract=off" "$@" >&2
    cmake --build "$build" -j "$web_jobs" >&2
    cmake --install "$build" >&2
    rm -rf "$build"
}

# Keeps the upstream licence files and Debian's copyright file of a library.
web_keep_licences() {
    local name="$1" tree="$2" out="$web_prefix_dir/licenses/$1" file
    mkdir -p "$out"
    for file in "$tree"/LICENSE* "$tree"/COPYING* "$tree"/LICENSE.txt "$tree"/docs/LICENSE.TXT \
        "$tree"/LICENSES \
        "$tree"/docs/FTL.TXT "$tree"/docs/GPLv2.TXT "$tree"/LICENSE.md; do
        [ -f "$file" ] && cp "$file" "$out/"
    done
    cp "$tree/debian/copyright" "$out/debian-copyright"
}

# --- recipes: each builds one library from its unpacked tree into $web_prefix_dir.
build_libsdl2() {
    web_cmake_library libsdl2 "$1" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
        -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
}
build_freetype() {
    web_cmake_library freetype "$1" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
        -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
build_libogg() {
    # CMake cannot read type sizes out of emscripten's output; these are WebAssembly's (wasm32).
    local sizes=() entry
    for entry in INT16:2 UINT16:2 U_INT16:2 INT32:4 UINT32:4 U_INT32:4 INT64:8 SHORT:2 INT:4 \
        LONG:4 LONG_LONG:8; do
        sizes+=("-DHAVE_${entry%%:*}_SIZE=TRUE" "-D${entry%%:*}_SIZE=${entry#*:}")
    done
    web_cmake_library libogg "$1" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF "${sizes[@]}"
}
build_libvorbis() {
    web_cmake_library libvorbis "$1"
}
build_libsdl2-image() {
    # Only what the game reads: SVG art (nanosvg, bundled) and PNG (stb_image, bundled); PNG
    # files are written with the bundled miniz.
    local formats=(AVIF BMP GIF JPG JXL LBM PCX PNM QOI TGA TIF WEBP XCF XPM XV) off=() format
    for format in "${formats[@]}"; do off+=("-DSDL2IMAGE_$format=OFF"); done
    web_cmake_library libsdl2-image "$1" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
        -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON \
        -DSDL2IMAGE_SVG=ON "${off[@]}"
}
build_libsdl2-ttf() {
    web_cmake_library libsdl2-ttf "$1" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
        -DSDL2TTF_SAMPLES=OFF
}
build_libsdl2-mixer() {
    # Ogg Vorbis only, with the bundled stb_vorbis decoder.
    web_cmake_library libsdl2-mixer "$1" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
        -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
        -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVPACK=OFF \
        -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
}
build_box2d() {
    web_cmake_library box2d "$1" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
        -DBOX2D_BUILD_DOCS=OFF
}
build_sqlite3() {
    # The amalgamation is generated on the build machine (it needs tclsh), then compiled by emcc
    # with the options of Debian's build that matter here.
    local tree="$1" build="$web_prefix_dir/build/sqlite3"
    rm -rf "$build" && mkdir -p "$build"
    (cd "$build" && "$tree/configure" >&2 && make sqlite3.c >&2)
    emcc -O2 -c "$build/sqlite3.c" -o "$build/sqlite3.o" -DSQLITE_OMIT_LOAD_EXTENSION \
        -DSQLITE_THREADSAFE=0 -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_SECURE_DELETE
    emar rcs "$web_prefix_dir/lib/libsqlite3.a" "$build/sqlite3.o"
    mkdir -p "$web_prefix_dir/include" "$web_prefix_dir/lib/pkgconfig"
    cp "$build/sqlite3.h" "$tree/src/sqlite3ext.h" "$web_prefix_dir/include/" 2>/dev/null ||
        cp "$build/sqlite3.h" "$web_prefix_dir/include/"
    rm -rf "$build"
}

build_glibc() {
    # Only glibc's sinf, cosf and sincosf, linked ahead of the browser's C library (musl), whose
    # own round differently for some arguments: Box2D turns every angle into a rotation with
    # them, and the committed flights' state hashes are glibc's. Compiled without fused
    # multiply-adds, these give the same bits as glibc's own on the machine the flights were
    # recorded on (the flights' hashes say so).
    local tree="$1" build="$web_prefix_dir/build/glibc" shim="$root/web/glibc-math" file
    local flt="$tree/sysdeps/ieee754/flt-32"
    rm -rf "$build" && mkdir -p "$build"
    for file in "$flt/s_sinf.c" "$flt/s_cosf.c" "$flt/s_sincosf.c" "$flt/s_sincosf_data.c" \
        "$shim/math_invalidf.c"; do
        emcc -O2 -ffp-contract=off -fno-builtin -include "$shim/math_private.h" -I"$shim" \
            -I"$flt" -c "$file" -o "$build/$(basename "$file" .c).o"
    done
    emar rcs "$web_prefix_dir/lib/libglibc_sincosf.a" "$build"/*.o
    rm -rf "$build"
}

# Builds every library not yet built into this prefix, in dependency order.
web_build_libraries() {
    web_prefix_dir="$(web_prefix)"
    mkdir -p "$web_prefix_dir/lib" "$web_prefix_dir/licenses"
    local entry name dev version tree recipe
    for entry in "${WEB_LIBRARIES[@]}"; do
        set -- $entry
        name="$1" dev="$2"
        version="$(source_version "$dev")"
        recipe="$(declare -f "build_$name" | sha256sum | cut -c 1-12)"
        [ "$(cat "$web_prefix_dir/.built-$name" 2>/dev/null)" = "$recipe" ] && continue
        tree="$(web_fetch_source "$name" "$version")"
        echo "skyrotor web: building $name $version for WebAssembly" >&2
        local start=$SECONDS
        "build_$name" "$tree"
        web_keep_licences "$name" "$tree"
        echo "$name $version" >"$web_prefix_dir/licenses/$name/VERSION"
        echo "skyrotor web: $name built in $((SECONDS - start)) s" >&2
        echo "$recipe" >"$web_prefix_dir/.built-$name"
    done
    # Header-only, and the font packed with the assets: taken from their Debian packages as
    # they are.
    rm -rf "$web_prefix_dir/include/nlohmann"
    cp -a /usr/include/nlohmann "$web_prefix_dir/include/nlohmann"  # their times: no rebuild
    for name in nlohmann-json3-dev fonts-wqy-microhei; do
        mkdir -p "$web_prefix_dir/licenses/$name"
        cp "/usr/share/doc/$name/copyright" "$web_prefix_dir/licenses/$name/debian-copyright"
    done
}
