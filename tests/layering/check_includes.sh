#!/usr/bin/env bash
# Fails when a source folder includes a folder above it. Every folder of the
# program has a row: the folders its files may include (itself always), all
# of them below it. A new folder needs its row here before its files may
# include anything. The CMake libraries (kor_<folder>) link the same way.
set -euo pipefail
cd "${1:-$(dirname "$0")/../..}"

core="model solver files port analysis"
declare -A allowed=(
  [port]=""
  [model]="port"
  [solver]="port model"
  [files]="port model solver"
  [analysis]="port model solver"
  [report]="$core"
  [cli]="$core report"
  [python]="$core report"
  [desktop]="$core"
  [ranking]="$core desktop"
  [results]="$core desktop"
  [functions]="$core desktop ranking results"
  [app]="$core desktop ranking results functions"
  [bench]="$core"
)
folders=" ${!allowed[*]} "

status=0
while IFS= read -r hit; do
  file="${hit%%:*}"
  rest="${hit#*:}"
  line="${rest%%:*}"
  target="$(sed -E 's/^[^"]*#include "([a-z_]+)\/.*/\1/' <<<"${rest#*:}")"
  from="${file%%/*}"
  case "$folders" in *" $target "*) ;; *) continue ;; esac  # not a program folder (ui_*.h, support/...)
  if [ -z "${allowed[$from]+set}" ]; then
    echo "$file:$line: the folder '$from' has no row in tests/layering/check_includes.sh"
    status=1
    continue
  fi
  [ "$from" = "$target" ] && continue
  case " ${allowed[$from]} " in
    *" $target "*) ;;
    *) echo "$file:$line: '$from' may not include '$target/' (allowed: ${allowed[$from]:-none})"; status=1 ;;
  esac
done < <(for dir in */; do
           dir="${dir%/}"
           # The tests may reach every layer; a build folder holds generated code.
           [ "$dir" = tests ] || [ -f "$dir/CMakeCache.txt" ] && continue
           grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[a-z_]+/' "$dir" || true
         done)

# Within the folders of the windows no two units (a header and its source)
# include each other, directly or through others: the folder's own includes
# form no circle, and its charts, panels and dialogs stay apart.
for dir in functions results; do
  [ -d "$dir" ] || continue
  edges="$(grep -rnoE --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]+\"$dir/[a-z_0-9]+\.h\"" "$dir" |
             sed -E "s|^$dir/([a-z_0-9]+)\.[a-z]+:[0-9]+:.*\"$dir/([a-z_0-9]+)\.h\"|\1 \2|" |
             awk '$1 != $2' | sort -u)"
  [ -z "$edges" ] && continue
  if ! loops="$(tsort <<<"$edges" 2>&1 >/dev/null)" || [ -n "$loops" ]; then
    echo "$dir: its files include each other in a circle:"
    grep -v 'input contains a loop' <<<"$loops" | sed -E 's/^tsort: /  /'
    status=1
  fi
done

[ $status -eq 0 ] && echo "include layering holds"
exit $status
