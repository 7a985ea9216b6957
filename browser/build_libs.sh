#!/usr/bin/env bash
# Builds the Debian sources of SDL 1.2 and FreeType for WebAssembly, each with our
# patch, into build-web/sdl and build-web/freetype. A library is built again only
# when its source or patch changed: its stamp holds what it was built from.
#   browser/build_libs.sh build-web
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$(realpath -m "$1")
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

# Prints the stamp of a library: its Debian source version, our patch and this script.
stamp_of() { cat "$out/src/$1.version" "$here/$2" "$here/build_libs.sh" | sha256sum | cut -d' ' -f1; }

# A fresh copy of the unpacked source with the patch applied, in build-web/NAME/src.
patched_copy() {
  local package=$1 patch=$2 dest=$3
  rm -rf "$dest"
  mkdir -p "$(dirname "$dest")"
  cp -a "$out/src/$package" "$dest"
  patch -s -N -d "$dest" -p1 <"$here/$patch"
}

sdl=$out/sdl
stamp=$(stamp_of libsdl1.2 sdl-page.patch)
if [ "$(cat "$sdl/stamp" 2>/dev/null)" != "$stamp" ]; then
  echo "building SDL 1.2 for the page"
  rm -rf "$sdl"
  patched_copy libsdl1.2 sdl-page.patch "$sdl/src"
  disabled=(audio cdrom joystick threads loadso cpuinfo assembly video-x11 video-dga video-fbcon
            video-directfb video-ps2gs video-ps3 video-ggi video-svga video-vgl video-wscons video-aalib
            video-caca video-qtopia video-picogui video-xbios video-gem video-opengl video-nanox
            video-photon video-carbon video-cocoa osmesa-shared input-events input-tslib pth pthreads
            oss alsa esd pulseaudio arts nas diskaudio dummyaudio nasm altivec ipod screensaver
            stdio-redirect sdl-dlopen rpath shared)
  (cd "$sdl/src" &&
   emconfigure ./configure --host=i686-pc-linux-gnu --prefix="$sdl/install" --enable-static \
       --enable-video-dummy "${disabled[@]/#/--disable-}" CFLAGS="-O2 -msimd128" &&
   emmake make -j "$jobs" && emmake make install) >"$out/sdl-build.log" 2>&1 ||
    { tail -40 "$out/sdl-build.log" >&2; echo "SDL 1.2 did not build: $out/sdl-build.log" >&2; exit 1; }
  echo "$stamp" >"$sdl/stamp"
fi

freetype=$out/freetype
stamp=$(stamp_of freetype freetype-wasm.patch)
if [ "$(cat "$freetype/stamp" 2>/dev/null)" != "$stamp" ]; then
  echo "building FreeType for the page"
  rm -rf "$freetype"
  patched_copy freetype freetype-wasm.patch "$freetype/src"
  (emcmake cmake -S "$freetype/src" -B "$freetype/build" -DCMAKE_BUILD_TYPE=Release \
       -DCMAKE_INSTALL_PREFIX="$freetype/install" -DBUILD_SHARED_LIBS=OFF \
       -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
       -DFT_DISABLE_BROTLI=ON &&
   cmake --build "$freetype/build" -j "$jobs" && cmake --install "$freetype/build") >"$out/freetype-build.log" 2>&1 ||
    { tail -40 "$out/freetype-build.log" >&2; echo "FreeType did not build: $out/freetype-build.log" >&2; exit 1; }
  echo "$stamp" >"$freetype/stamp"
fi
