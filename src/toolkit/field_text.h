#pragma once

class QLineEdit;

namespace lumetra {

// The width a single-line field gives its text, as the field lays it out:
// the style's contents rectangle less the text margins and the two pixels
// the field keeps on each side. A text wider than that is scrolled, and cut.
int fieldTextRoom(const QLineEdit* field);
// How many pixels the field's text needs beyond that room; 0 when it fits.
int fieldTextOverflow(const QLineEdit* field);

} // namespace lumetra
