#!/usr/bin/env bash
# Synthesises the game's sound effects and music loop with sox. Usage: make_sounds.sh OUTDIR
set -euo pipefail
out=${1:?usage: make_sounds.sh OUTDIR}
mkdir -p "$out"
rate=(-r 44100 -c 1 -b 16)
# A short soft click for buttons.
sox -n "${rate[@]}" "$out/click.wav" synth 0.04 sine 1200 fade 0 0.04 0.03 vol 0.5
# A rising three-note chime for a win.
sox -n "${rate[@]}" "$out/win.wav" synth 0.12 sine 660 : synth 0.12 sine 880 : synth 0.25 sine 1320 fade 0 0.25 0.2 vol 0.6
# A quick whoosh-like sweep for the next level.
sox -n "${rate[@]}" "$out/next_level.wav" synth 0.3 sine 300-900 fade 0.02 0.3 0.15 vol 0.5
# A low falling tone for a lost level.
sox -n "${rate[@]}" "$out/lose.wav" synth 0.4 sine 440-220 fade 0 0.4 0.2 vol 0.5
# A calm eight-second music loop: two slow alternating chords.
sox -n "${rate[@]}" "$out/music.wav" synth 2 sine 220 sine 277 sine 330 : synth 2 sine 196 sine 247 sine 294 : synth 2 sine 220 sine 277 sine 330 : synth 2 sine 175 sine 220 sine 262 vol 0.15
