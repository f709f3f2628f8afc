#pragma once

#include "support/qt_print.h"

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <filesystem>
#include <functional>
#include <vector>

namespace lumetra::test {

// What one run of the scenario driver printed: its JSON lines in order.
struct DriveRun {
    std::vector<QJsonObject> lines;
    int exitCode = -1;      // -1 when it crashed
    QByteArray errorOutput; // its standard error, also passed on to the test's

    // The lines that are message boxes, as "caption|icon|text".
    std::vector<QString> messages() const;
    // The last state line.
    QJsonObject state() const;
    // Every state line, in order.
    std::vector<QJsonObject> states() const;
    // What each print dialog led to, in order: the "print" objects.
    std::vector<QJsonObject> prints() const;
    // What assistive technology saw of the top window at each "accessible"
    // action, in order: the trees of its accessible interfaces.
    std::vector<QJsonObject> accessibleTrees() const;
};

// Runs lumetra-drive on dir with the actions of script (one per line), with
// extra environment variables ("NAME=value") when given.
DriveRun drive(const std::filesystem::path& dir, const QString& script,
               const QStringList& environment = {});

// Runs lumetra-drive on dir with the actions of first, then, once the driver
// has done them all, calls meanwhile (to change the program's files while it
// runs) and goes on with the actions of then. The driver prints a state
// between the two.
DriveRun drive(const std::filesystem::path& dir, const QString& first,
               const std::function<void()>& meanwhile, const QString& then);

// A run of lumetra-drive on dir fed a step at a time: each step's actions
// are done and the state printed before the test goes on, to change the
// program's files or act on its windows from outside meanwhile.
class DriveSession {
public:
    explicit DriveSession(const std::filesystem::path& dir, const QStringList& environment = {});
    ~DriveSession();
    DriveSession(const DriveSession&) = delete;
    DriveSession& operator=(const DriveSession&) = delete;

    // Runs the actions, then prints the state; returns that state once it is
    // printed.
    QJsonObject step(const QString& actions);
    // Runs the last actions and ends the script; what the driver printed
    // from its start.
    DriveRun finish(const QString& actions = {});

private:
    QProcess process_;
    QByteArray output_;
    int states_ = 0; // the states asked for so far, each step's last among them
};

// An offscreen screen of 1600 × 1200 pixels at ppi pixels per inch, for the
// driver's windows: environment() is what drive() takes to run on it.
class ScreenAt {
public:
    explicit ScreenAt(int ppi);
    QStringList environment() const;

private:
    QTemporaryDir config_;
};

// The cells of a state's grid, as "LOC|PV|CAP" per row.
std::vector<QString> rows(const QJsonObject& grid);

} // namespace lumetra::test
