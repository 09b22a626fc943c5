#!/usr/bin/env bash
# Drives the Windows program's real window under Wine, on the X display in DISPLAY, with the
# keyboard as a user does, and checks what Windows does for it:
#   - started in a folder named outside ASCII, it makes its working files and its lock
#     there and paints its window (a picture is left in WORK/window.png);
#   - a second copy started in the same folder is refused by the lock, says so, and leaves
#     the first one's files alone;
#   - Help > the attribute reference opens in the default browser (Wine's browser setting
#     points to one that notes what it is given);
#   - with every section ticked, File > Save Config File saves through Windows' own dialog
#     under a name outside ASCII, with CR LF line ends and the program's own code page;
#     File > Open Config File opens it again through Windows' dialog, and the text generated
#     after that is the text saved.
#   drive_window.sh EXE WORK
# EXE is the program (a Linux path), run in Wine's prefix WINEPREFIX; WORK a scratch
# folder, made afresh.
set -euo pipefail
exe=$1 work=$2
rm -rf "$work"
start="$work/Wörk 東京" # the folder the program starts in
mkdir -p "$start"
failures=0
# A failure is reported with a picture of the screen as it was, in WORK/fail-N.png.
fail() {
  failures=$((failures + 1))
  echo "FAIL: $* (the screen: $work/fail-$failures.png)" >&2
  import -window root "$work/fail-$failures.png" 2>/dev/null || true
}
. "$(dirname "$0")/wait_for.sh"
# The shown windows titled exactly TITLE (xdotool's own search ignores letter case, and
# the main window is QUORVEX where a message box is quorvex).
windows_titled() {
  local id
  for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
    [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ] && echo "$id"
  done
  return 0
}
shown() { [ -n "$(windows_titled "$1")" ]; }
# Gives the keyboard to window ID: a click at X Y inside it (default 12 12, the margin of a
# message box) makes it Windows' active window. There is no window manager on the virtual
# display, and Wine sends the keys to the window it holds active.
click_in() {
  xdotool mousemove --window "$1" "${2:-12}" "${3:-12}" click 1 >/dev/null 2>&1 || true
}
# The same for the first window titled TITLE, at X Y.
focus() {
  local id
  id=$(windows_titled "$1" | head -1)
  [ -n "$id" ] || return 0
  click_in "$id" "${2:-12}" "${3:-12}"
  sleep 0.5
}
gone() { ! kill -0 "$1" 2>/dev/null; }
# Answers the message box of that title with its default button: waits for it, then gives
# each window of that title the keyboard and presses Return until none is left. Fails when
# no such box comes or it will not go.
answer() {
  wait_for shown "$1" || return 1
  local id
  for _ in 1 2 3 4 5; do
    for id in $(windows_titled "$1"); do
      click_in "$id"
      sleep 0.3
      xdotool key --clearmodifiers Return
      sleep 1
    done
    shown "$1" || return 0
  done
  return 1
}
keys() {
  xdotool key --clearmodifiers --delay 150 "$@"
  sleep 1
}
typed() {
  xdotool type --clearmodifiers --delay 60 "$1"
  sleep 0.5
}
# Text outside ASCII arrives through the clipboard, as a paste: Wine does not follow the
# keyboard map that xdotool changes for each such letter it types.
pasted() {
  printf '%s' "$1" | xclip -selection clipboard
  sleep 0.3
  keys ctrl+v
}
started_copies=()
trap 'for p in "${started_copies[@]}"; do kill "$p" 2>/dev/null || true; done' EXIT
start_copy() {
  (cd "$start" && QT_QPA_PLATFORM=windows exec wine "$exe") >>"$work/program.log" 2>&1 &
  started_copies+=($!)
}

# The default browser: Wine hands a document to the programs listed here, once .htm is
# known as a web page.
cat >"$work/browser" <<'BROWSER'
#!/bin/sh
printf '%s\n' "$@" >>"$(dirname "$0")/browser.log"
BROWSER
chmod +x "$work/browser"
wine reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /d "$work/browser" /f >/dev/null 2>&1
wine reg add 'HKCR\.htm' /ve /d htmlfile /f >/dev/null 2>&1

start_copy
first=${started_copies[0]}
if ! wait_for shown QUORVEX; then
  fail "the window did not show within a minute"
  exit 1
