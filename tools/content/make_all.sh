#!/usr/bin/env bash
# Regenerates all art and sound made in tools/content: sprites, effects, music, voices,
# intro video.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
python3 "$here/make_sprites.py"
python3 "$here/make_parents_corner.py"
python3 "$here/make_sounds.py"
python3 "$here/make_music.py"
python3 "$here/make_voices.py"
"$here/make_intro_video.sh"
"$here/bundle_font.sh"
