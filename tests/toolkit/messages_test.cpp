/*
 * Tests how messages are shown. While a MessageRecorder exists, showMessage and reportError go to
 * it instead of a box, and reportError adds the caption "Lumetra" and the Stop icon.
 * setMessageHandler returns the handler it replaces, and the handler it installs takes every
 * message after that. createMessageBox builds a box without showing it: each \r becomes a line
 * break, the text is plain, and the box has only an OK button and is application modal.
 */
#include "support/message_recorder.h"

#include <QMessageBox>

#include <gtest/gtest.h>

namespace {

using lumetra::MessageIcon;

TEST(MessagesTest, AHandlerRecordsInsteadOfShowing) {
    QList<MessageRecorder::Message> outer;
    {
        // Kept in its own block so the recorder is destroyed before the last check.
        MessageRecorder recorder;
        lumetra::showMessage("Ricerca Vie e/o Piazze", "Il file\r(zone\\x.loc)\rè mancante!",
                             MessageIcon::Information);
        lumetra::reportError("Errore di I/O su cap.pv: record troppo corto");
        EXPECT_EQ(
            recorder.messages,
            (QList<MessageRecorder::Message>{
                {"Ricerca Vie e/o Piazze", "Il file\r(zone\\x.loc)\rè mancante!",
                 MessageIcon::Information},
                {"Lumetra", "Errore di I/O su cap.pv: record troppo corto", MessageIcon::Stop}}));
        // Replacing the handler returns the recorder's handler, which is non-empty; from then on
        // "dopo" goes only to outer, so the recorder keeps its two messages.
        const lumetra::MessageHandler installed = lumetra::setMessageHandler(
            [&outer](const QString& caption, const QString& text, MessageIcon icon) {
                outer.append({caption, text, icon});
            });
        ASSERT_TRUE(installed);
        lumetra::reportError("dopo");
        EXPECT_EQ(recorder.messages.size(), 2);
    }
    EXPECT_EQ(outer, (QList<MessageRecorder::Message>{{"Lumetra", "dopo", MessageIcon::Stop}}));
}

TEST(MessagesTest, TheBoxHasTheCaptionIconAndLinesOfTheMessage) {
    struct Case {
        QString caption;
        QString text;
        MessageIcon icon;
        QString shown;
        QMessageBox::Icon boxIcon;
    };
    // Stop maps to Critical and Information to Information; each \r in the text becomes \n, so a
    // lone "\r" is shown as a lone "\n".
    const Case cases[] = {
        {"Lumetra", "Il database delle località\r(localita.loc)\rè mancante!", MessageIcon::Stop,
         "Il database delle località\n(localita.loc)\nè mancante!", QMessageBox::Critical},
        {"Lumetra", "Una riga sola", MessageIcon::Information, "Una riga sola",
         QMessageBox::Information},
        {"Ricerca Vie e/o Piazze", "\r", MessageIcon::Stop, "\n", QMessageBox::Critical},
    };
    for (const Case& c : cases) {
        // The box is only built: it stays hidden, as the last check confirms.
        const auto box = lumetra::createMessageBox(c.caption, c.text, c.icon);
        EXPECT_EQ(box->windowTitle(), c.caption);
        EXPECT_EQ(box->text(), c.shown);
        EXPECT_EQ(box->icon(), c.boxIcon);
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
        EXPECT_FALSE(box->isVisible());
    }
}

} // namespace
