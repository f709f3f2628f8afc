#include "toolkit/messages.h"

#include "toolkit/user_action.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>
#include <utility>

namespace lumetra {

namespace {

MessageHandler& installedHandler() {
    static MessageHandler handler;
    return handler;
}

// A switch without a default: a new kind of box that is given no icon here
// does not build (-Wswitch).
QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Stop:
        return QMessageBox::Critical;
    case MessageIcon::Information:
        return QMessageBox::Information;
    }
    Q_UNREACHABLE();
}

} // namespace

std::unique_ptr<QMessageBox> createMessageBox(const QString& caption, const QString& text,
                                              MessageIcon icon) {
    // A box belongs to the window the user is working in: it stands over it,
    // and closing it leaves that window in charge.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    auto box = std::make_unique<QMessageBox>(
        boxIcon(icon), caption, QString(text).replace(u'\r', u'\n'), QMessageBox::Ok, owner);
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::ApplicationModal);
    return box;
}

void showMessage(const QString& caption, const QString& text, MessageIcon icon) {
    if (!UserAction::claimBox())
        return;
    if (const MessageHandler handler = installedHandler()) {
        handler(caption, text, icon);
        return;
    }
    createMessageBox(caption, text, icon)->exec();
}

MessageHandler setMessageHandler(MessageHandler handler) {
    return std::exchange(installedHandler(), std::move(handler));
}

void reportError(const QString& text) {
    showMessage(QStringLiteral("Lumetra"), text, MessageIcon::Stop);
}

void reportErrors(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        reportError(QString::fromUtf8(error.what()));
    }
}

} // namespace lumetra
