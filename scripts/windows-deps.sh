#!/usr/bin/env bash
# Builds the static MinGW libjpeg and libpng that the Windows program links, from
# Debian's source packages, into a prefix inside the Windows build folder:
#
#   scripts/windows-deps.sh <prefix>
#
# Debian ships no MinGW build of either, and its JUCE leaves out JUCE's own copies.
# The sources are fetched with apt from the archives this machine already installs
# its packages from: each `deb` entry of its source lists becomes a `deb-src` entry
# in a source list of this script's own, so whatever mirror or proxy the machine
# uses serves the sources too, and the machine's apt configuration is left as it
# is. A stamp in the prefix names what was built; with it in place nothing is done.
set -euo pipefail
cd "$(dirname "$0")/.."

prefix=$(realpath -m "${1:?usage: windows-deps.sh <prefix>}")
toolchain=$PWD/cmake/windows/mingw-w64-x86_64.cmake
work=$(dirname "$prefix")/deps-work
stamp_text="libjpeg-turbo and libpng1.6, static, $(sha256sum "$0" "$toolchain" | sha256sum | cut -c1-16)"

if [ -f "$prefix/.built" ] && [ "$(cat "$prefix/.built")" = "$stamp_text" ]; then
    exit 0
fi

jobs=${NELVOR_JOBS:-$(nproc)}
rm -rf "$prefix" "$work"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src"

# The machine's own entries, in both of apt's forms: one-line entries in
# sources.list and sources.list.d/*.list, deb822 stanzas in sources.list.d/*.sources
# (a stanza keeps all its fields, Enabled and Signed-By among them; only its Types
# change). Files with other names apt ignores, and so does this.
eval "$(apt-config shell source_list Dir::Etc::SourceList/f source_parts Dir::Etc::SourceParts/d)"
one_line=()
[ -f "$source_list" ] && one_line+=("$source_list")
deb822=()
for f in "$source_parts"/*.list; do [ -f "$f" ] && one_line+=("$f"); done
for f in "$source_parts"/*.sources; do [ -f "$f" ] && deb822+=("$f"); done

if [ ${#one_line[@]} -gt 0 ]; then
    sed -nE 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' "${one_line[@]}" > "$work/apt/sources.list"
else
    : > "$work/apt/sources.list"
fi
mkdir -p "$work/apt/sources.list.d"
if [ ${#deb822[@]} -gt 0 ]; then
    awk 'BEGIN { RS = ""; FS = "\n" }
         {
             binary = 0; out = ""
             for (i = 1; i <= NF; i++) {
                 line = $i
                 if (tolower(line) ~ /^types:/) {
                     n = split(substr(line, 7), types, /[ \t]+/)
                     for (t = 1; t <= n; t++) if (types[t] == "deb") binary = 1
                     line = "Types: deb-src"
                 }
                 out = out line "\n"
             }
             if (binary) printf "%s\n", out
         }' "${deb822[@]}" > "$work/apt/sources.list.d/machine.sources"
fi
if ! grep -qE '^(deb-src|Types: deb-src)' "$work/apt/sources.list" "$work/apt/sources.list.d/machine.sources" 2>/dev/null; then
    echo "This machine's apt source lists ($source_list, $source_parts) name no deb archive to fetch sources from" >&2
    exit 1
fi

apt_options=(
    -o "Dir::Etc::SourceList=$work/apt/sources.list"
    -o "Dir::Etc::SourceParts=$work/apt/sources.list.d"
    -o "Dir::State::Lists=$work/apt/lists"
    -o "Dir::Cache=$work/apt/cache"
    -o "APT::Sandbox::User=root"
    -q
)
# An archive that serves no sources, or cannot be reached, does not stop the
# others: a package that none of them has fails below, by name.
apt-get "${apt_options[@]}" update || echo "Not every source index could be fetched; using those that were" >&2

# The newest revision first; the mirror may not carry it yet (or any more), so
# each older revision of the package is tried in turn.
fetch_source() {
    local package=$1 version
    for version in $(apt-cache "${apt_options[@]}" showsrc "$package" | awk '/^Version:/ { print $2 }' | sort -ruV); do
        if (cd "$work/src" && apt-get "${apt_options[@]}" source --download-only "$package=$version" >/dev/null 2>&1); then
            (cd "$work/src" && dpkg-source --no-check -x "${package}_${version#*:}.dsc" "$package" >/dev/null)
            echo "Using $package $version"
            return 0
        fi
        echo "$package $version could not be fetched; trying an older revision"
    done
    echo "No source of $package could be fetched" >&2
    return 1
}

fetch_source libjpeg-turbo
fetch_source libpng1.6

cross=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
       -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_COMPILER_LAUNCHER=)

cmake -S "$work/src/libjpeg-turbo" -B "$work/build-jpeg" "${cross[@]}" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
    -DWITH_JPEG8=OFF > "$work/jpeg-configure.log"
cmake --build "$work/build-jpeg" --parallel "$jobs" --target install > "$work/jpeg-build.log"
# The framework's JPEG loader asks for libjpeg's internal header too.
cp "$work/src/libjpeg-turbo/jpegint.h" "$prefix/include/"

cmake -S "$work/src/libpng1.6" -B "$work/build-png" "${cross[@]}" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_USE_STATIC_LIBS=ON > "$work/png-configure.log"
cmake --build "$work/build-png" --parallel "$jobs" --target install > "$work/png-build.log"

echo "$stamp_text" > "$prefix/.built"
rm -rf "$work"
