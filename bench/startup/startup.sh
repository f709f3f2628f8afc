#!/usr/bin/env bash
# Start-up up to the first painted window, the program against a bare Qt
# window with a line edit and a table: RUNS paired runs of each under a
# virtual display, with the median wall time, the median ratio of the pairs
# and the median peak memory. Usage: startup.sh BENCH_DIR [RUNS]
set -euo pipefail
dir=$1
runs=${2:-21}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s '-screen 0 1280x1024x24' "$0" "$@"
fi
run() { # prints "seconds kilobytes"
  /usr/bin/time -f '%e %M' "$@" 2>&1 >/dev/null | tail -n 1
}
"$dir/lumetra-startup-window" >/dev/null 2>&1 || true # warm the caches
"$dir/lumetra-startup-bare" >/dev/null 2>&1 || true
: >"$dir/startup.tsv"
for _ in $(seq "$runs"); do
  read -r lt lm < <(run "$dir/lumetra-startup-window")
  read -r bt bm < <(run "$dir/lumetra-startup-bare")
  printf '%s\t%s\t%s\t%s\n' "$lt" "$lm" "$bt" "$bm" >>"$dir/startup.tsv"
done
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
lt=$(cut -f1 "$dir/startup.tsv" | median)
bt=$(cut -f3 "$dir/startup.tsv" | median)
ratio=$(awk '{ print $1 / $3 }' "$dir/startup.tsv" | median)
lm=$(cut -f2 "$dir/startup.tsv" | median)
bm=$(cut -f4 "$dir/startup.tsv" | median)
printf 'start-up to the first paint, %s paired runs (medians)\n' "$runs"
printf '  program      %6.3f s  %7d KiB\n' "$lt" "$lm"
printf '  bare window  %6.3f s  %7d KiB\n' "$bt" "$bm"
printf '  ratio        %6.2f\n' "$ratio"
