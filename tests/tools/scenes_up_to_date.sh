#!/bin/sh
# Fails when the committed scene and template files differ from what the scene generator writes.
# Usage: scenes_up_to_date.sh REPO_ROOT
set -eu
root=${1:?usage: scenes_up_to_date.sh REPO_ROOT}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
python3 "$root/scripts/scenes/build.py" --out "$out" > "$out/written.txt"
status=0
while read -r file; do
    if ! cmp -s "$out/$file" "$root/assets/$file"; then
        echo "assets/$file is not what scripts/scenes/build.py writes; run it and commit the result"
        diff -u "$root/assets/$file" "$out/$file" | head -40 || true
        status=1
    fi
done < "$out/written.txt"
[ "$status" -eq 0 ] && echo "scenes up to date: $(wc -l < "$out/written.txt") files"
exit "$status"
