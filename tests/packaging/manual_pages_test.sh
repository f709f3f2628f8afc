#!/usr/bin/env bash
# The manual pages format without a single warning, give man-db their name
# line, document both options and name each other under VEDERE ANCHE.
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
    see_also=$(sed -n '/^VEDERE ANCHE/,$p' "$scratch/page")
    for other in $MAN_PAGES; do
        other=$(basename "$other" .1.gz)
        [[ $other == "$name" ]] && continue
        grep -qF -- "$other(1)" <<<"$see_also" || fail "$name does not name $other(1) under VEDERE ANCHE"
    done
done
finish
