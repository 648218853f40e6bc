#!/usr/bin/env bash
# Renders the quiz's SVG icon to the 64-pixel PNG that the program shows in its title
# bars. Title bars take a bitmap anyway; a ready one spares every start of the quiz
# loading an SVG renderer. Run again after changing the SVG, and commit both.
set -euo pipefail
cd "$(dirname "$0")"

bash ../scripts/ensure-packages.sh librsvg2-bin
app_id=org.example.LightQuantaQuiz
rsvg-convert --width 64 --height 64 --output "$app_id.png" "$app_id.svg"
