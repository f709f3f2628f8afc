#!/usr/bin/env bash
# Every text that tells where the bundled data comes from gives the date of
# the data the build bundles (data/date.txt): those the build fills in, and
# those written by hand, which a new conversion leaves to be changed.
# shellcheck source=tests/packaging/lib.sh
. "$(dirname "$0")/lib.sh" "$1"

mentions() { # FILE DATE
    grep -qF -- "$2" "$1" || fail "$1 does not give the data's date, $2"
}
for file in README.md data/README.md NOTICE; do
    mentions "$SOURCE_DIR/$file" "$DATA_DATE_EN"
done
mentions "$SOURCE_DIR/README.md" "(dati al $DATA_DATE_IT)" # its --version line
mentions "$PROGRAM_DIR/cap.hlp" "$DATA_DATE_IT"
mentions "$METAINFO_FILE" "$DATA_DATE_EN"
mentions "$METAINFO_FILE" "$DATA_DATE_IT"
page=$(dirname "${MAN_PAGES%% *}")/lumetra.1.gz
zcat "$page" >"$scratch/lumetra.1"
mentions "$scratch/lumetra.1" "$DATA_DATE_IT"
finish
