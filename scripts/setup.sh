# Shared by scripts/run and scripts/test: install what is missing, configure and build.
# Sourced, not run.

QB_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
QB_BUILD="${QB_BUILD:-$QB_ROOT/build}"
QB_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6
             libqt6sql6-sqlite libsqlitecpp-dev libsqlite3-dev sqlite3 fonts-noto-cjk xvfb xauth
             poppler-utils qt6-translations-l10n qt6-webengine-dev)
QB_PACKAGES+=(libicu-dev) # pinyin of names, vCards in other character sets
QB_PACKAGES+=(libzip-dev) # bill exports in Excel workbooks
QB_PACKAGES+=(libsodium-dev) # sealed backups
QB_PACKAGES+=(qt6-charts-dev) # the money charts
QB_PACKAGES+=(desktop-file-utils appstream dpkg-dev) # the installed layout checked; the Debian package
QB_PACKAGES+=(clang-format) # the formatting CI checks

qb_install_packages() {
    local missing=()
    for p in "${QB_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

qb_build() {
    local type="${QB_BUILD_TYPE:-RelWithDebInfo}"
    cmake -S "$QB_ROOT" -B "$QB_BUILD" -G Ninja -DCMAKE_BUILD_TYPE="$type" ${QB_CMAKE_ARGS:-} >/dev/null
    # Targets named build only those (and what they need); none builds everything.
    cmake --build "$QB_BUILD" -j "$(nproc)" ${1:+--target} "$@"
}

# Every C++ file the project keeps, rewritten by clang-format; with "check", only checked, failing
# on any that is not formatted. The one list for CI and the build's format targets.
qb_format() {
    local mode=(-i)
    [[ "${1:-}" == check ]] && mode=(--dry-run --Werror)
    (cd "$QB_ROOT" && git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format "${mode[@]}")
}
