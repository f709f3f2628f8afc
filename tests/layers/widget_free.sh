#!/usr/bin/env bash
# widget_free.sh <library> <own source> <header>... -- <compiler> <flags>...
# Checks that a library without widgets cannot reach a widget header: its own
# source compiles with the compiler and flags given (those of the library),
# and a file that includes nothing but one of the headers does not, for want
# of that header or of one it includes. Warnings are left out: only whether
# the headers are found counts.
set -u
library=$1 own_source=$2
shift 2
headers=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
    headers+=("$1")
    shift
done
shift
compile=("$@" -w -fsyntax-only -x c++)

if ! output=$("${compile[@]}" "$own_source" 2>&1); then
    printf '%s: its own %s does not compile with its flags:\n%s\n' "$library" "$own_source" "$output"
    exit 1
fi
status=0
for header in "${headers[@]}"; do
    if output=$(printf '#include %s\n' "$header" | "${compile[@]}" - 2>&1); then
        printf '%s reaches the widget header %s\n' "$library" "$header"
        status=1
    elif ! grep -q 'No such file or directory' <<<"$output"; then
        printf '%s: #include %s fails, but not for want of a header:\n%s\n' "$library" "$header" \
            "$output"
        status=1
    else
        printf '%s: #include %s not found: %s\n' "$library" "$header" \
            "$(grep -m1 'No such file or directory' <<<"$output")"
    fi
done
exit $status
