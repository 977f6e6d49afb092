#!/usr/bin/env bash
# Joins a player to two pilots over the bad link (40% loss, 30% held back) a
# few seconds into each of the 120 waves and in each of the 12 boss fights,
# with one seed, and prints how many joins agreed, how many players were
# dropped and which joins split from the host.
#   scripts/join-sweep.sh SEED [build folder, default build-rel] [processes, default 3]
# The build folder needs the tests (-DKESTROV_TESTS=ON) and the game's data:
# `ninja test_game_joins forge_data` there, or the whole tree.
set -euo pipefail
seed=${1:?"usage: $0 SEED [build folder] [processes]"}
build=$(realpath "${2:-build-rel}")
processes=${3:-3}
[[ $seed =~ ^[0-9]+$ ]] || { echo "The seed must be a number." >&2; exit 1; }
program=$build/bin/test_game_joins
[[ -x $program && -f $build/bin/Kestrov.cfg.static ]] ||
  { echo "Build test_game_joins and forge_data in $build first." >&2; exit 1; }

logs=$build/join-sweep-seed$seed
mkdir -p "$logs"
# A sweep with more processes before left shards that this one would count.
rm -f "$logs"/shard*.txt
cd "$build/bin"
for ((shard = 0; shard < processes; ++shard)); do
  KESTROV_JOIN_SEED=$seed GTEST_TOTAL_SHARDS=$processes GTEST_SHARD_INDEX=$shard \
    "$program" --gtest_filter='SeedSweep/*' >"$logs/shard$shard.txt" 2>&1 &
done
wait || true

# A case fails on its first difference: the text of the failure tells a
# split from a dropped player (or one who never got in) and from a game that
# never reached the join.
for log in "$logs"/shard*.txt; do
  awk '
    /^\[ RUN      \]/ { name = $4; sub(/.*\//, "", name); how = "failed"; open = 1 }
    /Which is: "(joining|at [0-9]+ frames after the join): / { how = "split" }
    /was dropped|did not get in/ { how = "dropped" }
    /^\[       OK \]/ { print "agreed", name; open = 0 }
    /^\[  FAILED  \].* ms\)$/ { print how, name; open = 0 }
    END { if (open) print "crashed", name }' "$log"
done | awk -v seed="$seed" '
  { ++joins; ++count[$1]; if ($1 != "agreed") failed = failed " " $2 " (" $1 ")" }
  END {
    print "| Seed | Joins | Agreed | Dropped |"
    print "|---|---|---|---|"
    printf "| %s | %d | %d | %d |\n", seed, joins, count["agreed"], count["dropped"]
    if (failed != "") print "Not agreed:" failed
  }'
echo "Logs: $logs"
