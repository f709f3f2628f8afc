#include "toolkit/help_viewer.h"

#include "toolkit/messages.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <utility>

namespace lumetra {

namespace {

HelpHandler& installedHandler() {
    static HelpHandler handler;
    return handler;
}

// The help file's pages are HTML, with the contents at the top.
class HelpViewer : public QWidget {
public:
    HelpViewer() : browser_(new QTextBrowser(this)) {
        setWindowTitle(QStringLiteral("Guida di Lumetra"));
        setAttribute(Qt::WA_DeleteOnClose);
        setAttribute(Qt::WA_QuitOnClose, false); // closing the program closes the help too
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(browser_);
        resize(640, 560);
    }

    void openContents(const QString& path) {
        browser_->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()),
                            QTextDocument::HtmlResource);
        browser_->verticalScrollBar()->setValue(0); // the contents, at the top
    }

private:
    QTextBrowser* browser_;
};

} // namespace

void showHelpContents(const QString& helpFilePath) {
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
    static QPointer<HelpViewer> viewer;
    if (!viewer)
        viewer = new HelpViewer;
    viewer->openContents(helpFilePath);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}

HelpHandler setHelpHandler(HelpHandler handler) {
    return std::exchange(installedHandler(), std::move(handler));
}

} // namespace lumetra
