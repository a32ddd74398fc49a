#!/usr/bin/env bash
# The bash completion offers, for every command of korplus-cli, exactly the
# options its --help lists, and the manual page describes every command and
# option: a new option or command that one of them misses fails here.
set -euo pipefail

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The options a --help output lists, one a line, sorted.
listed_options() { sed -n 's/^  \(-h,\)\?\(--[a-z][a-z-]*\).*/\2/p' | sort -u; }

# What the completion offers for the words given, the last one being completed.
completions() {
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMPREPLY=()
  _korplus_cli
  printf '%s\n' "${COMPREPLY[@]}" | sort -u
}

# A text as it is written in roff, where a hyphen of an option is \-.
roff() { printf '%s' "${1//-/\\-}"; }

# shellcheck disable=SC1090
source "$KOR_COMPLETION"

commands="$("$KOR_CLI" --help | sed -n '/^Subcommands:/,$ s/^  \([a-z][a-z-]*\) .*/\1/p' | sort -u)"
[[ -n $commands ]] || { echo "FAIL: korplus-cli --help lists no commands" >&2; exit 1; }
offered="$(completions korplus-cli "")"
[[ $offered == "$commands" ]] || fail "the completion offers the commands '${offered//$'\n'/ }', --help lists '${commands//$'\n'/ }'"

check_options() {  # words before the option, then the help command line
  local where=$1
  shift
  local listed offered option
  listed="$("$@" --help | listed_options)"
  offered="$(completions "${words[@]}" --)"
  [[ -n $listed ]] || fail "$where: --help lists no options"
  [[ $offered == "$listed" ]] ||
    fail "$where: the completion offers '${offered//$'\n'/ }', --help lists '${listed//$'\n'/ }'"
  for option in $listed; do
    grep -qF -- "$(roff "$option")" "$KOR_MAN_PAGE" || fail "$where: the manual page does not describe $option"
  done
}

words=(korplus-cli)
check_options "korplus-cli" "$KOR_CLI"
for command in $commands; do
  grep -qE "^\.BI? $command( |$)" "$KOR_MAN_PAGE" || fail "the manual page does not describe the command $command"
  words=(korplus-cli "$command" some.kor)
  check_options "$command" "$KOR_CLI" "$command"
done

[[ $failures -eq 0 ]] || exit 1
echo "completion and manual page know every command and option"
