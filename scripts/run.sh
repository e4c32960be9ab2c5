#!/usr/bin/env bash
# Builds the program (the release preset: Release, in build/, no tests) and
# starts its window, on the folder given as argument if there is one
# (bash scripts/run.sh [FOLDER]). Missing packages of building and running
# are installed first. Without a display it says so and shows how to
# run the command-line scanner instead.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

bash scripts/setup.sh
cmake --preset release
cmake --build --preset release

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
