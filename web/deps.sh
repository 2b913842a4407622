#!/usr/bin/env bash
# Builds the browser build's native libraries from Debian's source packages with emscripten:
#   web/deps.sh PREFIX [JOBS]
# Sources come through a private deb-src list on the mirror and key of the system's own sources;
# each library is built once (a stamp in PREFIX/stamps), static, into PREFIX.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
prefix="$(mkdir -p "$1" && cd "$1" && pwd)"
jobs="${2:-4}"
work="$prefix/src"
stamps="$prefix/stamps"
# What the libraries are built as; a prefix built otherwise (with threads, SDL unchanged or on
# the C library's iconv, for speed, with every picture and sound format) is built again.
flavour="one thread, SDL audio through an AudioWorklet, for size, PNG pictures and MP3 sounds, SDL without iconv"
if [ -d "$stamps" ] && [ "$(cat "$prefix/flavour" 2>/dev/null)" != "$flavour" ]; then
  echo "web deps: the libraries in $prefix were built otherwise; building them again" >&2
  rm -rf "$stamps" "$work"/*-build "$work"/libsdl2-[0-9]*
fi
mkdir -p "$work" "$stamps" "$prefix/lib/pkgconfig" "$prefix/include"
echo "$flavour" >"$prefix/flavour"
nice=(nice -n 15)
# The page runs on one thread (no shared memory, so any static host can serve it): the
# libraries are built without threads. They are built for size (the program is most of what a
# first visit downloads), with only the picture and sound formats the game ships (PNG, MP3).

# Private apt state: the deb-src lines mirror the system's deb lines.
apt_dir="$prefix/apt"
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=/dev/null"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")
if [ ! -f "$apt_dir/updated" ]; then
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  : >"$apt_dir/sources.list"
  # One-line sources and deb822 .sources files both name URIs, suites and the key.
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    grep -E '^deb ' "$f" | grep -E 'debian(-security)?/? ' | sed 's/^deb /deb-src /' >>"$apt_dir/sources.list" || true
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN{RS=""} /URIs:[^\n]*debian/ {
           uri=""; suites=""; comps=""; key="";
           n=split($0, lines, "\n");
           for (i=1;i<=n;i++) { split(lines[i], kv, ": ");
             if (kv[1]=="URIs") uri=kv[2]; if (kv[1]=="Suites") suites=kv[2];
             if (kv[1]=="Components") comps=kv[2]; if (kv[1]=="Signed-By") key=kv[2]; }
           m=split(suites, s, " ");
           for (j=1;j<=m;j++) printf "deb-src [signed-by=%s] %s %s %s\n", key, uri, s[j], comps }' \
      "$f" >>"$apt_dir/sources.list"
  done
  apt-get "${apt_opts[@]}" update -qq
  touch "$apt_dir/updated"
fi

pinned="libsdl2=2.26.5+dfsg-1
libsdl2-image=2.6.3+dfsg-1
libsdl2-ttf=2.20.1+dfsg-2
libsdl2-mixer=2.6.2+dfsg-2
zlib=1:1.2.13.dfsg-1
libpng1.6=1.6.39-2+deb12u5"

# fetch SOURCEPACKAGE: unpacks it under $work and prints its directory.
fetch() {
  local pkg="$1"
  local dir
  dir=$(find "$work" -maxdepth 1 -mindepth 1 -type d -name "$pkg-[0-9]*" | head -n1)
  if [ -z "$dir" ]; then
    # The versions known to build first, then every version the lists name (a mirror may lack
    # the newest one's files).
    local versions
    versions="$(grep -E "^$pkg=" <<<"$pinned" | cut -d= -f2-) $(apt-cache "${apt_opts[@]}" \
      showsrc "$pkg" 2>/dev/null | awk -v p="$pkg" '/^Package:/{ok=($2==p)} ok&&/^Version:/{print $2}')"
    for v in $versions; do
      (cd "$work" && apt-get "${apt_opts[@]}" source -qq "$pkg=$v" >/dev/null 2>&1) && break
    done
    dir=$(find "$work" -maxdepth 1 -mindepth 1 -type d -name "$pkg-[0-9]*" | head -n1)
    [ -n "$dir" ] || { echo "web deps: no source of $pkg could be fetched" >&2; exit 1; }
  fi
  echo "$dir"
}

cm() {  # cm SRC BUILD [cmake options]: configure, build and install one CMake project
  local src="$1" bld="$2"; shift 2
  "${nice[@]}" emcmake cmake -S "$src" -B "$bld" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
  "${nice[@]}" cmake --build "$bld" -j "$jobs" >/dev/null
  cmake --install "$bld" >/dev/null
}

step() {  # step NAME: true when NAME still has to be built
  [ ! -f "$stamps/$1" ] && echo "web deps: building $1" >&2
}
done_step() { touch "$stamps/$1"; }

if step zlib; then
  src=$(fetch zlib)
  rm -rf "$work/zlib-build" && cp -a "$src" "$work/zlib-build"
  (cd "$work/zlib-build" && "${nice[@]}" emconfigure ./configure --static --prefix="$prefix" >/dev/null &&
     "${nice[@]}" emmake make -j "$jobs" libz.a >/dev/null && emmake make install >/dev/null)
  done_step zlib
fi

if step libpng; then
  src=$(fetch libpng1.6)
  cm "$src" "$work/libpng-build" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_ROOT="$prefix"
  done_step libpng
fi

if step freetype; then
  src=$(fetch freetype)
  cm "$src" "$work/freetype-build" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix"
  done_step freetype
fi

if step sqlite; then
  src=$(fetch sqlite3)
  # The single-file form is made by the source tree's own native tools, then compiled for the web.
  rm -rf "$work/sqlite-host" && mkdir -p "$work/sqlite-host"
  (cd "$work/sqlite-host" && "${nice[@]}" "$src/configure" --disable-tcl >/dev/null &&
     "${nice[@]}" make -j "$jobs" sqlite3.c >/dev/null)
  # Without the parts the preference store never uses (the store's file format is unchanged).
  "${nice[@]}" emcc -Oz -c "$work/sqlite-host/sqlite3.c" -o "$work/sqlite-host/sqlite3.o" \
    -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
    -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_SHARED_CACHE -DSQLITE_OMIT_PROGRESS_CALLBACK \
    -DSQLITE_OMIT_AUTHORIZATION -DSQLITE_OMIT_COMPLETE -DSQLITE_OMIT_DECLTYPE \
    -DSQLITE_OMIT_GET_TABLE -DSQLITE_OMIT_TCL_VARIABLE -DSQLITE_OMIT_UTF16 -DSQLITE_OMIT_JSON \
    -DSQLITE_OMIT_EXPLAIN -DSQLITE_OMIT_TRACE -DSQLITE_DQS=0 -DSQLITE_LIKE_DOESNT_MATCH_BLOBS
  emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite-host/sqlite3.o"
  cp "$work/sqlite-host/sqlite3.h" "$prefix/include/"
  done_step sqlite
fi

if step libmd; then
  src=$(fetch libmd)
  rm -rf "$work/libmd-build" && cp -a "$src" "$work/libmd-build"
  # Its autoconf names no emscripten system: the bare wasm32 one makes it cross-compile.
  (cd "$work/libmd-build" && "${nice[@]}" emconfigure ./configure --host=wasm32-unknown-none \
     --disable-shared --enable-static --prefix="$prefix" >/dev/null &&
     "${nice[@]}" emmake make -j "$jobs" -C src >/dev/null &&
     emmake make -C src install >/dev/null && emmake make -C include install >/dev/null)
  done_step libmd
fi

if step sdl2; then
  src=$(fetch libsdl2)
  /usr/bin/python3 "$here/sdl-audio.py" "$src"
  # No game controllers, haptics, sensors or power readings: the game uses none. SDL's own text
  # conversion (the Unicode forms, ASCII, Latin-1) instead of the C library's iconv, whose
  # Chinese, Japanese and Korean tables would be a tenth of the program's download.
  cm "$src" "$work/sdl2-build" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF \
    -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_SYSTEM_ICONV=OFF
  done_step sdl2
fi

sdl_common=(-DSDL2_DIR="$prefix/lib/cmake/SDL2" -DBUILD_SHARED_LIBS=OFF)
if step sdl2_image; then
  src=$(fetch libsdl2-image)
  cm "$src" "$work/sdl2-image-build" "${sdl_common[@]}" -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF \
    -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
    -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
    -DSDL2IMAGE_XV=OFF -DZLIB_ROOT="$prefix"
  done_step sdl2_image
fi

if step sdl2_ttf; then
  src=$(fetch libsdl2-ttf)
  cm "$src" "$work/sdl2-ttf-build" "${sdl_common[@]}" -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF -DZLIB_ROOT="$prefix"
  done_step sdl2_ttf
fi

if step sdl2_mixer; then
  src=$(fetch libsdl2-mixer)
  cm "$src" "$work/sdl2-mixer-build" "${sdl_common[@]}" -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_MP3=ON \
    -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_VORBIS=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF
  done_step sdl2_mixer
fi
echo "web deps ready in $prefix" >&2
