#!/usr/bin/env bash
# Compiles the sources of a configured and built tree with clang, without
# linking or running anything: the fuzzing build (scripts/fuzz.sh) uses
# clang, and a change that only g++ accepts would otherwise go unnoticed
# until someone fuzzes.
#
# Every header under src/, tests/, fuzz/, tools/ and bench/ is included once,
# from one translation unit for each set of flags, with the flags the build
# gives its folder's sources (or the nearest folder above that has sources);
# the sources that use compiler-specific features are compiled as well, each
# with its own flags. Flags come from the tree's compile_commands.json.
# A source's own body costs little beside the headers it includes: this
# takes about a minute of one core, where every source took fifty.
#
# Usage: clang-syntax.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?which build tree}" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
clang=${CLANG_CXX:-clang++}
command -v "$clang" >/dev/null || { echo "$clang is missing: scripts/install-deps.sh installs it" >&2; exit 1; }
commands=$build/compile_commands.json
[[ -f $commands ]] || { echo "no $commands: configure the tree first" >&2; exit 1; }

# The compile command of each source, less the compiler, its output and the
# source itself, as shell words; compile_commands.json holds one "command"
# and one "file" line per source, in that order, each a JSON string.
declare -A flags_of_file=() flags_of_folder=()
while IFS=$'\t' read -r file flags; do
  flags_of_file[$file]=$flags
  folder=${file%/*}
  [[ -n ${flags_of_folder[$folder]:-} ]] || flags_of_folder[$folder]=$flags
done < <(sed -nE '
  /^ *"command": "/{ s/^ *"command": "//; s/",?$//; s/\\\\/\x01/g; s/\\"/"/g; s/\x01/\\/g
                     s/^[^ ]+ //; s/ -o [^ ]+//; s/ -c [^ ]+$//; h }
  /^ *"file": "/{ s/^ *"file": "//; s/",?$//; G; s/\n/\t/; p }' "$commands")

# The headers, grouped by the flags they are compiled with.
# A header takes the flags of its own source when it has one (a folder may
# hold programs that see different libraries), else those of its folder.
declare -A headers_of_flags=()
skipped=()
while IFS= read -r header; do
  flags=${flags_of_file[${header%.h}.cpp]:-}
  folder=${header%/*}
  while [[ -z $flags && -z ${flags_of_folder[$folder]:-} && $folder == "$root"/* ]]; do
    folder=${folder%/*}
  done
  flags=${flags:-${flags_of_folder[$folder]:-}}
  if [[ -z $flags ]]; then
    # A folder of shared headers alone: the flags of a source that includes one.
    while IFS= read -r includer; do
      flags=${flags_of_file[$includer]:-}
      [[ -z $flags ]] || break
    done < <(grep -rlE "#include \"([^\"]*/)?${header##*/}\"" --include='*.cpp' "$root"/src "$root"/tests "$root"/fuzz "$root"/tools "$root"/bench | sort)
  fi
  if [[ -z $flags ]]; then
    skipped+=("${header#"$root"/}")
    continue
  fi
  headers_of_flags[$flags]+="#include \"$header\""$'\n'
done < <(cd "$root" && find "$PWD"/src "$PWD"/tests "$PWD"/fuzz "$PWD"/tools "$PWD"/bench -name '*.h' | sort)

failed=0
check() {
  local what=$1 source=$2 flags=$3
  eval "local words=($flags)"
  if ! "$clang" -fsyntax-only "${words[@]}" "$source"; then
    echo "clang rejects $what" >&2
    failed=1
  fi
}

units=$build/clang-syntax
rm -rf "$units"
mkdir -p "$units"
count=0
for flags in "${!headers_of_flags[@]}"; do
  count=$((count + 1))
  unit=$units/headers-$count.cpp
  printf '%s' "${headers_of_flags[$flags]}" >"$unit"
  check "the headers of $unit" "$unit" "$flags"
done

# Sources that name a compiler's own features, or ask which compiler builds them.
pattern='__builtin|__attribute__|__GNUC__|__clang__|__has_builtin|_Pragma|#pragma GCC|#pragma clang|\basm\b|__asm__'
sources=0
while IFS= read -r source; do
  [[ -n ${flags_of_file[$source]:-} ]] || continue
  sources=$((sources + 1))
  check "$source" "$source" "${flags_of_file[$source]}"
done < <(cd "$root" && grep -rlE "$pattern" --include='*.cpp' "$PWD"/src "$PWD"/tests "$PWD"/fuzz "$PWD"/tools "$PWD"/bench | sort)

echo "clang checked the headers in $count units and $sources sources"
[[ ${#skipped[@]} -eq 0 ]] || echo "not built in this tree, so not checked: ${skipped[*]}"
exit $failed
