/*
 * Tests the help viewer and the help file it opens. A handler set with setHelpHandler takes the
 * path in place of a window. Otherwise showHelpContents opens a top-level window titled "Guida di
 * Lumetra" whose QTextBrowser shows the file. Esc closes that window, and opening it again goes
 * back to the top of the contents page. A missing file is reported through the message handler
 * that MessageRecorder captures. The installed file must match its source with every placeholder
 * filled in, and every link must lead to an anchor. helpWindow finds the viewer by its visibility
 * and title, so each test hides or deletes its window before the next test looks.
 */
#include "support/message_recorder.h"
#include "support/qt_print.h"
#include "toolkit/help_viewer.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The help file as it sits in the source tree, with its @NAME@ placeholders still in it;
// installedHelp is the copy the build puts in the program folder.
const QString helpSource = QStringLiteral(LUMETRA_SOURCE_DIR "/help/cap.hlp");
const QString installedHelp = QStringLiteral(LUMETRA_PROGRAM_DIR "/cap.hlp");

// Returns the first visible top-level window with the viewer's title, or null; after Esc the tests
// read null as meaning the viewer is no longer shown.
QWidget* helpWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QStringLiteral("Guida di Lumetra"))
            return w;
    return nullptr;
}

// An unreadable file gives an empty array, so the content checks fail instead of stopping the run.
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(HelpViewerTest, AHandlerRecordsThePathInsteadOfOpening) {
    QStringList opened;
    const lumetra::HelpHandler previous =
        lumetra::setHelpHandler([&opened](const QString& path) { opened << path; });
    lumetra::showHelpContents(installedHelp);
    const lumetra::HelpHandler installed = lumetra::setHelpHandler(previous);
    EXPECT_TRUE(installed);
    EXPECT_EQ(opened, QStringList{installedHelp});
    EXPECT_EQ(helpWindow(), nullptr);
}

TEST(HelpViewerTest, OpensTheHelpFileAtItsContents) {
    lumetra::showHelpContents(installedHelp);
    // Owned here so the window is deleted at the end of the test and no later test finds it.
    const std::unique_ptr<QWidget> viewer(helpWindow());
    ASSERT_NE(viewer, nullptr);
    const auto* browser = viewer->findChild<QTextBrowser*>();
    ASSERT_NE(browser, nullptr);
    // The source is the plain file URL of the path given, with no fragment.
    EXPECT_EQ(browser->source(), QUrl::fromLocalFile(installedHelp));
    EXPECT_EQ(browser->document()->firstBlock().text().trimmed(),
              QStringLiteral("Guida di Lumetra"));
}

TEST(HelpViewerTest, EscClosesIt) {
    lumetra::showHelpContents(installedHelp);
    QWidget* viewer = helpWindow();
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(viewer));
    // The key goes to the focused child if there is one, otherwise to the window itself.
    QTest::keyClick(viewer->focusWidget() ? viewer->focusWidget() : viewer, Qt::Key_Escape);
    EXPECT_EQ(helpWindow(), nullptr);
    // Delivers pending deferred deletions before the test ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Opened again after it was scrolled or led through a link, and closed or
