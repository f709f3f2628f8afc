#pragma once

#include "toolkit/fixed_dialog.h"

#include <memory>

class QFrame;
class QLabel;
class QPushButton;

namespace lumetra {

class AboutAnimation;
class PaintBox;
class TextWidths;
class Timer;
struct InfoState;

// The About box: the program's name, version and system, and the credits
// hidden under a cover that slides away when clicked. A new box is made for
// each opening; the state of its animation outlives it in InfoState.
class TAboutBox : public FixedDialog {
    Q_OBJECT
public:
    TAboutBox(InfoState& state, QWidget* parent);
    ~TAboutBox() override;

    // Controls, by their names.
    QLabel* ProductName;
    QLabel* Label1;
    QLabel* Label4;
    QLabel* Label5;
    QFrame* Panel1;
    QFrame* Panel2;
    PaintBox* PaintBox1;
    QFrame* Panel4;
    QLabel* Image1;
    QPushButton* BitBtn1;
    QLabel* InfoHint;
    Timer* Timer1;
    Timer* Timer2;

    bool MouseInside = false;

    void FormActivate();
    void DisplayHint();
    void Panel4Click();
    void PaintBox1Click();
    void BitBtn1Click();
    void Timer1Timer();
    void Timer2Timer();

    // The box closed in any other way (by the window manager) closes as by
    // its OK button, so that the next box starts closed.
    void reject() override;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void buildLayout();
    void connectHandlers();
    // Puts the cover and its picture where the animation has them and starts
    // or stops the timers as it says.
    void showAnimation();

    std::unique_ptr<TextWidths> widths_;
    std::unique_ptr<AboutAnimation> animation_;
};

} // namespace lumetra
