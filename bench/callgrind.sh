#!/bin/sh
# Runs the keystroke benchmark once under callgrind and prints, for each line
# of its table, the instructions of one keystroke (the mean over the typing
# sequence) of the program, the floor and SQLite, and their ratios; then of
# each failed keystroke with its suggestions. Instruction counts do not move
# with the machine's load as times do.
# Usage: bench/callgrind.sh BENCH_BINARY
set -eu
bench=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --collect-atstart=no \
  --callgrind-out-file="$out/counts.%p" "$bench" --callgrind > /dev/null 2> "$out/valgrind.log" ||
  { cat "$out/valgrind.log" >&2; exit 1; }
# Each file holds one contender's steps of one line: "line|contender|steps".
for f in $(ls -v "$out"/counts.*); do
  name=$(sed -n 's/^desc: Trigger: Client Request: //p' "$f")
  total=$(sed -n 's/^totals: //p' "$f")
  [ -n "$name" ] && printf '%s|%s\n' "$name" "$total"
done | awk -F'|' '
  { per[$1 "|" $2] = $4 / $3; if (!($1 in seen)) { seen[$1] = 1; order[n++] = $1 } }
  END {
    printf "\nInstructions per keystroke (callgrind, the mean over the sequence)\n\n"
    printf "%-28s %10s %10s %10s %10s %8s %8s %8s\n", "", "program", "floor", "SQLite", "SQLite",
           "÷floor", "÷SQLite", "÷SQLite"
    printf "%-28s %10s %10s %10s %10s %8s %8s %8s\n", "", "", "", "memory", "disk", "", "memory", "disk"
    for (i = 0; i < n; i++) {
      l = order[i]
      if (!((l "|program") in per)) continue
      p = per[l "|program"]; f = per[l "|floor"]; m = per[l "|SQLite memory"]; d = per[l "|SQLite disk"]
      printf "%-28s %10.0f %10.0f %10.0f %10.0f %8.2f %8.2f %8.2f\n", l, p, f, m, d, p / f, p / m, p / d
    }
    printf "\nA failed keystroke with its suggestions (callgrind)\n"
    for (i = 0; i < n; i++) {
      l = order[i]
      if ((l "|failed keystroke and suggestions") in per)
        printf "  %-42s %10.0f\n", l, per[l "|failed keystroke and suggestions"]
    }
  }'
