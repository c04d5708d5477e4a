#!/usr/bin/env bash
# Seeds for avi_fuzz: small videos FFmpeg writes, and our writer's through the fuzzer binary.
# Usage: fuzz/avi_seeds.sh DIR [path/to/avi_fuzz]
set -euo pipefail
dir=$1
mkdir -p "$dir"
src="testsrc=size=16x12:rate=5"
ffmpeg -v error -y -f lavfi -i "$src" -t 1 -c:v rawvideo -pix_fmt bgr24 "$dir/raw.avi"
ffmpeg -v error -y -f lavfi -i "$src" -t 1 -c:v mjpeg "$dir/mjpeg.avi"
ffmpeg -v error -y -f lavfi -i "$src" -t 1 -c:v mpeg4 -g 3 "$dir/mpeg4.avi"
ffmpeg -v error -y -f lavfi -i "$src" -f lavfi -i sine=r=8000 -t 1 -c:v mjpeg -c:a pcm_s16le "$dir/av.avi"
ffmpeg -v error -y -f lavfi -i "$src" -t 1 -c:v rawvideo -pix_fmt pal8 "$dir/pal8.avi"
if [ $# -ge 2 ]; then MV_AVI_SEEDS="$dir" "$2" -runs=0 >/dev/null 2>&1 || true; fi
