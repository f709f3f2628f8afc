#pragma once

#include <QString>

#include <functional>
#include <memory>

class QMessageBox;

namespace lumetra {

enum class MessageIcon { Stop, Information };

// Shows an application-modal message box with an OK button. A carriage return
// ("\r") in text is a line break. Within one user action only the first box
// is shown (toolkit/user_action.h).
void showMessage(const QString& caption, const QString& text, MessageIcon icon);

// Replaces the message box, for example by a recorder in tests and in the
// scenario driver. Returns the handler it replaces; an empty handler brings
// back the real box.
using MessageHandler =
    std::function<void(const QString& caption, const QString& text, MessageIcon icon)>;
MessageHandler setMessageHandler(MessageHandler handler);

// The standard error report: text in a stop box captioned "Lumetra".
void reportError(const QString& text);

// Runs a handler at the boundary of the event it handles: an error it raises
// ends it there and is shown by the standard error report, so that no error
// unwinds through the toolkit's frames.
void reportErrors(const std::function<void()>& handler);

// The box showMessage shows, built but not shown.
std::unique_ptr<QMessageBox> createMessageBox(const QString& caption, const QString& text,
                                              MessageIcon icon);

} // namespace lumetra
