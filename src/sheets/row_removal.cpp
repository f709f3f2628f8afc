/*
 * Chooses the pixels and rows a detail sheet drops; with rowStep 24, only office empty gives
 * shrink 24 and notesUp 24.
 */
#include "sheets/row_removal.h"

namespace lumetra {

RowRemoval rowRemoval(bool officeEmpty, bool notesEmpty, int rowStep) {
    if (notesEmpty && !officeEmpty)
        return {rowStep, false, true, 0};
    if (!notesEmpty && officeEmpty)
        return {rowStep, true, false, rowStep};
    if (notesEmpty && officeEmpty)
        return {2 * rowStep, true, true, 0};
    return {};
}

} // namespace lumetra
