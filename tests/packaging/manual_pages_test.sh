#!/usr/bin/env bash
# The manual pages format without a single warning, give man-db their name
# line, and document both options.
# shellcheck source=tests/packaging/lib.sh
. "$(dirname "$0")/lib.sh" "$1"

for page in $MAN_PAGES; do
    name=$(basename "$page" .1.gz)
    if ! LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" >"$scratch/page" 2>"$scratch/warnings"
    then
        fail "man $name failed: $(cat "$scratch/warnings")"
        continue
    fi
    [[ -s $scratch/warnings ]] && fail "man $name warns: $(cat "$scratch/warnings")"
    [[ $(lexgrog "$page") == "$page: \"$name - "* ]] ||
        fail "man-db reads no name line from $name: $(lexgrog "$page")"
    for option in -h --help -v --version; do
        grep -qE -- "(^|[^-])$option([^-a-z]|$)" "$scratch/page" || fail "$name lacks $option"
    done
done
finish
