/*
 * Opens the program's help in a window of its own, or hands the help file's path to a handler that
 * replaces that window. showHelpContents calls an installed handler first; otherwise it reports a
 * missing file in a stop box, or builds the single viewer once, points it at the file and brings
 * it to the front. The viewer is kept through a guarded pointer, so a viewer deleted on close is
 * built anew by the next call. setHelpHandler swaps the handler that every later call reads.
 */
#include "toolkit/help_viewer.h"

#include "toolkit/messages.h"

#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace lumetra {

namespace {

// A function-local static: empty until setHelpHandler installs a handler, and the one slot that
// showHelpContents reads.
HelpHandler& installedHandler() {
    static HelpHandler handler;
    return handler;
}

// The help file's pages are HTML, with the contents at the top. Esc closes
// the viewer.
class HelpViewer : public QWidget {
public:
    HelpViewer() : browser_(new QTextBrowser(this)) {
        setWindowTitle(QStringLiteral("Guida di Lumetra"));
        setAttribute(Qt::WA_DeleteOnClose);
        setAttribute(Qt::WA_QuitOnClose, false); // closing the program closes the help too
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(browser_);
        auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        connect(close, &QShortcut::activated, this, &QWidget::close);
        resize(640, 560);
    }

    void openContents(const QString& path) {
        // The absolute path gives the URL the file's directory, so relative links in the page
        // resolve beside the help file.
        browser_->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()),
                            QTextDocument::HtmlResource);
        browser_->verticalScrollBar()->setValue(0); // the contents, at the top
    }

    // Brings the window, with its frame once the window system has given it
    // one, within the screen's available area.
    void fitScreen() {
        // Before the window is first shown the frame has no size, so the window is only kept to
        // the available area; the call after show() repeats this with the real frame.
        const QRect available = screen()->availableGeometry();
        const QSize frame = frameGeometry().size() - size();
        resize(std::min(width(), available.width() - frame.width()),
               std::min(height(), available.height() - frame.height()));
        const QRect placed = frameGeometry();
        // Clamps the frame's left edge between the area's left and right+1−width. For example,
        // left 1500, width 656 and right 1919 give min(1500, 1264) = 1264.
        move(std::max(available.left(),
                      std::min(placed.left(), available.right() + 1 - placed.width())),
             std::max(available.top(),
                      std::min(placed.top(), available.bottom() + 1 - placed.height())));
    }

private:
    QTextBrowser* browser_;
};

} // namespace

void showHelpContents(const QString& helpFilePath) {
    // A copy of the handler is called, so the handler may replace itself while it runs.
    if (const HelpHandler handler = installedHandler()) {
        handler(helpFilePath);
        return;
    }
    if (!QFileInfo(helpFilePath).isFile()) {
        showMessage(QStringLiteral("Lumetra"),
                    QStringLiteral("Il file della guida\r(%1)\rè mancante!")
                        .arg(QDir::toNativeSeparators(helpFilePath)),
                    MessageIcon::Stop);
        return;
    }
    // Cleared when WA_DeleteOnClose deletes the window, so a later call builds a new viewer.
    static QPointer<HelpViewer> viewer;
    if (!viewer) {
        viewer = new HelpViewer;
        viewer->fitScreen();
    }
    viewer->openContents(helpFilePath);
    viewer->show();
    viewer->fitScreen();
    viewer->raise();
    viewer->activateWindow();
}

HelpHandler setHelpHandler(HelpHandler handler) {
    // Returns the previous handler, so a caller can put it back when it is done.
    return std::exchange(installedHandler(), std::move(handler));
}

} // namespace lumetra
