# shellcheck shell=bash
# What the packaging checks share: failures that add up, a scratch folder, the
# tree an install must give, and the program started on a private X server.
# Sourced with the path of config.sh.
set -uo pipefail
# shellcheck source=/dev/null
. "$1"

failures=0
fail() {
    printf 'FAIL: %s\n' "$*" >&2
    failures=$((failures + 1))
}
expect_equal() { # WHAT EXPECTED ACTUAL
    [[ "$2" == "$3" ]] || fail "$1: expected '$2', got '$3'"
}
finish() {
    if ((failures > 0)); then
        echo "$failures checks failed" >&2
        exit 1
    fi
    echo "all checks passed"
    exit 0
}

scratch=$(mktemp -d)
started=()
planted=() # files a check put outside the scratch folder, removed at the end
cleanup() {
    local pid
    for pid in "${started[@]}"; do
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    rm -f "${planted[@]}"
    rm -rf "$scratch"
}
trap cleanup EXIT

# The files beside the executable that the program reads by name.
program_files=(cap.hlp localita.loc localita.lox locacap.cod locacap.cox locapv.cod locapv.cox
               cap.pv)

# Prints each "MODE PATH" line it reads, then a line for each folder above PATH.
with_folders() {
    local mode path
    while read -r mode path; do
        echo "$mode $path"
        while [[ $path == */* ]]; do
            path=${path%/*}
            echo "drwxr-xr-x $path"
        done
    done
}

# Every entry an install puts under its prefix, as "MODE PATH" with PATH
# relative to the prefix, sorted: the program's folder with the files the
# program needs and its zone (an empty folder, or with ZONE_MODE lrwxrwxrwx a
# link), whatever the build's zone holds; the link and the tools, the desktop
# files, icons, manual pages, the CSV sources, the licences and the changelog.
expected_tree() { # [ZONE_MODE]
    {
        echo "lrwxrwxrwx $BINDIR/lumetra"
        echo "lrwxrwxrwx $BINDIR/lumetra-cerca"
        echo "-rwxr-xr-x $BINDIR/lumetra-data"
        echo "-rwxr-xr-x $INSTALL_DIR/lumetra"
        echo "-rwxr-xr-x $INSTALL_DIR/lumetra-cerca"
        local file
        for file in "${program_files[@]}"; do
            echo "-rw-r--r-- $INSTALL_DIR/$file"
        done
        echo "${1:-drwxr-xr-x} $INSTALL_DIR/zone"
        echo "-rw-r--r-- $DATADIR/applications/$APP_ID.desktop"
        echo "-rw-r--r-- $DATADIR/metainfo/$APP_ID.metainfo.xml"
        echo "-rw-r--r-- $DATADIR/icons/hicolor/scalable/apps/$ICON_NAME.svg"
        local size page
        for size in $ICON_SIZES; do
            echo "-rw-r--r-- $DATADIR/icons/hicolor/${size}x${size}/apps/$ICON_NAME.png"
        done
        for page in $MAN_PAGES; do
            echo "-rw-r--r-- $MANDIR/man1/${page##*/}"
        done
        echo "-rw-r--r-- $DATA_DIR/localita.csv"
        echo "-rw-r--r-- $DATA_DIR/province.csv"
        echo "-rw-r--r-- $DOC_DIR/copyright"
        echo "-rw-r--r-- $DOC_DIR/README.md"
        echo "-rw-r--r-- $DOC_DIR/changelog.gz"
    } | with_folders | sort -u
}

