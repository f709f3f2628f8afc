/*
 * Checks that ScrollBar turns each scroll code into a position clamped to 0..max, passes it to
 * onScroll, and puts the thumb wherever the handler leaves it. The fixture logs every handler call
 * as a (code, position) pair. A derived fixture shows the bar and clicks or drags it at the
 * rectangles the style gives for each part. A click must report its code and then EndScroll; a
 * drag must report ThumbTrack steps, then ThumbPosition and EndScroll at the drop point.
 */
#include "toolkit/scroll_bar.h"

#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>

namespace {

using lumetra::ScrollBar;
using Call = std::pair<int, int>; // code, proposed position

// A bar from 0 to 10, logging the calls of its scroll handler.
class ScrollBarTest : public ::testing::Test {
protected:
    ScrollBarTest() {
        bar.setMax(10);
        // The handler records the proposal and leaves pos unchanged, so the bar ends on exactly
        // what it proposed.
        bar.onScroll = [this](ScrollBar::ScrollCode code, int& pos) { calls.append({code, pos}); };
    }

    ScrollBar bar;
    QList<Call> calls;
};

TEST_F(ScrollBarTest, ProposesAPositionForEachCode) {
    struct Case {
        int from;
        ScrollBar::ScrollCode code;
        int pos;
        int proposed;
    };
    // Line and page steps both move by one here: from 5, LineUp and PageUp give 4, and at 0 they
    // stay 0. ThumbPosition 15 is clamped to 10, Top and Bottom ignore pos, and EndScroll keeps
    // the current 5.
    const Case cases[] = {
        {5, ScrollBar::LineUp, 0, 4},         {0, ScrollBar::LineUp, 0, 0},
        {5, ScrollBar::LineDown, 0, 6},       {10, ScrollBar::LineDown, 0, 10},
        {5, ScrollBar::PageUp, 0, 4},         {0, ScrollBar::PageUp, 0, 0},
        {5, ScrollBar::PageDown, 0, 6},       {10, ScrollBar::PageDown, 0, 10},
        {5, ScrollBar::ThumbPosition, 7, 7},  {5, ScrollBar::ThumbPosition, 15, 10},
        {5, ScrollBar::ThumbPosition, -2, 0}, {5, ScrollBar::ThumbTrack, 3, 3},
        {5, ScrollBar::ThumbTrack, 11, 10},   {5, ScrollBar::Top, 9, 0},
        {5, ScrollBar::Bottom, 1, 10},        {5, ScrollBar::EndScroll, 9, 5},
    };
    for (const Case& c : cases) {
        bar.setPosition(c.from);
        // Cleared each round so that only this perform's single call is compared.
        calls.clear();
        bar.perform(c.code, c.pos);
        EXPECT_EQ(calls, QList<Call>{Call(c.code, c.proposed)}) << "code " << c.code;
        EXPECT_EQ(bar.position(), c.proposed) << "code " << c.code;
    }
}

TEST_F(ScrollBarTest, PutsTheThumbWhereTheHandlerLeftThePosition) {
    // The value the handler writes back wins, and it is still clamped to the range: -5 gives 0,
    // and 42 gives 10.
    for (const auto& [value, expected] : {std::pair{3, 3}, {-5, 0}, {42, 10}}) {
        bar.onScroll = [this, returned = value](int, int& pos) {
            bar.setPosition(8); // a position set meanwhile is overridden
            pos = returned;
        };
        bar.perform(ScrollBar::LineDown);
        EXPECT_EQ(bar.position(), expected) << "returned " << value;
    }
}

TEST_F(ScrollBarTest, SettingThePositionOrMaximumOnlyMovesTheThumb) {
    for (const auto& [set, expected] : {std::pair{4, 4}, {-3, 0}, {99, 10}}) {
        bar.setPosition(set);
        EXPECT_EQ(bar.position(), expected) << "setPosition(" << set << ")";
    }
    // Lowering the maximum below the position of 10 pulls the thumb down to 3; a negative maximum
    // is stored as 0.
    bar.setMax(3);
    EXPECT_EQ(bar.position(), 3);
    bar.setMax(-1);
    EXPECT_EQ(bar.max(), 0);
    EXPECT_EQ(bar.position(), 0);
    // None of these setters reaches onScroll.
    EXPECT_TRUE(calls.isEmpty());
}

// The bar on screen, driven with the mouse.
class ScrollBarMouseTest : public ScrollBarTest {
protected:
    void SetUp() override {
        bar.setGeometry(0, 0, 17, 161);
        bar.setPosition(5);
        bar.show();
        // Mouse events are sent only once the bar is on screen, so the style's part rectangles
        // match what is drawn.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    }

    // Rebuilds the style option from the bar's current value and range, because the slider and
    // page areas move with the position.
    QRect partRect(QStyle::SubControl part) const {
        QStyleOptionSlider option;
        option.initFrom(&bar);
        option.orientation = bar.orientation();
        option.minimum = bar.minimum();
        option.maximum = bar.maximum();
        option.sliderPosition = bar.sliderPosition();
        option.sliderValue = bar.value();
        option.singleStep = bar.singleStep();
        option.pageStep = bar.pageStep();
        option.subControls = QStyle::SC_All;
        return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &bar);
    }
};

TEST_F(ScrollBarMouseTest, AClickGivesItsCodeThenEndOfScroll) {
    struct Case {
        QStyle::SubControl part;
        int code;
        int position;
    };
    const Case cases[] = {
        {QStyle::SC_ScrollBarAddLine, ScrollBar::LineDown, 6},
        {QStyle::SC_ScrollBarSubLine, ScrollBar::LineUp, 4},
        {QStyle::SC_ScrollBarAddPage, ScrollBar::PageDown, 6},
        {QStyle::SC_ScrollBarSubPage, ScrollBar::PageUp, 4},
    };
    for (const Case& c : cases) {
        // Reset to 5 each round, so every expected position is one step away from it.
        bar.setPosition(5);
        calls.clear();
        QTest::mouseClick(&bar, Qt::LeftButton, {}, partRect(c.part).center());
        EXPECT_EQ(calls, (QList<Call>{{c.code, c.position}, {ScrollBar::EndScroll, c.position}}))
            << "part " << c.part;
        EXPECT_EQ(bar.position(), c.position) << "part " << c.part;
    }
}

TEST_F(ScrollBarMouseTest, DraggingTheThumbTracksThenReleasesAtTheDragPosition) {
    const QPoint grip = partRect(QStyle::SC_ScrollBarSlider).center();
    QTest::mousePress(&bar, Qt::LeftButton, {}, grip);
    QTest::mouseMove(&bar, grip + QPoint(0, 30));
    QTest::mouseMove(&bar, grip + QPoint(0, 45));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, grip + QPoint(0, 45));
    // The exact drag positions depend on the style's geometry, so only their order and the drop at
    // the last tracked one are checked.
    ASSERT_EQ(calls.size(), 4);
    EXPECT_EQ(calls[0].first, ScrollBar::ThumbTrack);
    EXPECT_EQ(calls[1].first, ScrollBar::ThumbTrack);
    EXPECT_LT(5, calls[0].second);
    EXPECT_LT(calls[0].second, calls[1].second);
    const int dropped = calls[1].second;
    EXPECT_EQ(calls[2], Call(ScrollBar::ThumbPosition, dropped));
    EXPECT_EQ(calls[3], Call(ScrollBar::EndScroll, dropped));
    EXPECT_EQ(bar.position(), dropped);
}

} // namespace
