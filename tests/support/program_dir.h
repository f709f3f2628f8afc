#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace lumetra::test {

using Rows = std::vector<std::vector<std::string>>;

// A program folder for one test, built with the data builder from CSV rows
// and removed when the test ends.
class ProgramDir {
public:
    // localita rows: Loc, Pv, Rec, Cap, Bil, Note, Caps and, when they have
    // it, Alias; province rows: Pv, Nome;
    // zone rows by city base name: Via, Denom, Pv, Cap, Uff, Civici;
    // frazioni: a file of GeoNames' places (IT.txt's layout) whose frazioni
    // the build adds, as `lumetra-data build --frazioni` does.
    ProgramDir(const Rows& localita, const Rows& province,
               const std::map<std::string, Rows>& zone = {},
               const std::filesystem::path& frazioni = {});
    ~ProgramDir();
    ProgramDir(const ProgramDir&) = delete;
    ProgramDir& operator=(const ProgramDir&) = delete;

    const std::filesystem::path& path() const { return dir_; }
    std::filesystem::path operator/(const std::string& file) const { return dir_ / file; }
    void remove(const std::string& file) const;
    // Builds the program folder again from these rows with the data builder,
    // as `lumetra-data build` does: the new folder is exchanged for the old
    // one in one step, under the same path.
    void rebuild(const Rows& localita, const Rows& province,
                 const std::map<std::string, Rows>& zone = {}) const;
    // Writes cap.pv with these rows (Pv, Nome) as they are, for a table the
    // builder refuses: a code listed twice, a code no locality has.
    void writeProvinceTable(const Rows& provinces) const;

private:
    void build(const std::filesystem::path& source, const Rows& localita, const Rows& province,
               const std::map<std::string, Rows>& zone,
               const std::filesystem::path& frazioni = {}) const;

    std::filesystem::path root_;
    std::filesystem::path dir_;
};

// Fifteen localities with runs of one and two entries, a two-letter name, a
// bilingual name, notes, and cities with several postal codes.
Rows sampleLocalities();
Rows sampleProvinces();

// n localities named L000, L001, ...: runs of ten under the keys L00, L01, ...;
// every seventh has a note "NOTA <n>".
Rows numberedLocalities(int n);

// The n numbered localities L000, L001, ... (n at most 900) in three
// orderings that differ: their postal codes run the other way (L000 has
// 1nn00, the last one 10000) and their provinces are MI, RM, UD and PD in
// turn, so that the province ordering takes every fourth. L000 and L001 are
// also found under 99900 and 99950, which end the postal-code ordering: it
// has n + 2 entries.
Rows mixedLocalities(int n);

// n streets named VIA S000, VIA S001, ... with civic text "CIVICI <n>" on
// every third.
Rows numberedStreets(int n);

} // namespace lumetra::test
