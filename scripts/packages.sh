# Sourced by play and test: the Debian packages the build needs, and their installer.

# Every package the build and the tests use, in one place.
SKYROTOR_PACKAGES=(
    build-essential cmake pkg-config
    libbox2d-dev nlohmann-json3-dev
    libsdl2-dev libsdl2-mixer-dev libvorbis-dev
    libsdl2-image-dev libsdl2-ttf-dev fonts-wqy-microhei
    libsqlite3-dev  # saved games of the local game services
    googletest libgtest-dev libbenchmark-dev
    clang-format git  # scripts/check-format: the committed .clang-format, over git's file list
    clang libclang-rt-14-dev  # the clang build, and fuzz/: libFuzzer, ASan and UBSan runtimes
    xvfb xauth xdotool  # a virtual X server and keys for the window tests, bench/coldstart
    python3  # the menu tests that play the binary (tests/cli/menu_*.py), bench/coldstart
)

# Installs the packages that are not installed yet: as root with apt-get, otherwise through sudo.
install_missing_packages() {
    local missing=() package
    for package in "${SKYROTOR_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    if ! command -v apt-get >/dev/null 2>&1; then
        echo "skyrotor: missing packages (${missing[*]}) and no apt-get to install them" >&2
        return 1
    fi
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "skyrotor: missing packages (${missing[*]}); run as root or install sudo" >&2
            return 1
        fi
        sudo=(sudo)
    fi
    echo "skyrotor: installing ${missing[*]}" >&2
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update >&2
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
        "${missing[@]}" >&2
}

build_jobs() {
    nproc 2>/dev/null || echo 2
}
