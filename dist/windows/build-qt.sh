#!/usr/bin/env bash
# Builds Qt for 64-bit Windows once per machine, from Debian's own qt6-base source (the
# version of the host Qt whose tools, moc, rcc and uic, the cross build uses), and prints the
# folder it is installed in. Only the modules Vexilo uses: Core, Gui, Widgets, Network and
# Test, with the Windows platform plugin and the Windows styles.
#
#   dist/windows/build-qt.sh            build when needed, then print the Qt folder
#   dist/windows/build-qt.sh --print    print the Qt folder (it may not exist yet)
#
# The result lives outside the clone, in ${XDG_CACHE_HOME:-$HOME/.cache}/vexilo/, under a
# name holding the Qt version and a digest of everything that shapes the build: the
# configure options below, the patches in dist/windows/qt-patches/, the toolchain file and
# the cross compiler's version. A second run, or another clone on the same machine, finds it
# and builds nothing. A build that was interrupted resumes where it stopped. The source is
# fetched with apt-get source through a sources list and lists folder of its own, passed
# with -o options: the system's apt configuration is left as it is.
#
# Needs (./vexilo windows installs them): g++-mingw-w64-x86-64-posix, cmake, ninja-build,
# dpkg-dev (apt-get source unpacks with dpkg-source), patch, qt6-base-dev-tools and
# qt6-base-dev (the host Qt).
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/vexilo"
JOBS="${VEXILO_JOBS:-$(nproc 2>/dev/null || echo 2)}"
TRIPLET=x86_64-w64-mingw32
CXX="$TRIPLET-g++-posix"

log() { printf '[vexilo windows] %s\n' "$*" >&2; }

# The host Qt's Debian version (6.4.2+dfsg-10): the source fetched is that version, so that
# the host tools and the Windows libraries agree.
HOST_QT="$(dpkg-query -W -f='${Version}' libqt6core6)"
HOST_QT_UPSTREAM="${HOST_QT%%+*}"
HOST_QT_UPSTREAM="${HOST_QT_UPSTREAM%%-*}"

# What Vexilo needs and nothing else. The bundled zlib, PCRE2, libpng, HarfBuzz, FreeType and
# double-conversion, since Debian's are built for Linux. OpenGL "no" also turns off dynamic
# OpenGL, which Qt would otherwise pick on Windows. Pen tablets are off: Debian's source
# leaves out the wintab header the Windows plugin needs for them. Decided before the first
# build: changing a Gui feature later rebuilds Gui and Widgets.
QT_OPTIONS=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_TOOLS_WHEN_CROSSCOMPILING=OFF
    -DINPUT_opengl=no
    -DFEATURE_opengl=OFF
    -DFEATURE_vulkan=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_tabletevent=OFF
    -DFEATURE_direct2d=OFF
    -DFEATURE_jpeg=OFF
    -DFEATURE_zstd=OFF
    -DFEATURE_icu=OFF
    -DFEATURE_glib=OFF
    -DFEATURE_openssl=OFF
    -DINPUT_openssl=no
    -DFEATURE_system_zlib=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_png=OFF
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_freetype=OFF
    -DFEATURE_system_doubleconversion=OFF
)

