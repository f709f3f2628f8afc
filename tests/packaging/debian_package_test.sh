#!/usr/bin/env bash
# The Debian package, made as `make package` makes it: its name, its computed
# dependencies, its files and their owners and permissions, no street
# directory in it whatever the build holds, the program unpacked from it
# started on its data, and, installed with dpkg, a city added outside /usr
# that stays through an upgrade and a removal and goes with a purge, the
# cities of a zone folder of the layout before the link moved there, and
# frazioni added to the program's folder that an upgrade or a removal takes
# away with their note.
# shellcheck source=tests/packaging/lib.sh
. "$(dirname "$0")/lib.sh" "$1"

# A city built into the build's zone/, as `make run` builds those of
# data/zone, never leaves with the package: one is built there for the time
# of this check, under a name the build's zone/ does not use yet.
for base in verbania pescara livorno trieste; do
    compgen -G "$PROGRAM_DIR/zone/$base.*" >/dev/null && continue
    write_city "$scratch/planted" "$base"
    planted+=("$PROGRAM_DIR/zone/$base.loc" "$PROGRAM_DIR/zone/$base.lox")
    "$TOOLS_DIR/lumetra-data" build --zone "$scratch/planted" "$PROGRAM_DIR" \
        >"$scratch/planted.log" 2>&1 || fail "a city built into the build: $(cat "$scratch/planted.log")"
    [[ -f $PROGRAM_DIR/zone/$base.loc ]] || fail "no $base.loc built into the build's zone/"
    break
done

arch=$(dpkg --print-architecture)
# Made under a strict umask: the package's folders must not depend on it.
if ! (umask 077 && cpack --config "$BUILD_DIR/CPackConfig.cmake" -B "$scratch/package") \
    >"$scratch/cpack.log" 2>&1; then
    fail "cpack: $(cat "$scratch/cpack.log")"
    finish
fi
deb=$scratch/package/lumetra_${VERSION}_$arch.deb
[[ -f $deb ]] || {
    fail "no $(basename "$deb") among: $(ls "$scratch/package")"
    finish
}

expect_equal "Package" lumetra "$(dpkg-deb -f "$deb" Package)"
expect_equal "Version" "$VERSION" "$(dpkg-deb -f "$deb" Version)"
expect_equal "Architecture" "$arch" "$(dpkg-deb -f "$deb" Architecture)"
# The libraries the executables link, as dpkg-shlibdeps gives them (with a
# lowest version), and what the program loads unseen: the printing fonts.
# The windows' pictures are PNG drawn by the build: no SVG support.
depends=$(dpkg-deb -f "$deb" Depends)
for dependency in "libc6 (>= " "libstdc++6 (>= " "libqt6core6 (>= " "libqt6gui6 (>= " \
    "libqt6widgets6 (>= " "libqt6printsupport6 (>= " "fonts-liberation,"; do
    [[ "$depends," == *"$dependency"* ]] || fail "Depends lacks '$dependency': $depends"
done
[[ "$depends" != *svg* ]] || fail "Depends names SVG support the program does not load: $depends"

listing=$(dpkg-deb -c "$deb")
expect_equal "owners" "root/root" "$(awk '{print $2}' <<<"$listing" | sort -u)"
diff <(expected_tree lrwxrwxrwx | sed 's| | usr/|; $a drwxr-xr-x usr' | sort) \
    <(awk '{sub(/^\.\//, "", $6); sub(/\/$/, "", $6); if ($6 != "") print $1, $6}' \
        <<<"$listing" | sort) >"$scratch/tree.diff" ||
    fail "the package's files (< expected, > packed): $(cat "$scratch/tree.diff")"
# The program's zone is a link out of /usr, to the folder the package's
# scripts make.
grep -q " \./usr/$INSTALL_DIR/zone -> /var/lib/lumetra/zone\$" <<<"$listing" ||
    fail "the package's zone is no link to /var/lib/lumetra/zone: $(grep /zone <<<"$listing")"
control=$scratch/control
dpkg-deb -e "$deb" "$control" || fail "dpkg-deb -e"
for script in postinst postrm; do
    [[ $(stat -c %a "$control/$script") == 755 ]] || fail "$script is missing or not executable"
    sh -n "$control/$script" || fail "$script is not a valid shell script"
done

root=$scratch/root
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x"
check_installed_files "$root/usr"
for executable in "$BINDIR/lumetra-data" "$INSTALL_DIR/lumetra" "$INSTALL_DIR/lumetra-cerca"; do
    [[ $(file -b "$root/usr/$executable") == *", stripped" ]] ||
        fail "$executable is not stripped: $(file -b "$root/usr/$executable")"
done
check_cerca "$root/usr/$BINDIR/lumetra-cerca"
check_start "$root/usr/$BINDIR/lumetra" "$root/usr/$INSTALL_DIR"

