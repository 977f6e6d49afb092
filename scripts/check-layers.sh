#!/usr/bin/env bash
# The layering check: every file under src/ includes only its own layer and
# the layers below it, and only the platform layer includes the libraries of
# the operating system, the window, the sound and the network.
# Prints each offending file, line and include, and fails when there is one.
# Usage: check-layers.sh [source folder], src/ of this project by default.
set -euo pipefail
root=${1:-$(dirname "$0")/../src}
cd "$root"

# The layers, bottom first. A file belongs to the longest folder that starts
# its path; so does an include.
layers=(
  platform
  engine/base
  engine/object
  engine/media
  engine/net
  engine/app
  game/text
  game/records
  game/effects
  game/menu
  game/core
  game/enemies
  game/weapons
  game/bosses
  game/waves
  game/cutscenes
  game/matchmaking
  game/frontend
  game/app
  main.cpp
)

# The upward includes that the game's nature asks for, as "lower higher"
# pairs of layers, each with its reason. Nothing else may include upward.
declare -A upward_allows=(
  ['game/enemies game/weapons']='an enemy fires its shots and a shot hits the enemies'
  ['game/core game/weapons']='a player owns a gun and its add-ons, a dock holds satellites, and the controller gives weapons'
  ['game/core game/enemies']='the groups pace enemies, multiply the basic kinds, and the controller drops atoms'
)

# Headers that only src/platform may include, as patterns of the include's
# path. A backend folder may take some of them: see backend_allows.
platform_headers='^(SDL|SDL2/|epoxy/|GL/|GLES|EGL/|X11/|ft2build\.h|freetype/|vorbis/|ogg/|curl/|sys/|unistd\.h|fcntl\.h|netdb\.h|netinet/|arpa/|net/|ifaddrs\.h|poll\.h|pthread\.h|dlfcn\.h|dirent\.h|spawn\.h|execinfo\.h|signal\.h|termios\.h|linux/)'
# The OpenGL backend of the media layer draws through SDL's OpenGL context.
declare -A backend_allows=(
  [engine/media/opengl]='^(SDL|epoxy/)'
)

# Sets `layer` to the index of the path's layer, -1 for none. Each path's
# answer is kept: the same headers are included thousands of times.
declare -A layer_cache=()
layer_of() {
  local path=$1 best_length=0 index
  if [[ -n ${layer_cache[$path]:-} ]]; then
    layer=${layer_cache[$path]}
    return
  fi
  layer=-1
  for index in "${!layers[@]}"; do
    local candidate=${layers[$index]}
    if [[ $path == "$candidate" || $path == "$candidate"/* ]] && ((${#candidate} > best_length)); then
      layer=$index
      best_length=${#candidate}
    fi
  done
  layer_cache[$path]=$layer
}

failures=0
report() {
  echo "$1"
  failures=$((failures + 1))
}

# One grep reads every file, in the order of their sorted paths.
while IFS= read -r match; do
  file=${match%%:*}
  rest=${match#*:}
  line=${rest%%:*}
  text=${rest#*:}
  relative=${file#./}
  layer_of "$relative"
  own=$layer
  folder=${relative%/*}
  if [[ $text =~ \#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
    target=${BASH_REMATCH[1]}
    layer_of "$target"
    if ((layer > own)) && [[ -z ${upward_allows["${layers[$own]} ${layers[$layer]}"]:-} ]]; then
      report "src/$relative:$line: includes \"$target\" from the higher layer ${layers[$layer]}"
    fi
  elif [[ $text =~ \#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
    target=${BASH_REMATCH[1]}
    [[ $relative == platform/* ]] && continue
    [[ $target =~ $platform_headers ]] || continue
    allowed=${backend_allows[$folder]:-}
    [[ -n $allowed && $target =~ $allowed ]] && continue
    report "src/$relative:$line: includes <$target>, which only src/platform may include"
  fi
done < <(find . -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
  xargs -0 -r grep -H -n -E '^[[:space:]]*#[[:space:]]*include' || true)

if ((failures > 0)); then
  echo "Layering check: $failures include(s) break the layers (bottom first: ${layers[*]})." >&2
  exit 1
fi
echo "Layering check: every include stays within its layer or below."
