// The printed detail sheet as draw operations, and the removal of a sheet's
// empty rows: arithmetic without windows.
#include "sheets/print_layout.h"
#include "sheets/row_removal.h"
#include "support/case_name.h"
#include "support/qt_print.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <map>
#include <ostream>

namespace lumetra {

// GoogleTest shows the operations by their fields.
void PrintTo(const DrawOp& op, std::ostream* out) {
    // Prints each operation on one line, with the fields a mismatch would differ in.
    if (const auto* font = std::get_if<FontOp>(&op))
        *out << "font " << font->family.toStdString() << (font->bold ? " bold " : " regular ")
             << font->points << "pt em " << font->em;
    else if (const auto* text = std::get_if<TextOp>(&op))
        *out << "text \"" << text->text.toStdString() << "\" at " << text->x << "," << text->y;
    else if (const auto* line = std::get_if<LineOp>(&op))
        *out << "line " << line->x1 << "," << line->y1 << " to " << line->x2 << "," << line->y2;
}

namespace {

// The second row has an empty label and the fifth an empty value. The layout therefore draws five
// labels but six values, which NoLabelReachesItsValue counts on.
const SheetRows kRows{{{"Località :", "ROMA"},
                       {"", "SECONDA"},
                       {"Provincia :", "Roma   RM"},
                       {"C.A.P. :", "VEDI NOTE"},
                       {"Agenzia recapito :", ""},
                       {"Note :", "CAP DA 00118 A 00199"}}};

// A page as the printer gives it, and where the design lands on it.
struct Case {
    const char* name;
    PrinterPage page;
    // Ems are in pixels: 14 points at 300 dpi is 14 × 300 / 72 = 58.3, so 58; 12 points gives
    // exactly 50.
    int headingPoints, headingEm;
    int labelPoints, labelEm;
    // The rules run from left to right; values start at valueLeft.
    int left, right, valueLeft; // x of heading, labels and rules; rules' end; values
    int headingTop, upperRule, lowerRule;
    // Each row's top, shared by its label and its value.
    std::array<int, 6> rowTops;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

const Case kCases[] = {
    {"Portrait2400x3400At300",
     {PageOrientation::Portrait, 2400, 3400, 300},
     14,
     58,
     12,
     50,
     154,
     2265,
     566,
     145,
     253,
     1013,
     {345, 446, 547, 648, 750, 851}},
    // A narrow printable area keeps the sizes in points: 14 and 12 points at
    // 150 dpi are ems of 29 and 25 pixels.
    {"Portrait1200x1700At150",
     {PageOrientation::Portrait, 1200, 1700, 150},
     14,
     29,
     12,
     25,
     77,
     1133,
     283,
     72,
     127,
     506,
     {172, 223, 274, 324, 375, 425}},
    {"HScaleExactlyOne",
     {PageOrientation::Portrait, 2331, 3357, 300},
     14,
     58,
     12,
     50,
     150,
     2200,
     550,
     142,
     250,
     1000,
     {340, 440, 540, 640, 740, 840}},
    {"Landscape3400x2400At300",
     {PageOrientation::Landscape, 3400, 2400, 300},
     14,
     58,
     12,
     50,
     152,
     2228,
     557,
     148,
     257,
     1030,
     {351, 454, 557, 660, 763, 866}},
    // 12 points at 75 dpi is an em of 12.5 pixels: up to 13.
    {"EmHalfRoundsUp",
     {PageOrientation::Portrait, 2400, 3400, 75},
     14,
     15,
     12,
     13,
     154,
     2265,
     566,
     188,
     253,
     1013,
     {382, 483, 584, 685, 787, 888}},
    // HScale 32.375 on a page of a few pixels: the positions shrink, the sizes
    // stay.
    {"TinyPage",
     {PageOrientation::Portrait, 72, 100, 72},
     14,
     14,
     12,
     12,
     5,
     68,
     17,
     -8,
     7,
     30,
     {-1, 2, 5, 8, 11, 14}},
};

class PrintLayout : public ::testing::TestWithParam<Case> {};

TEST_P(PrintLayout, DrawsTheHeadingRulesLabelsAndValuesInOrder) {
    const Case& c = GetParam();
    const QString family = "Times New Roman";
    // Expected order: bold heading font, heading, upper rule, regular label font, the labels, bold
    // value font, the values, lower rule.
    DrawOps expected{FontOp{family, true, c.headingPoints, c.headingEm},
                     TextOp{"Lumetra", c.left, c.headingTop},
                     LineOp{c.left, c.upperRule, c.right, c.upperRule},
                     FontOp{family, false, c.labelPoints, c.labelEm}};
    // A row with an empty label draws no label text, but its value is still drawn below.
    for (std::size_t i = 0; i < 6; ++i)
        if (!kRows[i].label.isEmpty())
            expected.push_back(TextOp{kRows[i].label, c.left, c.rowTops[i]});
    expected.push_back(FontOp{family, true, c.labelPoints, c.labelEm});
    for (std::size_t i = 0; i < 6; ++i)
        expected.push_back(TextOp{kRows[i].value, c.valueLeft, c.rowTops[i]});
    expected.push_back(LineOp{c.left, c.lowerRule, c.right, c.lowerRule});

    EXPECT_EQ(printLayout(kRows, c.page), expected);
}

INSTANTIATE_TEST_SUITE_P(Pages, PrintLayout, ::testing::ValuesIn(kCases), test::CaseName());

// On an A4 page at any resolution, in either orientation, every label ends
// before its value begins, measured in the font the printer draws it with.
TEST(PrintLayout, NoLabelReachesItsValue) {
    for (const int dpi : {72, 96, 120, 150, 200, 240, 300, 360, 600, 1200})
        for (const auto orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
            // With zero margins the paint rectangle is the whole A4 sheet in pixels at this
            // resolution.
            const QPageLayout a4(QPageSize(QPageSize::A4), orientation, QMarginsF());
            const QRect area = a4.paintRectPixels(dpi);
            const PrinterPage page{orientation == QPageLayout::Landscape
                                       ? PageOrientation::Landscape
                                       : PageOrientation::Portrait,
                                   area.width(), area.height(), dpi};
            // Replays each font operation at its pixel em, so labels are measured at the size the
            // layout chose.
            QFont font;
            std::map<int, double> labelEnds; // by row top
            std::map<int, int> valueStarts;
            for (const DrawOp& op : printLayout(kRows, page)) {
                if (const auto* f = std::get_if<FontOp>(&op)) {
                    font = QFont(f->family);
                    font.setBold(f->bold);
                    font.setPixelSize(f->em);
                } else if (const auto* text = std::get_if<TextOp>(&op)) {
                    // The label font is the only regular one, so a bold current font marks a
                    // value. This relies on the layout setting fonts before the texts they draw.
                    if (font.bold())
                        valueStarts[text->y] = text->x;
                    else
                        labelEnds[text->y] =
                            text->x + QFontMetricsF(font).horizontalAdvance(text->text);
                }
            }
            // Five labels with distinct tops. Two rows sharing a top would merge in the map and
            // fail this count.
            ASSERT_EQ(labelEnds.size(), 5u);
            for (const auto& [top, end] : labelEnds)
                EXPECT_LT(end, valueStarts.at(top))
                    << dpi << " dpi, "
                    << (orientation == QPageLayout::Landscape ? "landscape" : "portrait")
                    << ", row at " << top;
        }
}

TEST(RoundHalfEven, ExactHalvesGoToTheEvenNeighbour) {
    // Halves go to the even neighbour: 2.5 becomes 2, 388.5 becomes 388, 1165.5 becomes 1166 and
    // -0.5 becomes 0. Values off the half, such as 2.5001, round as usual.
    const std::pair<double, int> cases[] = {{0.5, 0},       {1.5, 2},    {2.5, 2},    {388.5, 388},
                                            {1165.5, 1166}, {2.4999, 2}, {2.5001, 3}, {-0.5, 0},
                                            {-1.5, -2},     {-2.6, -3}};
    for (const auto& [x, rounded] : cases)
        EXPECT_EQ(roundHalfEven(x), rounded) << x;
}

TEST(RowRemoval, EmptyOfficeAndNotesRowsGoAndTheNotesMoveUp) {
    struct Removal {
        bool officeEmpty, notesEmpty;
        RowRemoval removal;
    };
    // Read against the locality sheet test, each expectation is: pixels removed, office row
    // removed, notes row removed, and how far the notes move up. They move only when the office
    // goes and the notes stay.
    const Removal cases[] = {
        {false, false, {0, false, false, 0}},
        {false, true, {24, false, true, 0}},
        {true, false, {24, true, false, 24}},
        {true, true, {48, true, true, 0}},
    };
    for (const Removal& c : cases)
        EXPECT_EQ(rowRemoval(c.officeEmpty, c.notesEmpty, 24), c.removal)
            << c.officeEmpty << c.notesEmpty;
    // The row height is a parameter: two rows of 31 pixels remove 62, and the notes do not move
    // because they are removed too.
    EXPECT_EQ(rowRemoval(true, true, 31), (RowRemoval{62, true, true, 0}));
}

} // namespace
} // namespace lumetra
