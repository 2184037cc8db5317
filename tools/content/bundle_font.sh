#!/usr/bin/env bash
# Copies the game's face, Comic Neue Bold (SIL Open Font License 1.1), into
# content/fonts with its licence, so that text is drawn the same on every machine,
# including those without the font installed. Needs the Debian package fonts-comic-neue.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$here/../../content/fonts"
mkdir -p "$out"
cp /usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf "$out/ComicNeue-Bold.otf"
cp /usr/share/doc/fonts-comic-neue/copyright "$out/ComicNeue-LICENSE.txt"
