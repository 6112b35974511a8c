#!/usr/bin/env bash
# Builds the .deb of a build folder and checks it as a user's machine and a packager see it: the
# package's fields, dependencies and files, its copyright, changelog, manual pages and menu entry,
# lintian's verdict, and that the installed programs work: the window starts in an empty folder
# (under a window manager when one is installed), makes its database there and quits cleanly, and
# the bash completion offers the versions and presets of that database.
#   check_package.sh BUILD_FOLDER
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "FAILED: no display and no xvfb-run" >&2; exit 1; }
  exec xvfb-run -a -s "-screen 0 1600x1200x24" "$0" "$@"
fi
build="$(cd "$1" && pwd)"
scratch="$(mktemp -d)"
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}
app_id=org.voraroz.voraroz_patcher
doc=./usr/share/doc/voraroz-patcher

echo "== Package"
(cd "$scratch" && cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1) ||
  { cat "$scratch/cpack.log"; fail "cpack could not build the package"; }
deb="$(ls "$scratch"/out/*.deb)"
dpkg-deb --info "$deb"
[ "$(dpkg-deb --field "$deb" Package)" = voraroz-patcher ] || fail "package name"
depends="$(dpkg-deb --field "$deb" Depends)"
for library in libwxgtk3.2 libwxbase3.2 libsqlite3-0 libc6 libstdc++6; do
  echo "$depends" | grep -q "$library" || fail "Depends does not name $library: $depends"
done
description="$(dpkg-deb --field "$deb" Description)"
if echo "$description" | grep -q ";"; then fail "the description holds a stray \";\": $description"; fi
[ "$(echo "$description" | wc -l)" -gt 1 ] || fail "the description has no long text: $description"

echo "== Files"
dpkg-deb --contents "$deb" | awk '{print $6}' > "$scratch/contents"
for file in ./usr/bin/voraroz-patcher ./usr/bin/voraroz \
            ./usr/share/man/man1/voraroz-patcher.1.gz ./usr/share/man/man1/voraroz.1.gz \
            ./usr/share/bash-completion/completions/voraroz \
            $doc/copyright $doc/changelog.gz $doc/THIRD-PARTY.md \
            ./usr/share/applications/$app_id.desktop \
            ./usr/share/metainfo/$app_id.metainfo.xml \
            ./usr/share/icons/hicolor/16x16/apps/$app_id.png \
            ./usr/share/icons/hicolor/32x32/apps/$app_id.png \
            ./usr/share/icons/hicolor/48x48/apps/$app_id.png \
            ./usr/share/icons/hicolor/scalable/apps/$app_id.svg; do
  grep -qx "$file" "$scratch/contents" || fail "the package lacks $file"
done

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
for program in voraroz-patcher voraroz; do
  file "$root/usr/bin/$program" | grep -q ", stripped" || fail "$program is not stripped"
done
# One licence everywhere: the copyright file, the metainfo (and LICENSE and the About box).
copyright="$root/${doc#./}/copyright"
head -1 "$copyright" | grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
  fail "the copyright file is not in Debian's machine-readable format"
for licence in Expat wxWindows BSD-3-clause public-domain; do
  grep -qx "License: $licence" "$copyright" || fail "the copyright file gives no licence text for $licence"
done
grep -q "<project_license>MIT</project_license>" "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
  fail "the metainfo's project_license is not MIT"
version="$(dpkg-deb --field "$deb" Version)"
zcat "$root/${doc#./}/changelog.gz" | head -1 | grep -q "^voraroz-patcher ($version)" ||
  fail "the changelog does not start with version $version"
for page in voraroz-patcher voraroz; do
  zcat "$root/usr/share/man/man1/$page.1.gz" | grep -q "^\.SH NAME" || fail "the manual page of $page"
done

desktop="$root/usr/share/applications/$app_id.desktop"
grep -qx "Exec=voraroz-patcher --choose-folder %F" "$desktop" || fail "the menu entry's command"
grep -qx "Icon=$app_id" "$desktop" || fail "the menu entry's icon"
window_class="$(sed -n 's/^StartupWMClass=//p' "$desktop")"
[ -n "$window_class" ] || fail "the menu entry names no StartupWMClass"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --pedantic --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "appstreamcli validate"
else
  echo "appstreamcli not installed: metainfo not validated"
fi

