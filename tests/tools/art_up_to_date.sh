#!/bin/sh
# Fails when the committed models and textures differ from what the art generator writes.
# Usage: art_up_to_date.sh REPO_ROOT
set -eu
root=${1:?usage: art_up_to_date.sh REPO_ROOT}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
python3 "$root/scripts/art/make_art.py" --out "$out" > "$out/written.txt"
status=0
cut -f1 "$out/written.txt" > "$out/files.txt"
while read -r file; do
    if ! cmp -s "$out/$file" "$root/assets/$file"; then
        echo "assets/$file is not what scripts/art/make_art.py writes; run it and commit the result"
        status=1
    fi
done < "$out/files.txt"
# Nothing in the art folders that the generator does not make.
for dir in models textures; do
    [ -d "$root/assets/$dir" ] || continue
    for f in "$root/assets/$dir"/*; do
        [ -e "$f" ] || continue
        rel="$dir/$(basename "$f")"
        grep -qx "$rel" "$out/files.txt" || { echo "assets/$rel is not made by the art generator"; status=1; }
    done
done
[ "$status" -eq 0 ] && echo "art up to date: $(wc -l < "$out/files.txt") files"
exit "$status"
