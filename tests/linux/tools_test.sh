#!/usr/bin/env bash
# The build-time tools cross-built for s390x (big-endian), under qemu: the picture
# maker writes resources/'s bitmaps and icon and the icon theme's PNGs, the music
# maker resources/music.xm, byte for byte as on this machine.
#   tools_test.sh CROSS_BUILD_DIR NATIVE_MAKE_IMAGES RESOURCES_DIR
set -u
build=$(realpath "$1")
native_images=$(realpath "$2")
resources=$(realpath "$3")
source "$(dirname "$0")/../e2e/xvfb.sh"
emulated() { "$build/emulated" "$@"; }

emulated "$build/make_images" "$work/pictures" > "$work/images.log" 2>&1 || fail "make_images: $(tail -n 2 "$work/images.log")"
for resource in "$resources"/*.bmp "$resources"/icon.ico; do
    name=$(basename "$resource")
    cmp -s "$resource" "$work/pictures/$name" && pass "$name: the same" || fail "$name differs from resources/"
done
emulated "$build/make_images" --icon-png "$work/icons" > /dev/null 2>&1 &&
    "$native_images" --icon-png "$work/icons-native" > /dev/null 2>&1 || fail "the icon PNGs were not made"
diff -r "$work/icons-native" "$work/icons" > /dev/null && pass "the icon theme's $(ls "$work/icons" | wc -l) PNGs: the same" \
    || fail "the icon theme's PNGs differ"
emulated "$build/make_music" "$work/music.xm" > "$work/music.log" 2>&1 || fail "make_music: $(tail -n 2 "$work/music.log")"
cmp -s "$resources/music.xm" "$work/music.xm" && pass "music.xm: the same ($(stat -c %s "$work/music.xm") bytes)" \
    || fail "music.xm differs from resources/"
finish
