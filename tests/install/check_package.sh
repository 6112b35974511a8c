#!/usr/bin/env bash
# Builds the .deb of a build folder and checks it as a user's machine sees it: the package's
# declared dependencies and files, its menu entry and AppStream metainfo, and that the installed
# program starts in an empty folder and makes its database there.
#   check_package.sh BUILD_FOLDER
set -euo pipefail
build="$(cd "$1" && pwd)"
scratch="$(mktemp -d)"
program_pid=""
cleanup() {
  if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}
app_id=org.voraroz.VorarozPatcher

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

echo "== Files"
dpkg-deb --contents "$deb" | awk '{print $6}' > "$scratch/contents"
for file in ./usr/bin/voraroz-patcher \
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
desktop="$root/usr/share/applications/$app_id.desktop"
grep -qx "Exec=voraroz-patcher --choose-folder" "$desktop" || fail "the menu entry's command"
grep -qx "Icon=$app_id" "$desktop" || fail "the menu entry's icon"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "appstreamcli validate"
else
  echo "appstreamcli not installed: metainfo not validated"
fi

echo "== The installed program starts in an empty folder"
if [ -z "${DISPLAY:-}" ]; then
  command -v xvfb-run >/dev/null || fail "no display and no xvfb-run"
  exec xvfb-run -a -s "-screen 0 1600x1200x24" "$0" "$@"
fi
game="$scratch/game"
mkdir -p "$game"
(cd "$game" && exec "$root/usr/bin/voraroz-patcher") >"$scratch/program.log" 2>&1 &
program_pid=$!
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
kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
program_pid=""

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
    # Alt+F4 is the Quit command of the File menu.
    xdotool windowfocus --sync "$window" key --clearmodifiers alt+F4
    wait "$program"' _ "$game" "$home" "$root/usr/bin/voraroz-patcher" "$scratch/quit.log" ||
    status=$?
  [ "$status" -eq 0 ] || { cat "$scratch/quit.log"; fail "the program did not end cleanly on Quit (status $status)"; }
  [ -s "$home/.config/voraroz-patcher.conf" ] || fail "Quit did not save the settings in ~/.config"
else
  echo "xdotool not installed: quitting not checked"
fi
echo "package checks passed"
