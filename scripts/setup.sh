#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs. Without an argument only
# what building and running the program need (scripts/run.sh); with --test
# also the tools of the tests, the benchmarks, the fuzz targets and the
# package check (scripts/test.sh).
#   bash scripts/setup.sh [--test]
# Runs apt-get as root, or through sudo; does nothing when all packages are present.
set -euo pipefail

# Building: compiler, build tools, Qt 6, Qt Linguist's tools (lupdate,
# lrelease, their CMake functions), ICU, GIO, libxlsxwriter, RapidJSON and zlib
# (saved scans). Running: the MIME
# database (which program opens what), a font with Hangul and Qt's own
# translations (the standard buttons and dialogs in the window's language).
RUN_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  libicu-dev libglib2.0-dev libxlsxwriter-dev rapidjson-dev zlib1g-dev
  shared-mime-info fonts-nanum
)
# Tests (GoogleTest, minizip to read workbooks back, locales for the locale
# tests, Python for the CLI's read-back), benchmarks (Google Benchmark,
# hyperfine, time, gdu and ncdu (also read and write saved scans in the tests); libfuse3 and fuse3 for the slow FUSE file system), the fuzz targets (clang), the package check
# (desktop-file-utils) and the screenshot (Xvfb, ImageMagick).
TEST_PACKAGES=(
  libminizip-dev libgtest-dev libgmock-dev locales python3
  libbenchmark-dev hyperfine time gdu ncdu
  libfuse3-dev fuse3
  clang libclang-rt-14-dev
  desktop-file-utils
  xvfb xauth x11-apps imagemagick
)

PACKAGES=("${RUN_PACKAGES[@]}")
case "${1:-}" in
  "") ;;
  --test) PACKAGES+=("${TEST_PACKAGES[@]}") ;;
  *) echo "usage: bash scripts/setup.sh [--test]" >&2; exit 2 ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