# The installed files under PREFIX are the build's: the program's files, the
# desktop files, the icons drawn at their sizes, the manual pages.
check_installed_files() { # PREFIX
    local prefix=$1 file
    for file in "${program_files[@]}"; do
        cmp -s "$PROGRAM_DIR/$file" "$prefix/$INSTALL_DIR/$file" ||
            fail "the installed $file differs from the build's"
    done
    cmp -s "$DESKTOP_FILE" "$prefix/$DATADIR/applications/$APP_ID.desktop" ||
        fail "the installed desktop entry differs from the build's"
    cmp -s "$METAINFO_FILE" "$prefix/$DATADIR/metainfo/$APP_ID.metainfo.xml" ||
        fail "the installed metainfo differs from the build's"
    cmp -s "$SOURCE_DIR/src/search_ui/art/lumetra.svg" \
        "$prefix/$DATADIR/icons/hicolor/scalable/apps/$ICON_NAME.svg" ||
        fail "the scalable icon is not the program's picture"
    local size png
    for size in $ICON_SIZES; do
        png=$prefix/$DATADIR/icons/hicolor/${size}x${size}/apps/$ICON_NAME.png
        [[ $(file -b "$png") == "PNG image data, $size x $size, "* ]] ||
            fail "$png is not a $size x $size PNG: $(file -b "$png")"
    done
    local page
    for page in $MAN_PAGES; do
        gzip -t "$prefix/$MANDIR/man1/${page##*/}" || fail "${page##*/} is not gzip"
    done
    [[ $(zcat "$prefix/$DOC_DIR/changelog.gz" | head -n 1) == "lumetra ($VERSION) "* ]] ||
        fail "the changelog does not begin with this version"
    local program
    for program in lumetra lumetra-cerca; do
        expect_equal "the link $BINDIR/$program, resolved" \
            "$(realpath "$prefix/$INSTALL_DIR/$program")" "$(readlink -f "$prefix/$BINDIR/$program")"
        [[ $(readlink "$prefix/$BINDIR/$program") != /* ]] ||
            fail "the link $BINDIR/$program is absolute: $(readlink "$prefix/$BINDIR/$program")"
    done
}

# The installed lumetra-cerca, started through its link from another folder,
# reads the program's folder: Roma with its codes.
check_cerca() { # PROGRAM
    local line
    line=$(cd / && "$1" roma 2>&1 | grep -P '^ROMA\tRM\t')
    [[ $line == *"00118 "*"00199"* ]] || fail "$1 roma: '$line'"
}

# A street directory of eight streets for the city BASE, in SOURCE/zone, for
# lumetra-data build --zone.
write_city() { # SOURCE BASE
    mkdir -p "$1/zone"
    {
        echo "Via,Denom,Pv,Cap,Uff,Civici"
        local street
        for street in A B C D E F G H; do
            echo "VIA $street,VIA,RM,00100,,"
        done
    } >"$1/zone/$2.csv"
}

# Starts Xvfb on a free display and exports DISPLAY.
start_x_server() {
    : >"$scratch/display"
    Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$scratch/display" \
        >"$scratch/xvfb.log" 2>&1 &
    started+=($!)
    local i
    for ((i = 0; i < 300; i++)); do
        [[ $(<"$scratch/display") =~ ^[0-9]+$ ]] && break
        sleep 0.1
    done
    [[ $(<"$scratch/display") =~ ^[0-9]+$ ]] || {
        fail "Xvfb did not start: $(cat "$scratch/xvfb.log")"
        return 1
    }
    DISPLAY=":$(<"$scratch/display")"
    export DISPLAY
}

# One line per top-level window on screen: its class and its type.
shown_windows() {
    local id
    for id in $(xwininfo -root -children 2>/dev/null | awk '$1 ~ /^0x/ {print $1}'); do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' || continue
        echo "$(xprop -id "$id" WM_CLASS) $(xprop -id "$id" _NET_WM_WINDOW_TYPE)"
    done
}

# Starts PROGRAM (the link in bin) from / on a private X server and checks
# that its main window comes up with the window class the desktop entry
# names, without a message box first (every data file found), that it works in
# FOLDER, and that --version answers while it runs.
check_start() { # PROGRAM FOLDER
    local program=$1 folder=$2
    start_x_server || return
    mkdir -p "$scratch/tmp"
    (cd / && exec env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY TMPDIR="$scratch/tmp" "$program") \
        >"$scratch/program.log" 2>&1 &
    local pid=$!
    started+=("$pid")
    local class main shown="" i
    class=$(sed -n 's/^StartupWMClass=//p' "$DESKTOP_FILE")
    main="WM_CLASS(STRING) = \"lumetra\", \"$class\" "
    main+="_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_NORMAL"
    for ((i = 0; i < 600; i++)); do
        if ! kill -0 "$pid" 2>/dev/null; then
            fail "$program ended before its window came up: $(cat "$scratch/program.log")"
            return
        fi
        shown=$(shown_windows)
        if [[ $shown == *DIALOG* ]]; then
            fail "$program showed a message box: $shown"
            return
        fi
        grep -qxF "$main" <<<"$shown" && break
        sleep 0.1
    done
    grep -qxF "$main" <<<"$shown" || {
        fail "$program showed no main window of class $class: $shown"
        return
    }
    expect_equal "the working folder of $program" "$(realpath "$folder")" \
        "$(readlink "/proc/$pid/cwd")"
    expect_equal "$program --version while it runs" "lumetra $VERSION (dati al $DATA_DATE_IT)" \
        "$(TMPDIR="$scratch/tmp" "$program" --version)"
}
