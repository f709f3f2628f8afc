/*
 * Starts a virtual X display with a window manager on it and lets tests run X tools against that
 * display. The constructor starts Xvfb, reads back the display number it picked, then starts
 * openbox with DISPLAY set and polls through output() until the root window names a supporting
 * window manager. environment() and output() both rest on display_, so they only work once
 * construction has succeeded. The destructor stops both processes.
 */
#include "support/desktop.h"

#include <QProcessEnvironment>
#include <QStandardPaths>

#include <stdexcept>

namespace lumetra::test {

std::optional<QString> Desktop::missingTools() {
    QStringList missing;
    // Each tool is looked up on PATH; with only xdotool absent the result is "missing: xdotool".
    for (const char* tool : {"Xvfb", "openbox", "xdotool", "xprop"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            missing << tool;
    if (missing.isEmpty())
        return std::nullopt;
    return "missing: " + missing.join(' ');
}

Desktop::Desktop() {
    // -displayfd 1 makes Xvfb choose a free display number and write it to its standard output,
    // which is read just below.
    server_.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"});
    if (!server_.waitForReadyRead(10000))
        throw std::runtime_error("Xvfb did not start");
    // A printed "99\n" becomes ":99".
    display_ = ":" + QString::fromLatin1(server_.readLine()).trimmed();
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display_);
    windowManager_.setProcessEnvironment(env);
    // Merged so that the error thrown below carries whatever openbox printed.
    windowManager_.setProcessChannelMode(QProcess::MergedChannels);
    windowManager_.start("openbox", {});
    // Until the window manager sets _NET_SUPPORTING_WM_CHECK on the root window, xprop prints no
    // "window id".
    if (!eventually([this] {
            return output("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id");
        }))
        throw std::runtime_error("no window manager on " + display_.toStdString() + ": " +
                                 windowManager_.readAll().toStdString());
}

Desktop::~Desktop() {
    // The window manager is stopped before the X server it is connected to.
    for (QProcess* process : {&windowManager_, &server_}) {
        process->kill();
        process->waitForFinished();
    }
}

QStringList Desktop::environment() const {
    return {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display_};
}

QString Desktop::output(const QString& program, const QStringList& arguments) const {
    QProcess process;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display_);
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    // A timeout or a nonzero exit gives an empty string, so a polling check just sees no match
    // yet.
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

} // namespace lumetra::test
