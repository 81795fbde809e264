#!/usr/bin/env bash
# The fuzzers' seeds, made afresh: our own bitmaps whole (for the file readers) and from
# the info header on (the resource form the decoder reads), and our module.
#   make_seeds.sh RESOURCES FOLDER
set -euo pipefail
resources=$1
seeds=$2
rm -rf "$seeds"
mkdir -p "$seeds/file" "$seeds/dib" "$seeds/module"
for bitmap in "$resources"/*.bmp; do
    name=$(basename "$bitmap" .bmp)
    cp "$bitmap" "$seeds/file/$name"
    tail -c +15 "$bitmap" > "$seeds/dib/$name"
done
cp "$resources/music.xm" "$seeds/module/music.xm"
echo "fuzz seeds: $(find "$seeds" -type f | wc -l) files in $seeds"
