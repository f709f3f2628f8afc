#pragma once

#include "toolkit/fixed_dialog.h"

#include <memory>

class QFrame;
class QLabel;
class QPushButton;

namespace lumetra {

class AboutAnimation;
class HintLine;
class PaintBox;
class TextMetrics;
class Timer;
struct InfoState;

// The About box: the program's name, version and system, and the credits
// hidden under a cover that slides away when clicked. A new box is made for
// each opening; the state of its animation outlives it in InfoState.
class AboutBox : public FixedDialog {
    Q_OBJECT
public:
    // geoNames: the program's data holds places from GeoNames, whose credit
    // the credits then give.
    AboutBox(InfoState& state, QWidget* parent, bool geoNames = false);
    ~AboutBox() override;

    // Whether the pointer is over the box.
    bool pointerInside() const;

    // The box closed in any other way (by the window manager) closes as by
    // its OK button, so that the next box starts closed.
    void reject() override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    void connectHandlers();
    void onActivated();
    void onCoverClicked();
    void onCreditsClicked();
    void onCoverKey();
    void onCloseClicked();
    void onCreditsTick();
    void onCoverTick();
    // Puts the cover and its picture where the animation has them and starts
    // or stops the timers as it says.
    void showAnimation();

    std::unique_ptr<TextMetrics> metrics_;
    std::unique_ptr<AboutAnimation> animation_;

    QLabel* nameShadow_; // the name in white, under nameLabel_
    QLabel* nameLabel_;
    QLabel* versionLabel_;
    QLabel* platformLabel_;
    QFrame* creditsFrame_;
    QFrame* creditsPanel_;
    PaintBox* creditsArea_;
    QFrame* coverPanel_;
    QLabel* coverPicture_;
    QPushButton* closeButton_;
    HintLine* hintLine_;
    Timer* creditsTimer_;
    Timer* coverTimer_;
};

} // namespace lumetra