digest() {
    {
        printf '%s\n' "$HOST_QT" "${QT_OPTIONS[@]}"
        "$CXX" -dumpfullversion -dumpmachine 2>/dev/null || echo "no $CXX"
        cat "$HERE/mingw-w64-x86_64.cmake" "$HERE"/qt-patches/*.patch
    } | sha256sum | cut -c1-12
}

NAME="qt-$HOST_QT-$TRIPLET-$(digest)"
PREFIX="$CACHE/$NAME"
WORK="$CACHE/work/$NAME"

if [ "${1:-}" = --print ]; then
    echo "$PREFIX"
    exit 0
fi
if [ -f "$PREFIX/.complete" ]; then
    log "Qt for Windows: $PREFIX (built before)"
    echo "$PREFIX"
    exit 0
fi

mkdir -p "$CACHE/work"
# Two runs at once (two clones, two terminals) build it once: the second waits.
exec 9>"$CACHE/work/$NAME.lock"
if ! flock -n 9; then
    log "another run is building $NAME; waiting for it"
    flock 9
fi
if [ -f "$PREFIX/.complete" ]; then
    echo "$PREFIX"
    exit 0
fi

# From here on, whatever the steps print (apt-get, dpkg-source, patch, the build) goes to the
# error output: the standard output carries the Qt folder alone, which the caller reads.
exec 3>&1 1>&2

# --- the source ---------------------------------------------------------------------------
fetch_source() {
    local apt="$CACHE/apt"
    mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
    : >"$apt/sources.list"
    # The suites of the installed system, with their source indexes. Debian's own mirror,
    # signed by Debian's archive key.
    cat >"$apt/sources.list.d/debian-src.sources" <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    local opts=(-o "Dir::Etc::SourceList=$apt/sources.list"
                -o "Dir::Etc::SourceParts=$apt/sources.list.d"
                -o "Dir::State::Lists=$apt/lists"
                -o "Dir::Cache=$apt/cache"
                -o "APT::Sandbox::User=$(id -un)")
    log "fetching the qt6-base source ($HOST_QT) with apt-get source"
    apt-get "${opts[@]}" update -qq </dev/null
    rm -rf "$WORK/src" "$WORK/fetch"
    mkdir -p "$WORK/fetch"
    # The host's exact version; a mirror that has moved on gives its own 6.4.2 build.
    if ! (cd "$WORK/fetch" && apt-get "${opts[@]}" source -qq "qt6-base=$HOST_QT" </dev/null); then
        log "qt6-base $HOST_QT is not on the mirror; taking the mirror's qt6-base"
        (cd "$WORK/fetch" && apt-get "${opts[@]}" source -qq qt6-base </dev/null)
    fi
    local dir
    dir="$(find "$WORK/fetch" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -1)"
    [ -n "$dir" ] || { log "apt-get source gave no qt6-base folder"; exit 1; }
    case "$(basename "$dir")" in
        "qt6-base-$HOST_QT_UPSTREAM"*) ;;
        *) log "the mirror's $(basename "$dir") is not Qt $HOST_QT_UPSTREAM, the host Qt"; exit 1 ;;
    esac
    local patch
    for patch in "$HERE"/qt-patches/*.patch; do
        log "applying $(basename "$patch")"
        patch -d "$dir" -p1 --forward --quiet <"$patch"
    done
    mv "$dir" "$WORK/src"
    rm -rf "$WORK/fetch"
    touch "$WORK/src/.vexilo-ready"
}

[ -f "$WORK/src/.vexilo-ready" ] || fetch_source

# --- configure, build, install ------------------------------------------------------------
mkdir -p "$PREFIX"
# The toolchain file is copied beside the result: Qt's qt.toolchain.cmake, which Vexilo's
# build loads, names the file it was built with, and it must outlive the clone that built it.
cp "$HERE/mingw-w64-x86_64.cmake" "$PREFIX/mingw-w64-x86_64.cmake"
printf '%s\n' "Qt $HOST_QT (Debian's qt6-base source) for $TRIPLET" \
    "compiler: $("$CXX" -dumpfullversion)" "patches:" \
    "$(cd "$HERE/qt-patches" && ls ./*.patch)" "options:" "${QT_OPTIONS[@]}" >"$PREFIX/options.txt"

if [ ! -f "$WORK/build/build.ninja" ]; then
    log "configuring Qt for Windows in $WORK/build"
    cmake -S "$WORK/src" -B "$WORK/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$PREFIX/mingw-w64-x86_64.cmake" \
        -DCMAKE_INSTALL_PREFIX="$PREFIX" \
        -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        "${QT_OPTIONS[@]}" >"$WORK/configure.log" 2>&1 ||
        { tail -40 "$WORK/configure.log" >&2; log "Qt's configure failed: $WORK/configure.log"; exit 1; }
    grep -E 'Dynamic OpenGL|^  OpenGL|Tablet|Accessibility|HarfBuzz|FreeType|PCRE2|zlib' \
        "$WORK/configure.log" >&2 || true
fi
log "building Qt for Windows ($JOBS jobs; about 45 minutes of processor time)"
start=$SECONDS
cmake --build "$WORK/build" -j "$JOBS"
log "Qt built in $((SECONDS - start)) s"
cmake --install "$WORK/build" >/dev/null
touch "$PREFIX/.complete"
rm -rf "$WORK"
log "Qt for Windows: $PREFIX"
echo "$PREFIX" >&3
