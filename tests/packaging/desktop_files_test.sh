#!/usr/bin/env bash
# The desktop entry and the AppStream metainfo pass their validators and name
# one another, the icon and the program's version.
# shellcheck source=tests/packaging/lib.sh
. "$(dirname "$0")/lib.sh" "$1"

# Not a word from the validator, its hints included: two main categories, for
# one, are only a hint, and would list the program twice in some menus.
if ! desktop-file-validate "$DESKTOP_FILE" >"$scratch/desktop.log" 2>&1; then
    fail "desktop-file-validate: $(cat "$scratch/desktop.log")"
elif [[ -s $scratch/desktop.log ]]; then
    fail "desktop-file-validate: $(cat "$scratch/desktop.log")"
fi
appstreamcli validate --no-net "$METAINFO_FILE" >"$scratch/appstream.log" 2>&1 ||
    fail "appstreamcli validate: $(cat "$scratch/appstream.log")"

entry() { sed -n "s/^$1=//p" "$DESKTOP_FILE"; }
tag() { sed -n "s|.*<$1>\(.*\)</$1>.*|\1|p" "$METAINFO_FILE"; }
expect_equal "desktop entry's file name" "$APP_ID.desktop" "$(basename "$DESKTOP_FILE")"
expect_equal "Icon" "$ICON_NAME" "$(entry Icon)"
expect_equal "Exec" "lumetra" "$(entry Exec)"
expect_equal "metainfo id" "$APP_ID" "$(tag id)"
expect_equal "metainfo launchable" "$APP_ID.desktop" \
    "$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$METAINFO_FILE")"
expect_equal "newest release" "$VERSION" \
    "$(grep -o '<release version="[^"]*"' "$METAINFO_FILE" | head -n 1 | cut -d '"' -f 2)"
for key in Name Comment GenericName StartupWMClass; do
    [[ -n $(entry "$key") ]] || fail "the desktop entry has no $key"
done
for lang in "" ' xml:lang="it"'; do
    grep -q "<summary$lang>" "$METAINFO_FILE" || fail "no summary$lang"
    grep -q "<p$lang>" "$METAINFO_FILE" || fail "no description paragraph$lang"
done
finish
