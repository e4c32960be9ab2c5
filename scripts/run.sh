#!/usr/bin/env bash
# Builds the program (Release, in build/) and starts its window, on the
# folder given as argument if there is one (bash scripts/run.sh [FOLDER]). Missing
# packages are installed first. Without a display it says so and shows how to
# run the command-line scanner instead.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DEXTSCAN_BUILD_UI=ON
cmake --build build

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<'MSG'
There is no display here (neither DISPLAY nor WAYLAND_DISPLAY is set), so the
window of extscan cannot open. The command-line scanner runs without one:

  build/cli/extscan-cli --files /usr/share

(give it any folder in place of /usr/share).
MSG
  exit 1
fi

exec build/app/extscan "$@"
