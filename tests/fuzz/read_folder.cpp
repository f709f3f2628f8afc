/*
 * Walks a folder of data files through the program's own readers, in the order the program uses
 * them, so that a fuzz target can feed damaged files and keep going. Each step runs inside an
 * ErrorCount, which catches and counts IoError, so one failing step stops only itself and later
 * steps still run. readLocalityFolder opens localita.loc, then for each search mode its ordering
 * and prefix index, checks that they fit, and reads a window of rows from each search key's run.
 * readCity does the same for one city's street, index and civic-number files.
 */
#include "fuzz/read_folder.h"

#include "common/io_error.h"
#include "common/prefix_index.h"
#include "common/records.h"
#include "common/street_row.h"
#include "common/zone_cities.h"
#include "locality/locality_files.h"

#include <algorithm>

namespace lumetra::fuzz {
namespace fs = std::filesystem;
namespace {

// At most this many rows are read from the start of each run; fewer where the ordering ends first.
constexpr int VisibleRows = 8;
constexpr int StreetVisibleRows = 7;

// Only IoError is counted; any other exception leaves attempt and reaches the caller.
class ErrorCount {
public:
    template <class F> void attempt(F&& step) {
        try {
            step();
        } catch (const IoError&) {
            ++count_;
        }
    }
    int count() const { return count_; }

private:
    int count_ = 0;
};

} // namespace

// The loop runs while from <= size, so an empty text or one ending in a newline gives a final
// empty line: "A\nB\n" gives "A", "B", "".
std::vector<std::string> lines(std::string_view text) {
    std::vector<std::string> result;
    std::size_t from = 0;
    while (from <= text.size()) {
        auto end = std::min(text.find('\n', from), text.size());
        result.emplace_back(text.substr(from, end - from));
        from = end + 1;
    }
    return result;
}

int readLocalityFolder(const fs::path& dir, const std::vector<std::string>& searchKeys,
                       bool whole) {
    ErrorCount errors;
    // The province table is only decoded, record by record; an error there is counted and the
    // locality files are still read.
    errors.attempt([&] {
        RecordFile provinces;
        if (provinces.open((dir / "cap.pv").string(), TProvinciaRec::Size))
            while (!provinces.eof())
                TProvinciaRec::decode(provinces.read());
    });
    LocalityFiles files;
    bool open = false;
    errors.attempt(
        [&] { open = files.loc.open((dir / "localita.loc").string(), TLocalitaRec::Size); });
    // Every later step reads through localita.loc, so without it the count so far is returned.
    if (!open)
        return errors.count();

    for (std::size_t m = 0; m < kModeCount; ++m) {
        const auto mode = ModeId(m);
        const auto& def = SearchModes[mode];
        // Set before any seek or readNext, which work on the active mode.
        files.active = mode;
        // A mode with no ordering file of its own keeps ready true and is walked through
        // files.ordering(mode).
        bool ready = true;
        if (def.orderingFile)
            errors.attempt([&] {
                ready = files.orderings[mode].open((dir / def.orderingFile).string(),
                                                   def.orderingRecordSize);
            });
        std::vector<std::string> keys;
        std::vector<int> starts;
        // An error while loading is counted, and the mode is still walked with whatever keys and
        // starts hold afterwards.
        errors.attempt([&] {
            if (ready && files.indexes[mode].open((dir / def.indexFile).string(), TChiaveRec::Size))
                loadPrefixIndex(files.indexes[mode], keys, starts);
        });
        if (!ready || !files.ordering(mode).isOpen())
            continue;
        RecordFile& ordering = files.ordering(mode);
        errors.attempt([&] {
            requireEntries(ordering, files.loc);
            requireIndexFits(
                keys, starts, static_cast<std::size_t>(def.keyLength),
                [&](int position) {
                    // Index positions are 1-based, the ordering's records 0-based.
                    return std::string(searchFieldAt(mode, ordering, files.loc, position - 1));
                },
                files.indexes[mode], ordering);
        });
        for (const auto& searchKey : searchKeys) {
            // The key is cut to the mode's key length: with a length of 3, "L028" searches as
            // "L02".
            auto run =
                findRun(keys, starts, searchKey.substr(0, static_cast<std::size_t>(def.keyLength)),
                        ordering.recordCount());
            if (!run)
                continue;
            errors.attempt([&] {
                requireRunStart(*run, files.indexes[mode], ordering, IoError::Pointer::Position);
                // run->first is a 1-based position, hence the - 1.
                files.seek(run->first - 1);
                for (int i = 0; i < VisibleRows && !ordering.eof(); ++i)
                    files.readNext();
            });
            if (def.entrySearchField)
                errors.attempt([&] { files.findInRun(run->first, run->last, searchKey); });
        }
        if (whole)
            errors.attempt([&] {
                files.seek(0);
                while (!ordering.eof())
                    files.readNext();
            });
    }
    return errors.count();
}

int readCity(const fs::path& dir, const std::string& base,
             const std::vector<std::string>& searchKeys, bool whole) {
    ErrorCount errors;
    const auto paths = streetPaths(dir.string(), base);
    RecordFile streets, index, civici;
    bool open = false, hasCivici = false;
    errors.attempt([&] {
        open =
            streets.open(paths.streets, TViaRec::Size) && index.open(paths.index, TChiaveRec::Size);
    });
    if (!open)
        return errors.count();
    // The civic-number file may be missing; hasCivici tells ReadStreetRow whether to read it.
    errors.attempt([&] { hasCivici = civici.open(paths.civici, TCivicoRec::Size); });
    std::vector<std::string> keys;
    std::vector<int> starts;
    errors.attempt([&] { loadPrefixIndex(index, keys, starts); });
    errors.attempt([&] {
        auto streetAt = [&](int position) {
            streets.seek(position - 1);
            return std::string(viewField(streets.read(), TViaRec::ViaField));
        };
        // Street index keys are the first three characters of the street field.
        requireIndexFits(keys, starts, 3, streetAt, index, streets);
    });
    for (const auto& searchKey : searchKeys) {
        auto run = findRun(keys, starts, searchKey.substr(0, 3), streets.recordCount());
        if (!run)
            continue;
        errors.attempt([&] {
            requireRunStart(*run, index, streets, IoError::Pointer::Record);
            streets.seek(run->first - 1);
            for (int i = 0; i < StreetVisibleRows && !streets.eof(); ++i)
                ReadStreetRow(streets, civici, hasCivici);
        });
    }
    if (whole)
        errors.attempt([&] {
            streets.seek(0);
            while (!streets.eof())
                ReadStreetRow(streets, civici, hasCivici);
        });
    return errors.count();
}

} // namespace lumetra::fuzz
