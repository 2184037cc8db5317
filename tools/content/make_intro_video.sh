#!/usr/bin/env bash
# Makes content/video/intro.webm: 4.5 s at 1280x720, 30 fps, VP8 + Vorbis, yuv420p.
# The sunburst turns by one ray (30 degrees) while the logo pops in with the jingle; the
# last frame is the intro scene's own still picture (intro_background with the logo at
# 45% height, 60% of the width), so hiding the video at its end shows no jump.
#
#   tools/content/make_intro_video.sh [OUT.webm]
#
# Needs ffmpeg built with librsvg (Debian's is) to rasterise the SVGs, sox and python3.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="${1:-$root/content/video/intro.webm}"
sprites="$root/content/sprites/brand"

W=1280 H=720 FPS=30 D=4.5
CY=324            # rays and logo centre: 45% of the height
LOGO_W=768        # 60% of the width
RAYS=1600         # the 2400 px square layer at 1280/1920 scale

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# librsvg hands ffmpeg premultiplied pixels; undo that or every soft edge goes grey.
svg() {
  ffmpeg -v error -y -width "$2" -height "$3" -keep_ar 0 -i "$1" -frames:v 1 \
    -vf format=gbrap,unpremultiply=inplace=1,format=rgba "$4"
}
logo_h=$(python3 - "$sprites/tapland_logo.svg" "$LOGO_W" <<'EOF'
import re, sys
head = open(sys.argv[1]).read(400)
w, h = (int(re.search(r'%s="(\d+)"' % k, head).group(1)) for k in ("width", "height"))
print(round(int(sys.argv[2]) * h / w / 2) * 2)
EOF
)
svg "$sprites/intro_sky.svg" $W $H "$tmp/sky.png"
svg "$sprites/intro_rays.svg" $RAYS $RAYS "$tmp/rays.png"
svg "$sprites/tapland_logo.svg" $LOGO_W "$logo_h" "$tmp/logo.png"

python3 "$here/make_sounds.py" --wav --out "$tmp" intro_jingle >/dev/null

# Logo scale: nothing before 0.3 s, an overshooting pop (ease-out-back from 0.2) until
# 0.9 s, then exactly 1 so that the end matches the still picture.
p="clip((t-0.3)/0.6\,0\,1)"
pop="(0.2+0.8*(1+2.70158*pow(${p}-1\,3)+1.70158*pow(${p}-1\,2)))"
last=$(python3 -c "print($D - 1/$FPS)")

ffmpeg -v error -y \
  -loop 1 -framerate $FPS -t $D -i "$tmp/sky.png" \
  -loop 1 -framerate $FPS -t $D -i "$tmp/rays.png" \
  -loop 1 -framerate $FPS -t $D -i "$tmp/logo.png" \
  -i "$tmp/intro_jingle.wav" \
  -filter_complex "
    [1:v]format=rgba,rotate=a='PI/6*t/$last':c=none:ow=iw:oh=ih[rays];
    [0:v][rays]overlay=x=$((W / 2 - RAYS / 2)):y=$((CY - RAYS / 2)):format=auto[bg];
    [2:v]format=rgba,scale=w='max(2\,trunc($LOGO_W*$pop/2)*2)':h=-2:eval=frame,fade=t=in:st=0.3:d=0.3:alpha=1[logo];
    [bg][logo]overlay=x='(W-w)/2':y='$CY-h/2':eval=frame:format=auto,format=yuv420p[v]" \
  -map "[v]" -map 3:a -t $D -r $FPS \
  -c:v libvpx -pix_fmt yuv420p -deadline good -cpu-used 1 -crf 8 -b:v 1400k -auto-alt-ref 0 \
  -c:a libvorbis -q:a 4 -ac 1 -ar 44100 \
  -fflags +bitexact -flags:v +bitexact -flags:a +bitexact \
  "$tmp/intro.webm"

mkdir -p "$(dirname "$out")"
mv "$tmp/intro.webm" "$out"
echo "$out: $(stat -c %s "$out") bytes"
