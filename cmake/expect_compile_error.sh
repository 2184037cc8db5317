#!/usr/bin/env bash
# Compiler launcher for the include check's probes: each probe must be refused by the
# fence (a third-party header) or by an engine detail/ header's guard. Then the probe is
# compiled again with TAPLAND_PROBE_SATISFIED (which empties it) so that the build gets
# its object and dependency files. A probe that compiles, or fails for any other reason,
# fails the build with the probe's name.
src=""
for a in "$@"; do [[ "$a" == *.cpp ]] && src="$a"; done
what=$(sed -n '1s#^// Include check probe: ##p' "$src")
if out=$("$@" 2>&1); then
    echo "include check FAILED: game code can include ${what} (${src} compiled with the game's flags)" >&2
    exit 1
fi
if ! grep -q -e "game code may not include" -e "internal to the engine" <<<"$out"; then
    echo "include check FAILED: ${src} did not compile, but not because of the fence:" >&2
    echo "$out" >&2
    exit 1
fi
exec "$@" -DTAPLAND_PROBE_SATISFIED
