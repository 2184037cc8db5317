#!/usr/bin/env bash
# Generates the small audio and video files the audio/video tests and benchmarks use,
# into tests/fixtures/media. The results are committed; rerun after changing this.
# Needs sox and ffmpeg (with libvorbis and libvpx).
set -euo pipefail
cd "$(dirname "$0")/.."
out=tests/fixtures/media
mkdir -p "$out"
# Bit-exact output across runs: no dither, no date/encoder tags.
sx() { sox -V1 -D "$@"; }
ff() { ffmpeg -hide_banner -loglevel error -y -nostdin "$@"; }

# 1 s of 440 Hz at half scale, mono 16-bit 44.1 kHz: pitch and volume checks.
sx -n -r 44100 -b 16 -c 1 "$out/sine440.wav" synth 1 sine 440 gain -6.0206
# A second tone for mixing checks (0.25 s, 660 Hz, quarter scale).
sx -n -r 44100 -b 16 -c 1 "$out/beep660.wav" synth 0.25 sine 660 gain -12.0412
# Stereo WAV: left 300 Hz, right silent (channel layout and pan checks).
sx -n -r 44100 -b 16 -c 2 "$out/stereo_left.wav" synth 0.5 sine 300 sine 300 remix 1 0
# 2.5 s OGG Vorbis (clip length).
sx -n -r 44100 -c 1 -C 0 "$out/tone2_5.ogg" synth 2.5 sine 523.25 gain -6
# 12 s OGG: longer than the streaming threshold (music path), quiet 220 Hz.
sx -n -r 44100 -c 1 -C 0 "$out/music12.ogg" synth 12 sine 220 gain -12
# A truncated OGG: a good file cut in its sound data (an interrupted copy). Cut inside
# its headers instead, libsndfile 1.2.0 leaks a little memory while refusing it, which
# the sanitizer build would report.
size=$(stat -c %s "$out/tone2_5.ogg")
head -c $((size * 3 / 5)) "$out/tone2_5.ogg" >"$out/truncated.ogg"
# Not audio at all, with a .wav name.
printf 'RIFF\x10\x00\x00\x00WAVEjunk-not-a-real-chunk-list' >"$out/garbage.wav"

# 1 s of 64x48 VP8 at 10 fps (10 frames), yuv420p, with a 440 Hz Vorbis track.
ff -f lavfi -i "testsrc=size=64x48:rate=10:duration=1" \
   -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=1" \
   -map 0:v -map 1:a -c:v libvpx -pix_fmt yuv420p -b:v 200k -auto-alt-ref 0 \
   -c:a libvorbis -q:a 0 -ac 1 -shortest -fflags +bitexact -flags:v +bitexact \
   -flags:a +bitexact "$out/clip10.webm"
# 2 s at 30 fps (60 pictures), no sound: several pictures fall in one long fixed step.
ff -f lavfi -i "testsrc=size=64x48:rate=30:duration=2" \
   -c:v libvpx -pix_fmt yuv420p -b:v 100k -auto-alt-ref 0 -fflags +bitexact -flags:v +bitexact \
   "$out/clip30.webm"
# The same picture without an audio track, VP9.
ff -f lavfi -i "testsrc=size=64x48:rate=10:duration=1" \
   -c:v libvpx-vp9 -pix_fmt yuv420p -b:v 200k -fflags +bitexact -flags:v +bitexact \
   "$out/clip10_vp9.webm"
# A 1080p-sized VP8 clip (flat art with motion, like the intro) for the decode benchmark.
ff -f lavfi -i "color=c=0xb8e2ff:size=1920x1080:rate=30:duration=0.5" \
   -vf "drawbox=x='200+t*1200':y=300:w=420:h=420:color=0xff7466:t=fill,drawbox=x=1200:y='600-t*300':w=300:h=300:color=0xffe57a:t=fill" \
   -c:v libvpx -pix_fmt yuv420p -b:v 2M -auto-alt-ref 0 -fflags +bitexact -flags:v +bitexact \
   "$out/flat1080.webm"
# Four flat colours in quadrants (red, green / blue, yellow), 64x48, three pictures:
# the colours a YUV picture must be drawn in. Converted from RGB as the intro is (BT.601,
# limited range), at a bitrate that keeps flat areas within a level or two.
ff -f lavfi -i "color=c=0xe53935:size=64x48:rate=10:duration=0.3,format=rgb24,drawbox=x=32:y=0:w=32:h=24:color=0x43a047:t=fill,drawbox=x=0:y=24:w=32:h=24:color=0x1e88e5:t=fill,drawbox=x=32:y=24:w=32:h=24:color=0xfdd835:t=fill,format=yuv420p" \
   -c:v libvpx -pix_fmt yuv420p -crf 4 -b:v 1M -auto-alt-ref 0 -fflags +bitexact -flags:v +bitexact \
   "$out/colours.webm"
# Garbage with a video name, and a real file cut after its first pictures.
printf '\x1a\x45\xdf\xa3 this is not a webm file at all, just text bytes' >"$out/garbage.webm"
size=$(stat -c %s "$out/clip10.webm")
head -c $((size * 7 / 10)) "$out/clip10.webm" >"$out/truncated.webm"
ls -l "$out"
