/*
 * Stands in for the message boxes by swapping in a handler at construction that appends each
 * caption, text and icon to messages, and puts back the handler it replaced at destruction, so
 * recorders can nest when they end in reverse order.
 */
#pragma once

#include "support/qt_print.h"
#include "toolkit/messages.h"

#include <QList>

#include <ostream>

// Records the message boxes shown while it lives, instead of showing them.
class MessageRecorder {
public:
    struct Message {
        QString caption;
        QString text;
        lumetra::MessageIcon icon;
        friend bool operator==(const Message&, const Message&) = default;
        friend void PrintTo(const Message& m, std::ostream* out) {
            *out << (m.icon == lumetra::MessageIcon::Stop ? "stop " : "information ");
            PrintTo(m.caption, out);
            *out << ' ';
            PrintTo(m.text, out);
        }
    };

    MessageRecorder()
        : previous_(lumetra::setMessageHandler(
              [this](const QString& caption, const QString& text, lumetra::MessageIcon icon) {
                  messages.append({caption, text, icon});
              })) {}
    ~MessageRecorder() { lumetra::setMessageHandler(previous_); }
    // Copying is deleted because the installed handler holds this recorder's address.
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    QList<Message> messages;

private:
    lumetra::MessageHandler previous_;
};
