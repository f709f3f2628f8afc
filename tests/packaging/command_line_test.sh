#!/usr/bin/env bash
# --help and --version print and end with status 0 with no display at all, and
# before the single-instance lock: a running copy holds it meanwhile. Without
# a display the program says so in Italian and ends with status 1.
# shellcheck source=tests/packaging/lib.sh
. "$(dirname "$0")/lib.sh" "$1"

mkdir -p "$scratch/tmp"
# Without a runtime folder, the user's lock is in the user's own folder there.
lock=$scratch/tmp/lumetra-$(id -u)/lumetra.instance.lock
env -u XDG_RUNTIME_DIR QT_QPA_PLATFORM=offscreen TMPDIR="$scratch/tmp" "$PROGRAM_DIR/lumetra" \
    >"$scratch/holder.log" 2>&1 &
started+=($!)
for ((i = 0; i < 300; i++)); do
    [[ -e $lock ]] && break
    sleep 0.1
done
[[ -e $lock ]] || {
    fail "the running copy took no lock: $(cat "$scratch/holder.log")"
    finish
}

# program | arguments | the first line printed | what the rest holds ("": nothing)
cases=(
    "lumetra|--help|Uso: lumetra [OPZIONE]|-v, --version"
    "lumetra|-h|Uso: lumetra [OPZIONE]|-v, --version"
    "lumetra|--version|lumetra $VERSION (dati al $DATA_DATE_IT)|"
    "lumetra|-v|lumetra $VERSION (dati al $DATA_DATE_IT)|"
    "lumetra|-platform xcb -reverse --version|lumetra $VERSION (dati al $DATA_DATE_IT)|"
    "lumetra|pippo --help --version|Uso: lumetra [OPZIONE]|-v, --version"
    "lumetra-data|--help|Uso: lumetra-data build [--zone] SORGENTE DESTINAZIONE|-v, --version"
    "lumetra-data|-h|Uso: lumetra-data build [--zone] SORGENTE DESTINAZIONE|-v, --version"
    "lumetra-data|--version|lumetra-data $VERSION|"
    "lumetra-data|-v|lumetra-data $VERSION|"
    "lumetra-cerca|--help|Uso: lumetra-cerca [--cap] [--provincia] [--json] [--dati CARTELLA] TESTO|-v, --version"
    "lumetra-cerca|-h|Uso: lumetra-cerca [--cap] [--provincia] [--json] [--dati CARTELLA] TESTO|-v, --version"
    "lumetra-cerca|--version|lumetra-cerca $VERSION|"
    "lumetra-cerca|-v|lumetra-cerca $VERSION|"
)
for case in "${cases[@]}"; do
    IFS='|' read -r program arguments first rest <<<"$case"
    [[ $program == lumetra-data ]] && path=$TOOLS_DIR/$program || path=$PROGRAM_DIR/$program
    # shellcheck disable=SC2086 # the arguments are split on purpose
    env -i PATH="$PATH" HOME="$scratch" TMPDIR="$scratch/tmp" timeout 60 "$path" $arguments \
        >"$scratch/out" 2>"$scratch/err"
    status=$?
    what="$program $arguments"
    expect_equal "$what: status" 0 "$status"
    [[ -s $scratch/err ]] && fail "$what wrote to standard error: $(cat "$scratch/err")"
    expect_equal "$what: first line" "$first" "$(head -n 1 "$scratch/out")"
    if [[ -z $rest ]]; then
        expect_equal "$what: lines" 1 "$(wc -l <"$scratch/out")"
    else
        grep -qF -- "$rest" "$scratch/out" || fail "$what: no '$rest' in $(cat "$scratch/out")"
    fi
done

# No display at all, or one that cannot be reached: a message, status 1, no core.
for display in "" ":97"; do
    env -i PATH="$PATH" HOME="$scratch" TMPDIR="$scratch/tmp" ${display:+DISPLAY=$display} \
        timeout 60 "$PROGRAM_DIR/lumetra" -x >"$scratch/out" 2>"$scratch/err"
    status=$?
    what="lumetra -x with DISPLAY='$display'"
    expect_equal "$what: status" 1 "$status"
    expect_equal "$what: message" \
        "lumetra: nessuno schermo disponibile: il programma si apre in una sessione grafica (X11 o Wayland)." \
        "$(cat "$scratch/err")"
    [[ -s $scratch/out ]] && fail "$what wrote to standard output: $(cat "$scratch/out")"
done
finish
