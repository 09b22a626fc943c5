#!/usr/bin/env bash
# Makes the Debian package from the build, unpacks it into a scratch root (dpkg -x) and
# runs the unpacked program's --version there with no display at all.
#   check_package.sh BUILD_DIR VERSION
set -euo pipefail
build=$1 version=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; exit 1; }
debs=("$scratch"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: no single .deb made" >&2; exit 1; }
deb=${debs[0]}

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
# The package names alone, without versions or alternatives.
names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*//; s/ //g')
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6; do
  grep -qxF "$lib" <<<"$names" || fail "Depends lacks $lib"
done
[ "$(dpkg-deb --field "$deb" Version)" = "$version" ] || fail "package version is not $version"

dpkg -x "$deb" "$scratch/root"
program=$scratch/root/usr/bin/quorvex
[ -x "$program" ] || { echo "FAIL: no usr/bin/quorvex in the package" >&2; exit 1; }
[ -s "$scratch/root/usr/share/quorvex/help/Vantry.htm" ] || fail "no help documents"
got=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --version 2>&1) ||
  fail "--version failed: $got"
[ "$got" = "quorvex $version" ] || fail "--version printed '$got', not 'quorvex $version'"
printf 'class CfgPatches\r\n{\r\n};\r\n' >"$scratch/clean.cpp"
"$scratch/root/usr/bin/quorvex-check" "$scratch/clean.cpp" >/dev/null ||
  fail "the packaged quorvex-check refused a clean config"

[ "$failures" -eq 0 ] && echo "package $(basename "$deb") unpacks and runs"
exit "$failures"
