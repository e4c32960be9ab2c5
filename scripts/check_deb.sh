#!/usr/bin/env bash
# Builds the Debian package from a configured build folder and checks what is
# in it: the executable (still carrying its version note after stripping, and
# its English translation),
# the About box's picture, the desktop entry (validated) and the icons.
#   bash scripts/check_deb.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"

rm -f "$build"/extscan_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/extscan_*.deb)
deb="${debs[0]}"
[ -f "$deb" ] || { echo "no package built in $build" >&2; exit 1; }

echo "== $deb" >&2
dpkg-deb -f "$deb" Package Version Architecture Depends Recommends >&2
contents="$(dpkg-deb -c "$deb")"
echo "$contents" >&2

status=0
expect() {
  if ! grep -qE "^-[rwx-]+ .* \./usr/$1\$" <<<"$contents"; then
    echo "missing from the package: /usr/$1" >&2
    status=1
  fi
}
expect "bin/extscan"
expect "bin/extscan-cli"
expect "bin/extscan.ico"
expect "share/applications/extscan.desktop"
for size in 16 32 48 64 128; do expect "share/icons/hicolor/${size}x${size}/apps/extscan.png"; done
expect "share/icons/hicolor/scalable/apps/extscan.svg"
if ! grep -q '^Depends:.*libqt6widgets6' <(dpkg-deb -f "$deb"); then
  echo "the package does not depend on the Qt libraries" >&2
  status=1
fi

unpacked="$(mktemp -d)"
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
if ! readelf -n "$unpacked/usr/bin/extscan" | grep -q '^ *extscan '; then
  echo "the packaged executable has lost its version note" >&2
  status=1
fi
# The English translation is embedded: the program names it among the known
# languages when asked for one it has not.
known="$(QT_QPA_PLATFORM=offscreen "$unpacked/usr/bin/extscan" --lang=xx 2>&1 >/dev/null || true)"
if ! grep -q 'known: ko, en' <<<"$known"; then
  echo "the packaged executable carries no English translation: $known" >&2
  status=1
fi
if ! desktop-file-validate "$unpacked/usr/share/applications/extscan.desktop"; then
  echo "the desktop entry does not validate" >&2
  status=1
fi
[ "$status" -eq 0 ] && echo "package contents OK" >&2
exit "$status"
