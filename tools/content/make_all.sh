#!/usr/bin/env bash
# Regenerates all content made in tools/content: sprites, generated prefabs and skeletons,
# effects, music, voices, the intro video and the bundled font.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
python3 "$here/make_sprites.py"
python3 "$here/make_parents_corner.py"
python3 "$here/make_smash_prefabs.py"
python3 "$here/dancing_elf_rig.py"
python3 "$here/make_hub_scene.py"
python3 "$here/little_blocks_rig.py"
python3 "$here/knock_knock_rig.py"
python3 "$here/make_sounds.py"
python3 "$here/make_music.py"
python3 "$here/dancing_elf_music.py"
python3 "$here/make_voices.py"
"$here/make_intro_video.sh"
"$here/bundle_font.sh"
python3 "$here/capsule_claw_rig.py"
python3 "$here/make_fishing.py"
python3 "$here/make_space_scene.py"