// left open, the help starts at its contents page, at the top.
TEST(HelpViewerTest, OpenedAgainItStartsAtItsContents) {
    const struct {
        const char* name;
        bool followLink; // a link of the contents, else the scroll bar to the end
        bool closed;     // closed with Esc before it is opened again
    } cases[] = {
        {"ScrolledAndClosed", false, true},
        {"LinkFollowedAndClosed", true, true},
        {"ScrolledAndLeftOpen", false, false},
        {"LinkFollowedAndLeftOpen", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lumetra::showHelpContents(installedHelp);
        QWidget* viewer = helpWindow();
        ASSERT_NE(viewer, nullptr);
        auto* browser = viewer->findChild<QTextBrowser*>();
        ASSERT_NE(browser, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
        QScrollBar* bar = browser->verticalScrollBar();
        // Without room to scroll the value would stay 0, and the reset checked at the end would
        // prove nothing.
        ASSERT_GT(bar->maximum(), 0);
        // Resolving "#zone" keeps the file and adds only the fragment, so the browser moves within
        // the same page.
        if (c.followLink) // as a click on the link does
            browser->setSource(browser->source().resolved(QUrl("#zone")));
        else
            bar->setValue(bar->maximum());
        ASSERT_GT(bar->value(), 0);
        if (c.closed) {
            // The window must be active for Esc to reach it.
            ASSERT_TRUE(QTest::qWaitForWindowActive(viewer));
            QTest::keyClick(viewer->focusWidget() ? viewer->focusWidget() : viewer, Qt::Key_Escape);
            ASSERT_EQ(helpWindow(), nullptr);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }

        lumetra::showHelpContents(installedHelp);
        // Deleted at the end of each case, so every case opens a new viewer, whether or not the
        // first one was closed.
        const std::unique_ptr<QWidget> again(helpWindow());
        ASSERT_NE(again, nullptr);
        browser = again->findChild<QTextBrowser*>();
        EXPECT_EQ(browser->source(), QUrl::fromLocalFile(installedHelp));
        EXPECT_EQ(browser->verticalScrollBar()->value(), 0);
    }
}

TEST(HelpViewerTest, AMissingHelpFileIsReported) {
    MessageRecorder recorder;
    // A folder that does not exist, so the file cannot be found.
    lumetra::showHelpContents("/nessuna/cartella/cap.hlp");
    // The message breaks its lines with \r, uses "Lumetra" as its caption and the Stop icon, and
    // no window opens.
    EXPECT_EQ(recorder.messages,
              (QList<MessageRecorder::Message>{{"Lumetra",
                                                "Il file della guida\r(/nessuna/cartella/"
                                                "cap.hlp)\rè mancante!",
                                                lumetra::MessageIcon::Stop}}));
    EXPECT_EQ(helpWindow(), nullptr);
}

// The build fills in the date of the data (@LUMETRA_DATA_DATE_IT@ in the
// source) in Italian words and the folders where the program is installed
// (the other @NAME@) with absolute paths, and changes nothing else.
TEST(HelpFileTest, IsInTheProgramFolderWithItsFoldersFilledIn) {
    const QString source = QString::fromUtf8(contentsOf(helpSource));
    // Checks that placeholders are present at all, so that the match below tests something.
    ASSERT_TRUE(source.contains(QRegularExpression("@[A-Z_]+@")));
    ASSERT_TRUE(source.contains("@LUMETRA_DATA_DATE_IT@"));
    // escape turns the whole source into a literal pattern, and it writes each "@" as "\@", which
    // is why the patterns below match backslash-at around each name.
    QString pattern = QRegularExpression::escape(source);
    // The date is replaced first, before the general rule turns it into a path: it becomes one or
    // two digits, a lowercase word and four digits.
    pattern.replace(QRegularExpression(R"(\\@LUMETRA_DATA_DATE_IT\\@)"), R"(\d{1,2} [a-z]+ \d{4})");
    // Every other placeholder must become an absolute path, with no "<" or whitespace in it.
    pattern.replace(QRegularExpression(R"(\\@[A-Z_]+\\@)"), R"(/[^<\s]+)");
    const QString installed = QString::fromUtf8(contentsOf(installedHelp));
    // Anchored, so the installed file must match from start to end, with nothing added or dropped
    // around the filled-in parts.
    EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(pattern))
                    .match(installed)
                    .hasMatch());
    EXPECT_FALSE(installed.contains('@'));
}

TEST(HelpFileTest, EveryLinkLeadsToASectionOfTheFile) {
    QTextDocument document;
    // The source is parsed, not the installed file, because the links and anchors are the same in
    // both.
    document.setHtml(QString::fromUtf8(contentsOf(helpSource)));
    QStringList links;
    QSet<QString> anchors;
    // Walks every fragment of every block, collecting link targets and anchor names.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.anchorHref().isEmpty())
                links << format.anchorHref();
            for (const QString& name : format.anchorNames())
                anchors.insert(name);
        }
    }
    // At least eight links, so an empty or unparsed file cannot pass.
    EXPECT_GE(links.size(), 8);
    for (const QString& link : links) {
        // Each link must be a fragment within this file; its name without "#" must be one of the
        // anchors.
        ASSERT_TRUE(link.startsWith('#')) << link.toStdString();
        EXPECT_TRUE(anchors.contains(link.mid(1))) << link.toStdString();
    }
}

} // namespace
