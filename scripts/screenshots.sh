#!/usr/bin/env bash
# Plays the start of the game on a virtual X display with scripted keys and
# saves what a player sees (the name is typed at full speed): the prologue, the main menu, the way
# to a solo game and the game in flight.
#   scripts/screenshots.sh [build folder, default build] [picture folder]
# Needs xvfb, xdotool and imagemagick.
set -euo pipefail
build=$(realpath "${1:-build}")
out=$(realpath -m "${2:-$build/screenshots}")
for tool in xvfb-run xdotool import; do
  command -v "$tool" >/dev/null || { echo "Please install xvfb, xdotool and imagemagick." >&2; exit 1; }
done
if [[ -z "${KESTROV_SCREENSHOTS_DISPLAY:-}" ]]; then
  exec env KESTROV_SCREENSHOTS_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$out"
fi

mkdir -p "$out"
user=$(mktemp -d)
XDG_DATA_HOME=$user SDL_AUDIODRIVER=dummy "$build/bin/Kestrov" >"$out/output.txt" 2>&1 &
game=$!
trap 'kill $game 2>/dev/null; wait; cp "$user"/Tessamo/Kestrov/*/Kestrov.log "$out/" 2>/dev/null; rm -rf "$user"' EXIT

# Waits, then saves the screen; a tick of the sanitised build is slow.
shot() {
  sleep "$1"
  import -window root "$out/$2.png"
  echo "$out/$2.png"
}
# Clicks a point of the menus (800 x 480 units, the origin in the middle, y
# up) as the full-screen picture shows them on Xvfb's 1280 x 1024 screen.
press() {
  xdotool mousemove $(((400 + $1) * 8 / 5)) $((128 + (240 - $2) * 8 / 5)) click 1
}
# A bare X server gives the keys to the window under the pointer.
xdotool search --sync --name Zentharo >/dev/null
xdotool mousemove 640 512
# The maker's splash lasts a few seconds at most, so the first picture
# catches the prologue's opening line; its title logo and story roll follow.
shot 8 prologue
shot 6 prologue-logo
shot 9 prologue-story
# A click skips the rest of the prologue.
xdotool click 1
shot 3 name-entry
xdotool type --delay 15 adalind
xdotool key Return
shot 3 main-menu
press 0 -50
shot 3 start-game
press 305 -200
shot 3 solo-career
press 305 -200
shot 6 solo-intro
# Released fire skips one scene of the opening story at a time.
for scene in 1 2 3 4 5 6; do
  xdotool keydown space sleep 0.3 keyup space sleep 1
done
shot 8 solo-game
xdotool mousemove 640 900 keydown space
shot 1.5 solo-game-firing
xdotool mousemove 300 900
shot 1.5 solo-game-flying
xdotool keyup space
# The game reads keys once a frame, and a frame of the sanitised build
# outlasts a scripted tap: the key is held for a while.
hold() {
  xdotool keydown "$1" sleep 0.3 keyup "$1"
}
hold Escape
shot 3 solo-game-paused
hold Escape
shot 3 solo-game-resumed
