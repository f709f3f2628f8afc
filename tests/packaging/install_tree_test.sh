#!/usr/bin/env bash
# `cmake --install` into a fresh prefix: every file in its place with its
# permissions, the link, AppStream's view of the tree, and the program started
# through its link.
# shellcheck source=tests/packaging/lib.sh
. "$(dirname "$0")/lib.sh" "$1"

root=$scratch/root
if ! (umask 022 && cmake --install "$BUILD_DIR" --prefix "$root") >"$scratch/install.log" 2>&1
then
    fail "cmake --install: $(cat "$scratch/install.log")"
    finish
fi

diff <(expected_tree) <(cd "$root" && find . -mindepth 1 -printf '%M %P\n' | sort) \
    >"$scratch/tree.diff" || fail "the installed tree (< expected, > installed): $(cat "$scratch/tree.diff")"
check_installed_files "$root"
appstreamcli validate-tree --no-net "$root" >"$scratch/appstream.log" 2>&1 ||
    fail "appstreamcli validate-tree: $(cat "$scratch/appstream.log")"
check_cerca "$root/$BINDIR/lumetra-cerca"
check_start "$root/$BINDIR/lumetra" "$root/$INSTALL_DIR"
finish
