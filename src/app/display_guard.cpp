/*
 * While a DisplayGuard lives, every Qt message goes to holdOrEnd: a fatal one prints
 * DisplayGuard::Message and ends the process with ExitStatus at once, and any other is queued with
 * its type, category and text. The destructor restores the earlier handler, then replays the queue
 * through Qt's normal output.
 */
#include "app/display_guard.h"

#include <QList>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace lumetra {
namespace {

struct HeldMessage {
    QtMsgType type;
    QString category;
    QString text;
};

QList<HeldMessage>& held() {
    static QList<HeldMessage> messages;
    return messages;
}

void holdOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fputs(DisplayGuard::Message, stderr);
        // std::_Exit runs no exit handlers or static destructors, so messages held until now are
        // dropped and never printed.
        std::_Exit(DisplayGuard::ExitStatus);
    }
    held().append({type, QString::fromUtf8(context.category), text});
}

} // namespace

const char* const DisplayGuard::Message =
    "lumetra: nessuno schermo disponibile: il programma si apre in una sessione grafica "
    "(X11 o Wayland).\n";

DisplayGuard::DisplayGuard() : previous_(qInstallMessageHandler(holdOrEnd)) {}

DisplayGuard::~DisplayGuard() {
    qInstallMessageHandler(previous_);
    for (const HeldMessage& message : std::exchange(held(), {})) {
        const QByteArray category = message.category.toUtf8();
        const QMessageLogContext context(nullptr, 0, nullptr, category.constData());
        qt_message_output(message.type, context, message.text);
    }
}

} // namespace lumetra
