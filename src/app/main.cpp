// Lumetra: Italian postal codes (C.A.P.) by locality, postal code, province
// and, for the large cities, by street.
#include "app/command_line.h"
#include "app/display_guard.h"
#include "app/main_window.h"
#include "app/run_state.h"
#include "toolkit/application.h"
#include "toolkit/single_instance.h"

#include <QFileInfo>

#include <cstdio>
#include <optional>

namespace {

QStringList argumentList(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace

int main(int argc, char** argv) {
    // --help and --version answer before any window, display or lock.
    switch (lumetra::readCommandLine(argumentList(argc, argv))) {
    case lumetra::CommandLineRequest::Help:
        std::fputs(lumetra::helpText().toLocal8Bit().constData(), stdout);
        return 0;
    case lumetra::CommandLineRequest::Version:
        std::fputs(lumetra::versionText().toLocal8Bit().constData(), stdout);
        return 0;
    case lumetra::CommandLineRequest::Run:
        break;
    }

    // The token the desktop started this copy with, for a copy that runs
    // already to come forward with.
    const std::string activationToken = qEnvironmentVariable("XDG_ACTIVATION_TOKEN").toStdString();
    std::optional<lumetra::Application> application;
    {
        const lumetra::DisplayGuard guard;
        application.emplace(argc, argv);
    }
    lumetra::Application& app = *application;
    // The desktop entry's name: the desktop matches the window to its entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(LUMETRA_APP_ID));
    // One copy of the program at a time for each user: a second one asks
    // the running one to bring its window forward, and ends at once.
    lumetra::SingleInstanceLock instance(
        QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    if (!instance.admitted()) {
        instance.callRunningCopy(activationToken);
        return 0;
    }

    // The program's folder, where the executable really is: through the link
    // in ${bindir} when installed.
    lumetra::RunState run(QCoreApplication::applicationDirPath());
    lumetra::MainWindow window(run);
    if (window.terminated())
        return 0;
    window.show();
    instance.onCalled(
        [&window](const std::string& token) { lumetra::bringForward(&window, token); });
    return app.exec();
}
