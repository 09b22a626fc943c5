#!/usr/bin/env bash
# Checks the Windows zip and installer as a user meets them, under Wine in a fresh prefix
# on a virtual display:
#   - the zip holds the programs, the DLLs, the plugins and the help documents, none of the
#     tests' parts; unpacked into any folder, its programs run from another one;
#   - the installer installs silently (/S) for the user alone: the program in the user's
#     programs folder, a Start menu entry, an uninstaller listed for the user; the installed
#     program runs, and its window is driven through a whole config (drive_window.sh);
#     the uninstaller takes it all away again.
#   check_packages.sh ZIP INSTALLER VERSION
set -euo pipefail
zip=$1 installer=$2 version=$3
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
scratch=$(dirname "$zip")/check
rm -rf "$scratch"
mkdir -p "$scratch/elsewhere"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

. "$root/scripts/wine-env.sh"
. "$here/wait_for.sh"
xvfb_start
wine_start "$scratch/wine"
windows_path() { wine cmd /c "echo $1" 2>/dev/null | tr -d '\r'; }

# Runs PROGRAM ARGS... from the folder "elsewhere"; prints its output without CR.
run() { (cd "$scratch/elsewhere" && wine "$@" 2>/dev/null | tr -d '\r'); }
# The command-line programs of a folder: the version, and a clean and a broken config.
check_programs() {
  local dir=$1 what=$2 status
  [ "$(run "$dir/quorvex.exe" --version)" = "quorvex $version" ] ||
    fail "$what: quorvex.exe --version said '$(run "$dir/quorvex.exe" --version)'"
  printf 'class CfgPatches\r\n{\r\n};\r\n' >"$scratch/elsewhere/clean.cpp"
  printf 'class CfgPatches\r\n{\r\n' >"$scratch/elsewhere/broken.cpp"
  run "$dir/quorvex-check.exe" clean.cpp >/dev/null || fail "$what: quorvex-check refused a clean config"
  status=0
  run "$dir/quorvex-check.exe" broken.cpp >/dev/null || status=$?
  [ "$status" -eq 1 ] || fail "$what: quorvex-check exited $status on a broken config, not 1"
}

echo "check_packages: the zip"
listed=$(unzip -Z1 "$zip")
for f in quorvex.exe quorvex-check.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll libstdc++-6.dll \
  libgcc_s_seh-1.dll libwinpthread-1.dll platforms/qwindows.dll styles/qwindowsvistastyle.dll \
  help/README.htm help/Tholmer.htm help/Vantry.htm help/help.css; do
  grep -qx "quorvex-$version/$f" <<<"$listed" || fail "the zip has no $f"
done
for f in Qt6Test.dll platforms/qoffscreen.dll unit_tests.exe quorvex-scenarios.exe; do
  grep -qx "quorvex-$version/$f" <<<"$listed" && fail "the zip holds the tests' $f"
done
unzip -q "$zip" -d "$scratch/any folder"
unpacked="$scratch/any folder/quorvex-$version"
check_programs "$unpacked" zip

echo "check_packages: the installer"
wine "$installer" /S # returns when the installer has finished
programs=$(winepath -u "$(windows_path '%LOCALAPPDATA%')")/Programs/Quorvex
menu=$(winepath -u "$(windows_path '%APPDATA%')")/Microsoft/Windows/Start\ Menu/Programs
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvex'
[ -f "$programs/quorvex.exe" ] || fail "nothing installed in $programs"
[ -f "$menu/Quorvex.lnk" ] || fail "no Start menu entry in $menu"
wine reg query "$key" /v UninstallString >/dev/null 2>&1 || fail "no uninstaller listed for the user"
wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvex' >/dev/null 2>&1 &&
  fail "the installer wrote to the machine's part of the registry"
if [ -f "$programs/quorvex.exe" ]; then
  check_programs "$programs" installed
  "$here/drive_window.sh" "$programs/quorvex.exe" "$scratch/window" || fail "the installed window"
  # The uninstaller runs from a copy of itself in the temporary folder and returns at once;
  # what it removes is waited for (Wine's server stays up for the whole check, so waiting
  # for it to end would never return).
  wine "$programs/Uninstall.exe" /S
  WAIT_SECONDS=120 wait_for test ! -e "$programs" || fail "the uninstaller left $(ls "$programs")"
  sleep 1
  [ ! -e "$menu/Quorvex.lnk" ] || fail "the uninstaller left the Start menu entry"
  wine reg query "$key" >/dev/null 2>&1 && fail "the uninstaller left its registry key"
fi

if [ "$failures" -gt 0 ]; then
  echo "check_packages: $failures failed" >&2
  exit 1
fi
echo "check_packages: the zip and the installer passed"
