#!/usr/bin/env bash
# Renders every sprite folder to a contact sheet PNG with SDL_image, the rasteriser the
# game itself uses, so art can be looked at as it will be drawn.
#
#   tools/content/preview_sprites.sh [OUT_DIR]     (default: /tmp/tapland_sprites)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="${1:-/tmp/tapland_sprites}"
mkdir -p "$out"
tool="$out/svg_sheet"
cc -O2 -Wall -Werror -o "$tool" "$here/svg_sheet.c" $(pkg-config --cflags --libs sdl2 SDL2_image)
cd "$root/content/sprites"
for dir in $(find . -name '*.svg' -printf '%h\n' | sort -u); do
  name="$(echo "${dir#./}" | tr '/' '_')"
  # shellcheck disable=SC2046
  "$tool" "$out/$name.png" 360 5 $(ls "$dir"/*.svg) >/dev/null
  echo "$out/$name.png"
done
