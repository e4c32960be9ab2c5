#!/usr/bin/env bash
# Starts the real window under Xvfb (xcb platform), runs the analysis on a
# folder, sorts the extension list by size, opens the extension chart beside
# the window and saves screenshots.
#   bash tools/screenshot.sh [FOLDER] [OUT.png]
# Defaults: /usr/share/doc and build/screenshots/window.png; the progress
# dialog goes to the same folder as progress.png (progress-en.png for
# English). The window is Korean unless EXTSCAN_LANG says otherwise:
#   EXTSCAN_LANG=en bash tools/screenshot.sh /usr/share/doc build/screenshots/window-en.png
#   SCREEN=1024x768 bash tools/screenshot.sh /usr/share/doc build/screenshots/screen-1024.png
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
folder="${1:-/usr/share/doc}"
out="${2:-$root/build/screenshots/window.png}"
build="${BUILD_DIR:-$root/build}"
mkdir -p "$(dirname "$out")"
export EXTSCAN_LANG="${EXTSCAN_LANG:-ko}"
progress="$(dirname "$out")/progress.png"
[ "$EXTSCAN_LANG" = ko ] || progress="$(dirname "$out")/progress-$EXTSCAN_LANG.png"

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DEXTSCAN_BUILD_UI=ON >/dev/null
else
  cmake -S "$root" -B "$build" -DEXTSCAN_BUILD_UI=ON >/dev/null
fi
cmake --build "$build" --target extscan_screenshot >/dev/null

# A fixed screen and dpi, so that every run gives the same picture. With
# SCREEN (such as SCREEN=1024x768) the main window stands in the middle of a
# screen of that size and the picture is the whole screen, the chart where
# the window placed it.
screen="1400x900"
if [ -n "${SCREEN:-}" ]; then
  screen="$SCREEN"
  export EXTSCAN_SCREENSHOT_WHOLE_SCREEN=1
fi
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 ${screen}x24 -dpi 96" \
  "$build/tools/extscan_screenshot" "$folder" "$out" "$progress"
