#pragma once

#include "common/folder_watch.h"
#include "common/prefix_index.h"
#include "common/record_file.h"
#include "locality/locality_files.h"
#include "locality/search_modes.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumetra {

// A mode's files opened afresh beside those in use and its index read and
// checked, ready to become the mode in use; or the file that kept it from
// opening.
class PreparedMode {
public:
    enum Outcome { Ready, OrderingMissing, IndexMissing };
    Outcome outcome() const { return outcome_; }

private:
    friend class LocalityLookup;
    PreparedMode(ModeId mode, Outcome outcome) : mode_(mode), outcome_(outcome) {}

    ModeId mode_;
    Outcome outcome_;
    FolderWatch::Moment opened_ = 0; // when its files were opened
    RecordFile ordering_;            // postal-code and province modes
    RecordFile index_;
    RecordFile localities_; // open when the folder holds another localita.loc
    std::vector<std::string> keys_;
    std::vector<int> starts_;
    bool ascending_ = false;
};

// A locality a failed search probably meant: its name and its province's
// code, as localita.loc holds them (Windows-1252).
struct SuggestedLocality {
    std::string name;
    std::string province;
    bool operator==(const SuggestedLocality&) const = default;
};

// The search of the locality data files, without Qt: the files of a data
// folder, the mode in use with its ordering and prefix index, and the
// two-step search of a text (its key's run in the index, then the scan of
// that run). Texts are Windows-1252, as the files hold them. The main
// window's search (LocalitySearch) and the command-line lookup search
// through it.
class LocalityLookup {
public:
    // folder: the data folder, without a trailing '/'.
    explicit LocalityLookup(std::string folder);

    // Whether localita.loc is in the folder.
    bool hasLocalities() const;
    // Watches the folder's data files from now on, for filesChanged(): a
    // window's search, which lives while the files may change under it.
    void watchFiles();
    // Opens localita.loc, for the whole run; an IoError when it cannot.
    void openLocalities();

    // Opens a mode's ordering and index beside the files in use, which stay
    // as they are, and reads its index; also localita.loc when the folder
    // holds another one than the one open (a data set put in its place), so
    // that one set is never read through another's pointers. An IoError when
    // that localita.loc cannot be opened, and when the files do not belong
    // together or are not whole: localita.loc or the ordering without
    // entries, an index without keys, one whose runs are not the ordering's
    // (requireIndexFits), one that ends before the ordering does (it would
    // leave the last entries unfound).
    PreparedMode prepareMode(ModeId mode);
    // The prepared mode becomes the mode in use, on its files.
    void enterMode(PreparedMode&& prepared);
    // Whether a file the mode in use reads (localita.loc, the ordering, the
    // index) has changed since it was opened: written over in place, or
    // replaced by another under its name, also with the whole folder. With
    // its files watched, one look at the system's events (FolderWatch);
    // otherwise (or where the system gives none) a look at each file and
    // its path.
    bool filesChanged();
    // Closes every file and empties the index: no mode is loaded until one
    // is entered again.
    void forget();

    ModeId mode() const { return files_.active; }
    const SearchModeDef& modeDef() const { return SearchModes[files_.active]; }
    // Entries in the active ordering; 0 while no mode is loaded.
    int recordCount() const { return recordCount_; }
    // Records in localita.loc; 0 before it is opened.
    int localityCount() const { return files_.loc.recordCount(); }

    // Positions the active ordering at the 0-based entry first.
    void seek(int first) { files_.seek(first); }
    // The entry at the read position (LocalityFiles::readNext).
    LocalityEntry readNext() { return files_.readNext(); }

    // The run of the entries whose search field begins with text's key (its
    // first keyLength characters), its start checked against the ordering;
    // nothing when no key of the index begins so.
    std::optional<Run> keyRun(std::string_view text) const;
    // Whether the key alone decides what a text of `length` characters
    // finds: every entry of the key's run begins with it.
    bool keyDecides(std::size_t length) const;
    // The 1-based position of the first entry of run (of entry 1 alone when
    // there is no run) whose search field text begins; 0 when none does. A
    // run said to go beyond the ordering's end in which no entry before the
    // end is found is an IoError on the index entry that starts the next run.
    int scanRun(const std::optional<Run>& run, std::string_view text);

    // The 1-based position of the first entry whose search field begins with
    // text, found as the search box finds it (keyRun(), then scanRun() unless
    // the key decides); 0 when none does. An empty text begins every entry.
    int firstMatch(std::string_view text);
    // Calls onEntry(entry) for every entry whose search field begins with
    // text, in the order of the active ordering: from firstMatch() on, up to
    // the first entry that text does not begin. Returns their number.
    template <class OnEntry> int forEachMatch(std::string_view text, OnEntry&& onEntry) {
        const int first = firstMatch(text);
        if (first == 0)
            return 0;
        seek(first - 1);
        int found = 0;
        for (int at = first; at <= recordCount_; ++at) {
            const LocalityEntry entry = readNext();
            if (!text.empty() && !beginsWith(entry.searchField, text))
                break;
            onEntry(entry);
            ++found;
        }
        return found;
    }

    // What a text that finds nothing probably meant (common/suggestions.h):
    // the localities whose names are closest to it, best first, each name
    // and province once (a former name and the present one alike), at most
    // `limit`; none while localita.loc is not open. Its read position stays
    // where it was.
    std::vector<SuggestedLocality> suggest(std::string_view text, std::size_t limit);

    // Every code postal-code mode finds the locality of 1-based record
    // `locality` under, in the order of the folder's locacap.cod, read for
    // the asking; none when the folder has no locacap.cod or holds another
    // localita.loc than the one open (another data set, whose entries lead
    // to other records). A damaged locacap.cod is an IoError.
    std::vector<std::string> codesOf(int locality) const;

    // A data file of the folder, named through the folder's path: once a
    // rebuild has exchanged the folder for a new one, the path leads into
    // the new folder, where the working folder is still the old one.
    std::string dataPath(const char* file) const;

private:
    std::string folder_;
    LocalityFiles files_;
    std::optional<FolderWatch> watch_;
    FolderWatch::Moment localitiesOpened_ = 0; // when localita.loc was opened
    FolderWatch::Moment modeOpened_ = 0;       // when the mode's files were
    int recordCount_ = 0;
    // The active mode's prefix index (Windows-1252 keys, 1-based run starts).
    std::vector<std::string> indexKeys_;
    std::vector<int> indexStarts_;
    bool indexAscending_ = false; // the keys ascend, as a sound index's do
};

} // namespace lumetra
