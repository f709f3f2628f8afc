#include "toolkit/click.h"
#include "toolkit/paint_box.h"

#include <QFrame>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using lumetra::PaintBox;

const QColor kBackground(192, 192, 192);

// A 100 × 20 paint box on a panel, with a control over its left half.
class PaintBoxTest : public ::testing::Test {
protected:
    PaintBoxTest() {
        panel.resize(120, 40);
        below = new QFrame(&panel);
        below->setGeometry(60, 0, 60, 40);
        box = new PaintBox(&panel);
        box->setGeometry(10, 10, 100, 20);
        QPalette p = box->palette();
        p.setColor(QPalette::Window, kBackground);
        p.setColor(QPalette::WindowText, Qt::blue);
        box->setPalette(p);
        QFont font("Sans Serif");
        font.setPixelSize(16);
        box->setFont(font);
        box->clear();
        cover = new QFrame(&panel);
        cover->setGeometry(10, 10, 50, 20);
        panel.show();
    }

    // The columns of the box, from left to right (excluded), that hold
    // anything other than the background.
    bool inked(int left, int right) const {
        const QImage shown = box->grab().toImage();
        for (int y = 0; y < shown.height(); ++y)
            for (int x = left; x < right; ++x)
                if (shown.pixelColor(x, y) != kBackground)
                    return true;
        return false;
    }

    QWidget panel;
    QFrame* below;
    PaintBox* box;
    QFrame* cover;
    const QString text = QString(12, QChar(0x2588)); // full blocks, wider than the box
};

TEST_F(PaintBoxTest, WritingStaysOffTheControlsOverIt) {
    box->textOut(0, 0, text);
    EXPECT_FALSE(inked(0, 50));
    EXPECT_TRUE(inked(50, 100)); // the control beneath it does not clip
    // Uncovered, the left half shows the background until written again.
    cover->move(10, 40);
    EXPECT_FALSE(inked(0, 50));
    box->textOut(0, 0, text);
    EXPECT_TRUE(inked(0, 50));
}

TEST_F(PaintBoxTest, WhatAControlCoversIsBlankWhenItMovesAway) {
    cover->move(10, 40);
    box->textOut(0, 0, text);
    cover->move(10, 10);
    cover->resize(20, 20);
    EXPECT_FALSE(inked(0, 50));
    EXPECT_TRUE(inked(50, 100));
}

TEST_F(PaintBoxTest, TextIsOpaqueAndClearBlanksAll) {
    cover->hide();
    box->textOut(0, 0, text);
    box->textOut(0, 0, QString(30, ' '));
    EXPECT_FALSE(inked(0, 100));
    box->textOut(0, 0, text);
    box->clear();
    EXPECT_FALSE(inked(0, 100));
}

TEST(Click, RunsOnAPressAndReleaseOfTheLeftButtonOverTheControl) {
    QWidget widget;
    widget.resize(40, 20);
    int clicks = 0;
    lumetra::setOnClick(&widget, [&] { ++clicks; });
    QTest::mouseClick(&widget, Qt::LeftButton, {}, {5, 5});
    EXPECT_EQ(clicks, 1);
    QTest::mouseClick(&widget, Qt::RightButton, {}, {5, 5});
    QTest::mousePress(&widget, Qt::LeftButton, {}, {5, 5});
    QTest::mouseRelease(&widget, Qt::LeftButton, {}, {50, 5}); // released outside
    EXPECT_EQ(clicks, 1);
}

} // namespace
