// Pasting into a search box: the white space and line breaks around a pasted
// text go, as copied from a spreadsheet's cell or a web page, and of a text
// of several cells or lines the first stays; typed spaces stay.
#include "search_ui/search_box.h"
#include "support/qt_print.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace lumetra {
namespace {

TEST(SearchBox, PastedTextLosesTheWhiteSpaceAroundIt) {
    struct Case {
        const char* typed; // before the paste
        const char* pasted;
        const char* after;
        int cursor;
    };
    const Case cases[] = {
        {"", " \tRoma\r\n", "ROMA", 4},
        {"", "\nSan Giovanni  ", "SAN GIOVANNI", 12},
        {"SAN ", " Giovanni\n", "SAN GIOVANNI", 12},
        {"", "   ", "", 0},
        {"", "Sant'Anna", "SANT'ANNA", 9},
        // A row copied from a grid, or several lines: the first cell or line.
        {"", "ROMA\tRM\t00118", "ROMA", 4},
        {"", "  Forlì\tFC\t47121 47122\n", "FORLI'", 6},
        {"", "\n Roma \nMilano", "ROMA", 4},
        {"", "Roma \r\nMilano", "ROMA", 4},
        {"", "San Giovanni\u2028Roma", "SAN GIOVANNI", 12},
        {"SAN ", "Giovanni\tRM", "SAN GIOVANNI", 12},
        {"", "\tRM\t", "RM", 2},
        // A space that does not break a line stays inside.
        {"", "San\u00A0Giovanni", "SAN\u00A0GIOVANNI", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted);
        SearchBox box;
        box.setMaxLength(30);
        QTest::keyClicks(&box, c.typed);
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
        box.paste();
        EXPECT_EQ(box.text(), c.after);
        EXPECT_EQ(box.cursorPosition(), c.cursor);
    }
}

TEST(SearchBox, TypedSpacesStay) {
    SearchBox box;
    box.setMaxLength(30);
    QTest::keyClicks(&box, " san ");
    EXPECT_EQ(box.text(), " SAN ");
}

} // namespace
} // namespace lumetra
