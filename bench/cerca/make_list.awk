# Writes an address list of ROWS rows (header first) from the bundled
# localita.csv, as an office's spreadsheet would hold it: a name, a street,
# the comune as the source writes it, its province and a code. Most rows are
# right; every seventh has another comune's code, every thirteenth a wrong
# province, every hundredth an unknown comune, every fiftieth no code.
# Usage: awk -v ROWS=N -f make_list.awk data/localita.csv > list.csv
BEGIN { FS = ","; n = 0 }
NR > 1 && $8 == "" && index($0, "\"") == 0 {
    name[n] = $1; pv[n] = $2
    split($7 != "" ? $7 : $4, codes, " ")
    cap[n] = codes[1]
    n++
}
END {
    print "Nominativo,Indirizzo,Comune,Provincia,CAP"
    for (i = 0; i < ROWS; i++) {
        k = (i * 7919) % n
        comune = name[k]; province = pv[k]; code = cap[k]
        if (i % 7 == 3) code = cap[(k + 1) % n]
        if (i % 13 == 5) province = pv[(k + 17) % n]
        if (i % 100 == 42) comune = comune "x"
        if (i % 50 == 7) code = ""
        printf "Cliente %d,\"Via Roma %d, int. %d\",%s,%s,%s\n", i, i % 300, i % 9, comune, province, code
    }
}
