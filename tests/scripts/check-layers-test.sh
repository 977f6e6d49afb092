#!/usr/bin/env bash
# The layering check passes on the project's sources and fails, naming the
# file and the include, on a tree with a planted upward or platform include.
set -uo pipefail
check=$(dirname "$0")/../../scripts/check-layers.sh
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
failures=0
expect() {
  if ! grep -qF -- "$2" <<<"$1"; then
    echo "missing from the check's output: $2"
    failures=$((failures + 1))
  fi
}

"$check" || { echo "the project's own sources fail the check"; failures=$((failures + 1)); }

mkdir -p "$tree"/engine/base "$tree"/engine/media/opengl "$tree"/engine/app "$tree"/game/app "$tree"/game/records \
  "$tree"/game/effects "$tree"/game/core "$tree"/game/enemies "$tree"/game/weapons "$tree"/game/matchmaking "$tree"/platform
cat >"$tree"/engine/base/Low.h <<'SOURCE'
#include "engine/base/Other.h"
#include "platform/Clock.h"
#include <vector>
SOURCE
cat >"$tree"/engine/media/opengl/Backend.cpp <<'SOURCE'
#include <epoxy/gl.h>
#include "engine/object/OxaBase.h"
SOURCE
printf '#include <SDL.h>\n#include <sys/socket.h>\n' >"$tree"/platform/Window.cpp
cp "$tree"/engine/base/Low.h "$tree"/engine/app/High.h
printf '#include "game/records/Stats.h"\n#include "game/text/TextChecks.h"\n' >"$tree"/game/app/Screen.cpp
# The named two-way tie of the actors passes both ways.
printf '#include "game/weapons/Shot.h"\n#include "game/core/GameObject.h"\n' >"$tree"/game/enemies/Enemy.cpp
printf '#include "game/enemies/Enemy.h"\n' >"$tree"/game/weapons/Shot.cpp
"$check" "$tree" >/dev/null || { echo "a clean tree fails the check"; failures=$((failures + 1)); }

printf '#include <vector>\n#include "engine/app/Oxa.h"\n' >"$tree"/engine/base/Upward.cpp
printf '#include "game/app/GameGlobal.h"\n' >"$tree"/engine/app/Game.cpp
printf '#include <SDL.h>\n' >"$tree"/engine/media/Window.cpp
printf '#include <unistd.h>\n' >"$tree"/game/app/Sleep.cpp
printf '#include "game/records/Stats.h"\n#include "game/app/GameGlobal.h"\n' >"$tree"/game/records/Profiles.cpp
printf '#include "game/effects/Particle.h"\n#include "game/core/GameController.h"\n' >"$tree"/game/effects/Sound.cpp
printf '#include "game/frontend/ContextHighScores.h"\n' >"$tree"/game/matchmaking/Screen.cpp
printf '#include "game/bosses/Boss.h"\n' >"$tree"/game/weapons/Blast.cpp
output=$("$check" "$tree" 2>&1)
status=$?
[[ $status -ne 0 ]] || { echo "planted includes pass the check"; failures=$((failures + 1)); }
expect "$output" 'src/engine/base/Upward.cpp:2: includes "engine/app/Oxa.h" from the higher layer engine/app'
expect "$output" 'src/engine/app/Game.cpp:1: includes "game/app/GameGlobal.h" from the higher layer game/app'
expect "$output" 'src/engine/media/Window.cpp:1: includes <SDL.h>, which only src/platform may include'
expect "$output" 'src/game/app/Sleep.cpp:1: includes <unistd.h>, which only src/platform may include'
expect "$output" 'src/game/records/Profiles.cpp:2: includes "game/app/GameGlobal.h" from the higher layer game/app'
expect "$output" 'src/game/effects/Sound.cpp:2: includes "game/core/GameController.h" from the higher layer game/core'
expect "$output" 'src/game/matchmaking/Screen.cpp:1: includes "game/frontend/ContextHighScores.h" from the higher layer game/frontend'
expect "$output" 'src/game/weapons/Blast.cpp:1: includes "game/bosses/Boss.h" from the higher layer game/bosses'
expect "$output" '8 include(s) break the layers'

[[ $failures -eq 0 ]] && echo "layering check: all cases hold"
exit $((failures > 0))
