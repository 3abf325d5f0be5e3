#!/usr/bin/env bash
# The options of `heatbal --help`, the man page and the bash completion are the same set, and
# the completion offers each option's values and only the files an option takes.
#   options_in_step.sh HEATBAL MAN_PAGE COMPLETION
set -euo pipefail
heatbal=$1 man_page=$2 completion=$3
status=0
fail() { echo "$*" >&2; status=1; }

help_options=$("$heatbal" --help | grep -oE -- '--[a-z][a-z0-9-]*' | sort -u)
man_options=$(grep -oE -- '\\-\\-[a-z][a-z0-9\\-]*' "$man_page" | sed 's/\\//g' | sort -u)
[[ $help_options == "$man_options" ]] ||
  fail "--help and the man page differ:" "$(diff <(echo "$help_options") <(echo "$man_options"))"

shopt -s extglob
# shellcheck source=/dev/null
source "$completion"
complete_words() {  # the completions of the command line "$@" (the last word being completed)
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _heatbal heatbal "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort
}
completed_options=$(complete_words heatbal --report hb.scr -- | grep -E '^--' | sort -u)
[[ $help_options == "$completed_options" ]] ||
  fail "--help and the completion differ:" "$(diff <(echo "$help_options") <(echo "$completed_options"))"

expect() {  # expect "WHAT" "EXPECTED" WORDS...
  local what=$1 expected=$2
  shift 2
  local got
  got=$(complete_words "$@" | tr '\n' ' ')
  [[ $got == "$expected" ]] || fail "$what: expected '$expected', got '$got'"
}
expect "--steam values" "compare fits if97 " heatbal --report hb.scr --steam ''
expect "--units values" "si us " heatbal --report hb.scr --diagram d.svg --units ''
expect "--format values" "csv jsonl text xlsx " heatbal --report hb.scr --sweep 9=1:2:2 --format ''

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
touch "$folder/plant.scr" "$folder/plant.toml" "$folder/cases.csv" "$folder/d.svg" "$folder/d.txt"
mkdir "$folder/sub"
cd "$folder"
expect "--report files" "plant.scr plant.toml sub/ " heatbal --report ''
expect "--diagram files" "d.svg sub/ " heatbal --report plant.scr --diagram ''
expect "--cases files" "cases.csv sub/ " heatbal --report plant.scr --cases ''
exit $status
