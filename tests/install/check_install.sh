#!/usr/bin/env bash
# Installs the build into a scratch root as a package would (prefix /usr) and checks what
# lands there: the program and the checker, its help documents where the program looks for them, and the
# desktop entry, icons and metadata as the desktop's own validators see them.
#   check_install.sh BUILD_DIR BIN_DIR HELP_FROM_BIN
set -euo pipefail
build=$1 bindir=$2 help_from_bin=$3
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

usr=$root/usr
id=org.quorvex.Quorvex
[ -x "$usr/$bindir/quorvex" ] || fail "no program at usr/$bindir/quorvex"
# The checker beside it, as a build script runs it: 0 for a clean config, 1 for a broken one.
check=$usr/$bindir/quorvex-check
if [ -x "$check" ]; then
  printf 'class CfgPatches\r\n{\r\n};\r\n' >"$root/clean.cpp"
  printf 'class CfgPatches\r\n{\r\n' >"$root/broken.cpp"
  "$check" "$root/clean.cpp" >/dev/null || fail "quorvex-check refused a clean config"
  status=0
  "$check" "$root/broken.cpp" >/dev/null || status=$?
  [ "$status" -eq 1 ] || fail "quorvex-check exited $status on a broken config, not 1"
else
  fail "no checker at usr/$bindir/quorvex-check"
fi

# The program looks for the installed documents at this path from its own folder.
help=$usr/$bindir/$help_from_bin
for doc in Vantry.htm Tholmer.htm README.htm help.css; do
  [ -s "$help/$doc" ] || fail "no help document $doc at usr/$bindir/$help_from_bin"
done

# The PNG header holds width and height as two 32-bit numbers from byte 16.
png_size() {
  od -An -tu1 -j16 -N8 "$1" |
    awk '{ printf "%dx%d", $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }'
}
icons=$usr/share/icons/hicolor
[ -s "$icons/scalable/apps/$id.svg" ] || fail "no scalable icon"
for size in 48 256; do
  png=$icons/${size}x${size}/apps/$id.png
  if [ ! -s "$png" ]; then
    fail "no ${size} px icon"
  elif [ "$(png_size "$png")" != "${size}x${size}" ]; then
    fail "the ${size} px icon is $(png_size "$png")"
  fi
done

desktop=$usr/share/applications/$id.desktop
metainfo=$usr/share/metainfo/$id.metainfo.xml
if ! out=$(desktop-file-validate "$desktop" 2>&1) || [ -n "$out" ]; then
  fail "desktop-file-validate: $out"
fi
appstreamcli validate --no-net "$metainfo" >&2 || fail "appstreamcli validate"
# The whole tree: the metadata's desktop entry and icon are where it says.
appstreamcli validate-tree --no-net "$root" >&2 || fail "appstreamcli validate-tree"

[ "$failures" -eq 0 ] && echo "install tree complete and valid"
exit "$failures"