fi
sleep 2
for f in CfgInfoTemp.DAT CfgMusicTemp.DAT CfgWeaponTemp.DAT CfgAmmoTemp.DAT CfgModelsTemp.DAT \
  CfgVehiclesTemp.DAT .quorvex.lock; do
  [ -e "$start/$f" ] || fail "no $f in the start folder"
done

# A second copy: the lock refuses it.
before=$(ls -l --time-style=+%s.%N "$start")
start_copy
second=${started_copies[1]}
if answer quorvex; then
  wait_for gone "$second" || fail "the refused copy did not end"
else
  fail "the second copy showed no message"
fi
[ "$(ls -l --time-style=+%s.%N "$start")" = "$before" ] || fail "the refused copy touched the files"
gone "$first" && fail "the first copy ended"

# Help > the attribute reference: the menu bar by its key, Help is the fourth item.
focus QUORVEX 60 40
keys alt Right Right Right Down Return
wait_for test -s "$work/browser.log" || fail "no help document reached the browser"
grep -q 'Vantry.htm' "$work/browser.log" 2>/dev/null ||
  fail "the browser was given $(cat "$work/browser.log" 2>/dev/null) and not Vantry.htm"

# A header with letters of the 8-bit code page, every section ticked, saved.
focus QUORVEX 60 40
pasted "Café €5"
keys Tab
typed "TST_Pack"
# Edit3, Edit4, then Edit5 (the required version), the preview, Edit7, then the six
# section switches.
keys Tab Tab Tab
typed "1.85"
keys Tab Tab Tab
for _ in 1 2 3 4 5 6; do keys space Tab; done
keys F5
saved="$start/Bücher Жук.CPP"
keys ctrl+s
if wait_for shown 'Save Config.CPP File'; then
  focus 'Save Config.CPP File'
  keys Home shift+End # the name the dialog offers, replaced
  pasted "Bücher Жук"
  keys Return
  answer quorvex || fail "the File : message was not shown or not answered"
else
  fail "no save dialog"
fi
if [ -f "$saved" ]; then
  [ "$(sed -n 3p "$saved")" = "$(printf '//Caf\xe9 \x805\r')" ] ||
    fail "the comment is not in code page 1252: $(sed -n 3p "$saved" | od -c | head -2)"
  [ "$(grep -c $'\r$' "$saved")" = "$(wc -l <"$saved")" ] || fail "a saved line without CR LF"
  for section in CfgSounds CfgMusic CfgAmmo CfgWeapons CfgModels CfgVehicles; do
    grep -q "^class $section" "$saved" || fail "no $section in the saved file"
  done
  # The checker beside the program finds nothing wrong in it.
  checker=$(dirname "$exe")/quorvex-check.exe
  (cd "$start" && wine "$checker" "$(basename "$saved")") >"$work/check.txt" 2>&1 ||
    fail "quorvex-check.exe on the saved file: $(head -3 "$work/check.txt")"
else
  fail "nothing saved as $saved ($(ls "$start"))"
fi

# New Config File, then File > Open Config File through Windows' dialog.
focus QUORVEX 60 40
keys ctrl+n
answer Confirm || fail "no question before a new config file"
focus QUORVEX 60 40
keys alt Down Down Down Return
answer Confirm || fail "no question before opening"
if wait_for shown 'Open Config.CPP File'; then
  focus 'Open Config.CPP File'
  keys Home shift+End # the name the dialog offers, replaced
  pasted "Bücher Жук.CPP"
  keys Return
else
  fail "no open dialog"
fi
sleep 2
focus QUORVEX 60 40
keys F5
sleep 2
if [ -f "$saved" ] && ! diff <(sed 2d "$saved") <(sed 2d "$start/Temporary.cpp") >/dev/null; then
  fail "the text generated after opening differs from the text saved"
  diff <(sed 2d "$saved") <(sed 2d "$start/Temporary.cpp") | head -10 >&2 || true
fi

import -window root "$work/window.png"
colours=$(identify -format %k "$work/window.png")
[ "$colours" -gt 16 ] || fail "the screen holds $colours colours: nothing painted"
echo "drive_window: a picture of the screen is in $work/window.png"

kill "$first" 2>/dev/null || true
if [ "$failures" -gt 0 ]; then
  echo "drive_window: $failures failed" >&2
  exit 1
fi
echo "drive_window: every check passed"
