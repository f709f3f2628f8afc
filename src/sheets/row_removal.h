#pragma once

namespace lumetra {

// How a detail sheet drops its delivery-office and notes rows when they are
// empty. The notes row is the last; when only the delivery office is empty,
// the notes row moves up into its place.
struct RowRemoval {
    int shrink = 0; // pixels taken off the sheet and its panel; the buttons move up as much
    bool hideOffice = false;
    bool hideNotes = false;
    int notesUp = 0; // pixels the notes row moves up
    friend bool operator==(const RowRemoval&, const RowRemoval&) = default;
};

// rowStep: the distance between the two rows, in pixels.
RowRemoval rowRemoval(bool officeEmpty, bool notesEmpty, int rowStep);

} // namespace lumetra
