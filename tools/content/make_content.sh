#!/usr/bin/env bash
# make_content.sh BIN_FOLDER ASSETS_FOLDER: runs every content generator found in BIN_FOLDER into
# a scratch folder, replaces the previously generated files of ASSETS_FOLDER with the new ones
# (hand-written files are never touched) and rewrites ASSETS_FOLDER/GENERATED.txt.
set -euo pipefail
bin=$1
assets=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

for generator in artgen soundgen shopgen; do
    "$bin/$generator" "$scratch/files" >> "$scratch/manifest" 2> "$scratch/$generator.log" || {
        cat "$scratch/$generator.log" >&2
        echo "make_content: $generator failed" >&2
        exit 1
    }
done

if [ -f "$assets/GENERATED.txt" ]; then
    grep -v '^#' "$assets/GENERATED.txt" | cut -f1 | while read -r old; do
        [ -n "$old" ] && rm -f "$assets/$old"
    done
    find "$assets" -mindepth 1 -type d -empty -delete
fi
cp -R "$scratch/files/." "$assets/"
{
    echo "# Files made by the content generators (tools/artgen, tools/soundgen, tools/shopgen). \`make content\` rewrites"
    echo "# them and this list; do not edit either by hand. Columns: file, generator, libraries."
    LC_ALL=C sort "$scratch/manifest"
} > "$assets/GENERATED.txt"
echo "make_content: $(grep -vc '^#' "$assets/GENERATED.txt") files written into $assets"
