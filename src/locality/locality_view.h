#pragma once

#include "common/prefix_index.h"
#include "locality/search_modes.h"
#include "search_ui/search_view.h"

#include <array>
#include <optional>

class QAction;

namespace lumetra {

class LocalitySearch;

// The controls of a window that the locality search drives.
struct LocalityControls {
    SearchControls search; // the grid has three columns: name, province, postal code
    QLabel* searchCaption; // names what the box searches by
    std::array<QAction*, kModeCount> modeItems; // the menu items of the modes, by ModeId
};

// The locality search in a window: the modes chosen from their menu items,
// the incremental search of the search box, the result grid filled eight rows
// at a time and moved by its scroll bar and keys (search_ui/search_view.h).
// It works on the search's state (LocalitySearch), which lives for the whole
// run; the window keeps the controls.
class LocalityView : public SearchView {
    Q_OBJECT
public:
    static constexpr int kVisibleRows = 8; // rows of the result window

    LocalityView(LocalitySearch& search, const LocalityControls& controls, QObject* parent);

    // Makes mode the mode in use: its files are opened and its first page is
    // shown. A file that cannot be opened is reported and the mode in use
    // stays; a damaged one is an IoError.
    void chooseMode(ModeId mode);

protected:
    bool takeText(const QString& text) override;
    // When a file the active mode reads has been written over since it was
    // opened, the mode is entered again on the files now in place.
    bool reopenChangedFiles() override;
    int entryCount() const override;
    bool keyDecides(const QString& text) const override;
    Found findKey(const QString& text) override;
    Found scanRun(const QString& text) override;
    int readRows(int first, int count, const std::function<void(int rows)>& afterRow) override;
    int windowEnd() const override;
    // In a mode that searches by name.
    bool offersSuggestions() const override;
    void findSuggestions(const QString& text, QStringList& labels, QStringList& texts) override;

private:
    // Closes the files of a data set written over in place and empties the
    // window: no mode is loaded until one is entered again.
    void forgetSet();
    // Checks the menu item of the mode in use.
    void markMode();

    LocalitySearch& search_;
    QLabel* searchCaption_;
    std::array<QAction*, kModeCount> modeItems_;
    std::optional<Run> keyRun_; // the run found by the search's first stage
};

} // namespace lumetra
