#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

#include <optional>

namespace lumetra::test {

// An X server (Xvfb, 1024 × 768) with a window manager (openbox), for what
// only real windows show: where a window lies, which one is active. Started
// when made, stopped when destroyed; std::runtime_error when either does not
// start.
class Desktop {
public:
    // The tools a desktop and its tests need that are not installed, named;
    // nothing when all are.
    static std::optional<QString> missingTools();

    Desktop();
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // What the scenario driver takes to run its windows here.
    QStringList environment() const;
    // What a program run on this display prints on its standard output,
    // trimmed; empty when it fails.
    QString output(const QString& program, const QStringList& arguments) const;

private:
    QProcess server_;
    QProcess windowManager_;
    QString display_;
};

// Polls until check holds, for a long patience (a minute, for a loaded
// machine) meant only to end a hung test.
template <class Check> bool eventually(Check check) {
    for (int i = 0; i < 2400; ++i) {
        if (check())
            return true;
        QThread::msleep(25);
    }
    return false;
}

} // namespace lumetra::test
