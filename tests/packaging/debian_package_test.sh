#!/usr/bin/env bash
# The Debian package, made as `make package` makes it: its name, its computed
# dependencies, its files and their owners and permissions, and the program
# unpacked from it started on its data.
# shellcheck source=tests/packaging/lib.sh
. "$(dirname "$0")/lib.sh" "$1"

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
diff <(expected_tree | sed 's| | usr/|; $a drwxr-xr-x usr' | sort) \
    <(awk '{sub(/^\.\//, "", $6); sub(/\/$/, "", $6); if ($6 != "") print $1, $6}' \
        <<<"$listing" | sort) >"$scratch/tree.diff" ||
    fail "the package's files (< expected, > packed): $(cat "$scratch/tree.diff")"

root=$scratch/root
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x"
check_installed_files "$root/usr"
for executable in "$BINDIR/lumetra-data" "$INSTALL_DIR/lumetra"; do
    [[ $(file -b "$root/usr/$executable") == *", stripped" ]] ||
        fail "$executable is not stripped: $(file -b "$root/usr/$executable")"
done
check_start "$root/usr/$BINDIR/lumetra" "$root/usr/$INSTALL_DIR"
finish
