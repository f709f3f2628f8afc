#!/usr/bin/env bash
# lumetra-cerca against the sqlite3 shell, whole processes in pairs: the check
# of a generated address list of ROWS rows against the shell's .import of the
# same list into a table (of an in-memory database), and one lookup
# (lumetra-cerca ROMA) against the shell answering the same prefix query on an
# indexed database of the same rows. Medians of RUNS pairs, the median ratio
# of the pairs, and the peak memory of the check for lists of growing size.
# A lookup is timed as a batch of BATCH runs, one after the other, for a
# figure above the clock's hundredths of a second; its time is the batch's
# divided by BATCH.
# Usage: cerca.sh PROGRAM_DIR [ROWS] [RUNS] [BATCH]
set -euo pipefail
program=$1/lumetra-cerca
rows=${2:-1000000}
runs=${3:-5}
batch=${4:-20}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() { # prints "seconds kilobytes"
  /usr/bin/time -f '%e %M' "$@" 2>&1 >/dev/null | tail -n 1
}
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
per() { awk -v n="$1" '{ print $1 / n }'; }
# repeat N COMMAND...: runs the command N times, its output thrown away.
repeat() {
  local n=$1
  shift
  for ((i = 0; i < n; i++)); do "$@" >/dev/null; done
}
# paired NAME_A NAME_B TIMES -- A... -- B...: RUNS pairs after one of each
# unmeasured; each time divided by TIMES, the runs a command makes.
paired() {
  local a=$1 b=$2 times=$3
  shift 3
  local cmd_a=() cmd_b=()
  shift # --
  while [[ $1 != -- ]]; do cmd_a+=("$1"); shift; done
  shift
  cmd_b=("$@")
  "${cmd_a[@]}" >/dev/null 2>&1 || true
  "${cmd_b[@]}" >/dev/null 2>&1 || true
  : >"$work/pairs.tsv"
  for _ in $(seq "$runs"); do
    read -r at am < <(run "${cmd_a[@]}")
    read -r bt bm < <(run "${cmd_b[@]}")
    printf '%s\t%s\t%s\t%s\n' "$at" "$am" "$bt" "$bm" >>"$work/pairs.tsv"
  done
  printf '  %-28s %7.4f s  %8d KiB\n' "$a" "$(cut -f1 "$work/pairs.tsv" | median | per "$times")" \
    "$(cut -f2 "$work/pairs.tsv" | median)"
  printf '  %-28s %7.4f s  %8d KiB\n' "$b" "$(cut -f3 "$work/pairs.tsv" | median | per "$times")" \
    "$(cut -f4 "$work/pairs.tsv" | median)"
  printf '  %-28s %7.2f\n' "ratio" \
    "$(awk '{ print ($3 > 0 ? $1 / $3 : 0) }' "$work/pairs.tsv" | median)"
}

list=$work/indirizzi.csv
awk -v ROWS="$rows" -f "$here/make_list.awk" "$here/../../data/localita.csv" >"$list"
printf 'the check of %s rows (%s MiB) and the import of the same list, %s pairs (medians)\n' \
  "$rows" "$(($(stat -c %s "$list") / 1048576))" "$runs"
paired "lumetra-cerca --verifica" "sqlite3 .import" 1 \
  -- "$program" --verifica "$list" \
  -- sqlite3 :memory: ".import --csv $list indirizzi"

# The same rows as the tool's ordering, in postal form, in an indexed table.
db=$work/localita.db
"$program" "" >"$work/localita.tsv"
sqlite3 "$db" "CREATE TABLE localita(loc TEXT, pv TEXT, cap TEXT, bil TEXT, note TEXT);" \
  ".mode tabs" ".import $work/localita.tsv localita" "CREATE INDEX loc ON localita(loc);"
printf 'one lookup of ROMA, %s pairs of %s runs each (medians)\n' "$runs" "$batch"
export -f repeat
paired "lumetra-cerca ROMA" "sqlite3 prefix query" "$batch" \
  -- bash -c 'repeat "$@"' _ "$batch" "$program" ROMA \
  -- bash -c 'repeat "$@"' _ "$batch" sqlite3 "$db" \
  "SELECT * FROM localita WHERE loc GLOB 'ROMA*' ORDER BY loc;"

printf 'peak memory of the check by the length of the list\n'
for n in 10000 100000 "$rows"; do
  awk -v ROWS="$n" -f "$here/make_list.awk" "$here/../../data/localita.csv" >"$list"
  read -r t m < <(run "$program" --verifica "$list")
  printf '  %8d rows  %7.3f s  %8d KiB\n' "$n" "$t" "$m"
done