# Installed with dpkg into a system of its own, the maintainer scripts run
# outside it with DPKG_ROOT naming it.
install_round() {
    local system=$scratch/system
    local zone=$system/var/lib/lumetra/zone
    mkdir -p "$system/var/lib/dpkg/info" "$system/var/lib/dpkg/updates"
    : >"$system/var/lib/dpkg/status"
    run_dpkg() {
        dpkg --root="$system" --force-script-chrootless --force-depends "$@" \
            >"$scratch/dpkg.log" 2>&1 || fail "dpkg $*: $(cat "$scratch/dpkg.log")"
    }
    cities() { (cd "$zone" 2>/dev/null && ls); }

    run_dpkg --install "$deb"
    [[ -d $zone && ! -L $zone ]] || fail "the package made no folder /var/lib/lumetra/zone"
    expect_equal "the street directories' folder" "root root drwxr-xr-x" \
        "$(stat -c '%U %G %A' "$zone")"
    expect_equal "the cities of a new install" "" "$(cities | xargs)"
    expect_equal "the program's zone" /var/lib/lumetra/zone \
        "$(readlink "$system/usr/$INSTALL_DIR/zone")"

    # A city added as the manual page says, with the package's own builder.
    write_city "$scratch/added" roma
    "$system/usr/$BINDIR/lumetra-data" build --zone "$scratch/added" \
        "$system/var/lib/lumetra" >"$scratch/added.log" 2>&1 ||
        fail "lumetra-data build --zone: $(cat "$scratch/added.log")"
    expect_equal "the city added" "roma.loc roma.lox" "$(cities | xargs)"

    # Frazioni added as the help says, from the CSV sources installed with
    # the program, into its folder: an upgrade puts the package's locality
    # files back and takes their note away; a removal takes both.
    local program=$system/usr/$INSTALL_DIR
    add_frazioni() {
        printf 'IT\t00121\tLido Di Ostia Ponente\tLazio\t07\tRoma\tRM\t\t\t41.73\t12.27\t\n' \
            >"$scratch/IT.txt"
        "$system/usr/$BINDIR/lumetra-data" build --frazioni "$scratch/IT.txt" \
            "$system/usr/$DATA_DIR" "$program" >"$scratch/frazioni.log" 2>&1 ||
            fail "lumetra-data build --frazioni: $(cat "$scratch/frazioni.log")"
        [[ -f $program/frazioni.txt ]] || fail "no note beside the frazioni"
    }
    add_frazioni
    cmp -s "$program/localita.loc" "$root/usr/$INSTALL_DIR/localita.loc" &&
        fail "the frazioni are not in the program's localita.loc"
    expect_equal "the program's zone with frazioni" /var/lib/lumetra/zone \
        "$(readlink "$program/zone")"

    run_dpkg --install "$deb"
    expect_equal "the city after an upgrade" "roma.loc roma.lox" "$(cities | xargs)"
    expect_equal "the program's zone after an upgrade" /var/lib/lumetra/zone \
        "$(readlink "$system/usr/$INSTALL_DIR/zone")"
    cmp -s "$program/localita.loc" "$root/usr/$INSTALL_DIR/localita.loc" ||
        fail "an upgrade left the frazioni's localita.loc"
    [[ ! -e $program/frazioni.txt ]] || fail "an upgrade left the frazioni's note"

    # An upgrade from the layout before the link, where the program folder
    # held its own zone folder and `build --zone` wrote the cities into it:
    # they move to /var/lib/lumetra/zone, the link takes the folder's place,
    # and a file that would replace one already there is kept aside.
    local program_zone=$system/usr/$INSTALL_DIR/zone
    rm "$program_zone"
    mkdir "$program_zone"
    write_city "$scratch/old" milano
    "$system/usr/$BINDIR/lumetra-data" build --zone "$scratch/old" "$system/usr/$INSTALL_DIR" \
        >"$scratch/old.log" 2>&1 || fail "lumetra-data build --zone into a zone folder: $(cat "$scratch/old.log")"
    echo older >"$program_zone/roma.lox"
    run_dpkg --install "$deb"
    expect_equal "the program's zone after an upgrade from a folder" /var/lib/lumetra/zone \
        "$(readlink "$program_zone")"
    expect_equal "the cities after an upgrade from a folder" \
        "milano.loc milano.lox roma.loc roma.lox" "$(cities | xargs)"
    expect_equal "the file kept aside" older \
        "$(cat "$system"/var/lib/lumetra/zone.dpkg-old.*/zone/roma.lox 2>&1)"
    [[ $(cat "$scratch/dpkg.log") == *"sono conservati in"* ]] ||
        fail "the upgrade did not say where the file kept aside is: $(cat "$scratch/dpkg.log")"
    "$system/usr/$BINDIR/lumetra-data" check "$system/usr/$INSTALL_DIR" >"$scratch/check.log" 2>&1 ||
        fail "the program's folder after an upgrade from a folder: $(cat "$scratch/check.log")"

    add_frazioni
    run_dpkg --remove lumetra
    [[ ! -e $system/usr/$INSTALL_DIR ]] || fail "removing the package left $INSTALL_DIR"
    expect_equal "the cities after a removal" "milano.loc milano.lox roma.loc roma.lox" \
        "$(cities | xargs)"

    run_dpkg --purge lumetra
    expect_equal "what a purge leaves besides dpkg's own files" "" \
        "$(cd "$system" && find . -mindepth 1 -not -path './var/lib/dpkg*' \
            -not -path ./var -not -path ./var/lib | sort | xargs)"
}
if ((EUID == 0)); then
    install_round
else
    echo "skipped: installing the package with dpkg needs root"
fi
finish