echo "== lintian"
if command -v lintian >/dev/null; then
  # Informational tags are shown too; only errors fail the package.
  lintian --display-info "$deb" 2>&1 | grep -v "^running with root privileges" | tee "$scratch/lintian.log" || true
  if grep -q "^E:" "$scratch/lintian.log"; then fail "lintian reports errors"; fi
else
  echo "lintian not installed: package not checked by it"
fi

echo "== The installed program starts in an empty folder"
# A window manager, when installed, shows the window as a desktop does: decorations are added
# after the window is mapped, which is where the toolkit once complained.
if command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 &
  pids+=($!)
  sleep 1
fi
game="$scratch/game"
mkdir -p "$game"
(cd "$game" && exec "$root/usr/bin/voraroz-patcher") >"$scratch/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")
started=0
for _ in $(seq 1 120); do
  kill -0 "$program_pid" 2>/dev/null || break
  # The database is made, and the built-in version seeded, before the window is shown.
  if [ -s "$game/Voraroz Patcher.db" ] && grep -q "UIM06_OFFS" "$game/Voraroz Patcher.db" 2>/dev/null; then
    sleep 1
    kill -0 "$program_pid" 2>/dev/null && started=1
    break
  fi
  sleep 0.5
done
[ $started -eq 1 ] || { cat "$scratch/program.log"; fail "the installed program did not start"; }
if command -v xdotool >/dev/null; then
  # Docks group the window with its menu entry by the window's class.
  timeout 60 xdotool search --sync --onlyvisible --class "^$window_class\$" >/dev/null ||
    fail "no window of class \"$window_class\", which the menu entry names"
fi
kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
if grep -q "CRITICAL" "$scratch/program.log"; then
  cat "$scratch/program.log"
  fail "the toolkit printed a critical warning at start"
fi

echo "== Bash completion of the installed voraroz"
# Prints what completing the last of the words gives, one a line, sorted; run in FOLDER.
complete_in() {
  local folder=$1
  shift
  (cd "$folder" && PATH="$root/usr/bin:$PATH" bash -c '
     source "$1"
     shift
     COMP_WORDS=("$@")
     COMP_CWORD=$(($# - 1))
     _voraroz
     printf "%s\n" "${COMPREPLY[@]}"' _ "$root/usr/share/bash-completion/completions/voraroz" voraroz "$@") |
    sort | paste -sd' '
}
# Each row: the folder, the expected completions, then the words typed (the last one completed).
typed=()
while IFS='|' read -r folder expected words; do
  eval "typed=($words)"
  got="$(complete_in "$folder" "${typed[@]}")"
  [ "$got" = "$expected" ] || fail "completing \"voraroz $words\" in $folder gave \"$got\", not \"$expected\""
done <<ROWS
$game|patch presets|p
$game|UIM06|show ''
$game|1|patch UIM06 ''
$game|--quiet|compare UIM06 1 --q
$game|Voraroz Patcher.db|import UIM06 Vor
$scratch|UIM06|--db '"$game/Voraroz Patcher.db"' presets ''
$scratch|1|export --db '$game/Voraroz\ Patcher.db' UIM06 ''
$scratch||show ''
ROWS

echo "== Quitting ends cleanly and saves the settings, on an account without ~/.config"
if command -v xdotool >/dev/null; then
  home="$scratch/home"
  mkdir -p "$home"
  # A display of its own, so that the keys reach this program only.
  status=0
  timeout 120 xvfb-run -a -s "-screen 0 1600x1200x24" bash -c '
    (cd "$1" && HOME="$2" exec "$3") >"$4" 2>&1 &
    program=$!
    window="$(xdotool search --sync --onlyvisible --class "Voraroz Patcher" | head -1)"
    sleep 1
    # Ctrl+Q is the Quit command of the File menu (Alt+F4 belongs to the window manager).
    xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+q
    wait "$program"' _ "$game" "$home" "$root/usr/bin/voraroz-patcher" "$scratch/quit.log" ||
    status=$?
  [ "$status" -eq 0 ] || { cat "$scratch/quit.log"; fail "the program did not end cleanly on Quit (status $status)"; }
  [ -s "$home/.config/voraroz-patcher.conf" ] || fail "Quit did not save the settings in ~/.config"
else
  echo "xdotool not installed: quitting not checked"
fi
echo "package checks passed"
