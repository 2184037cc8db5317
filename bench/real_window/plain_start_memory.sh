#!/usr/bin/env bash
# Peak resident memory of a plain start in a real window, as a new player meets it: the
# intro played through, the menu, and a tap on Whack-a-Hamster's icon (its tutorial shows,
# as on a first run). Xvfb 1280x720; each run gets a fresh data folder.
#   bench/real_window/plain_start_memory.sh [build/release/tapland] [runs]
# Prints one line per run and sound setting: "mute" (no audio at all), "no device" (sound
# on, but the machine has none), "device" (SDL's dummy output: OpenAL mixes as on a phone).
set -euo pipefail
cd "$(dirname "$0")/../.."
bin=${1:-build/release/tapland}
runs=${2:-3}
taps=bench/real_window/tap_whack.json
for mode in mute "no device" device; do
  for ((i = 0; i < runs; ++i)); do
    data=$(mktemp -d)
    args=(--frames 1200 --stats --data-dir "$data" --play-input "$taps")
    env=()
    case $mode in
      mute) args+=(--mute) ;;
      device) env=(SDL_AUDIODRIVER=dummy) ;;
    esac
    out=$(env "${env[@]}" xvfb-run -a -s '-screen 0 1280x720x24' "$bin" "${args[@]}" 2>/dev/null)
    rm -rf "$data"
    kib=$(grep -o '"peak_rss_kib": [0-9]*' <<<"$out" | grep -o '[0-9]*$')
    printf '%-10s peak %s MiB (%s KiB)\n' "$mode" "$(awk -v k="$kib" 'BEGIN { printf "%.1f", k / 1024 }')" "$kib"
  done
done
