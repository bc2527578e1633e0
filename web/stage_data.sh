#!/usr/bin/env bash
# Stages the files the page preloads: SOURCE's assets/ and the level folders, with the two
# background music files re-encoded smaller within their own formats (the MP3 at a lower bit
# rate, the WAV as 8-bit mu-law at a lower sample rate, which SDL_mixer streams as it does PCM),
# and FONT cut down to the characters the game writes, as fonts/DejaVuSans-Bold.ttf. The same
# inputs give the same bytes every run.
#   web/stage_data.sh SOURCE OUT FONT
set -euo pipefail
source_dir="$1" out="$2" font="$3"
rm -rf "$out"
mkdir -p "$out/fonts" "$out/level"
cp -r "$source_dir/assets" "$out/assets"
cp -r "$source_dir/level/levels" "$out/level/levels"
music="$out/assets/Audio"
lame --quiet --mp3input -m m -b 48 "$source_dir/assets/Audio/backgroundMusic.mp3" "$music/backgroundMusic.mp3"
# sox dithers when it reduces the sample size, with fresh noise each run unless -R (repeatable).
sox -R "$source_dir/assets/Audio/backgroundMusic.wav" -r 16000 -e mu-law -b 8 "$music/backgroundMusic.wav"
# Latin letters, digits, punctuation and the usual typographic marks.
/usr/bin/python3 -m fontTools.subset "$font" --unicodes="U+0020-007E,U+00A0-00FF,U+2010-2027,U+2030-203A,U+20AC" \
  --output-file="$out/fonts/DejaVuSans-Bold.ttf" 2>/dev/null
