// The program takes the single-instance lock before its window: a second
// copy of the real program ends at once, silently, and brings the first
// one's window forward on a desktop; another user's copy runs beside it; the
// lock and its socket are the only files the program writes. The lock's own
// rules are tested with the toolkit.
#include "support/instance_lock.h"
#include "support/program_dir.h"

#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>

namespace lumetra::test {
namespace {

namespace fs = std::filesystem;

class SingleInstance : public ::testing::Test {
protected:
    SingleInstance() {
        // The program runs from a copy beside the fixture's data files, which
        // every user can read; the users share a temporary folder of the
        // test's own, as they share /tmp.
        fs::copy_file(LUMETRA_PROGRAM_DIR "/lumetra", dir / "lumetra");
        readableByAll(dir.path().parent_path());
        for (const auto& entry : fs::recursive_directory_iterator(dir.path().parent_path()))
            readableByAll(entry.path());
    }

    static void readableByAll(const fs::path& path) {
        const fs::perms read = fs::perms::group_read | fs::perms::others_read;
        const fs::perms enter = fs::perms::group_exec | fs::perms::others_exec;
        fs::permissions(path, fs::is_directory(path) ? read | enter : read, fs::perm_options::add);
    }

    ~SingleInstance() override {
        for (QProcess* copy : {&first, &second, &theirs}) {
            if (copy->state() != QProcess::NotRunning) {
                ::kill(static_cast<pid_t>(copy->processId()), SIGKILL);
                copy->waitForFinished();
            }
        }
    }

    // Starts the program, as this user or, with command, as the one command
    // runs programs as; with runtime, in a session whose runtime folder it is;
    // on Qt's offscreen platform or, with display, on that X server.
    void start(QProcess& process, const QStringList& command = {}, const fs::path& runtime = {},
               const QString& display = {}) {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        if (!display.isEmpty()) {
            env.remove("QT_QPA_PLATFORM");
            env.insert("DISPLAY", display);
        }
        env.insert("TMPDIR", QString::fromStdString(temp.tmp().string()));
        env.remove("XDG_RUNTIME_DIR");
        if (!runtime.empty())
            env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
        process.setProcessEnvironment(env);
        QStringList arguments = command;
        arguments << QString::fromStdString((dir / "lumetra").string());
        process.start(arguments.takeFirst(), arguments);
        ASSERT_TRUE(process.waitForStarted());
    }

    fs::path lockOf(uid_t user) const { return fallbackLock(temp.tmp(), "lumetra", user); }

    ProgramDir dir{sampleLocalities(), sampleProvinces()};
    SharedTemp temp;
    QProcess first;
    QProcess second;
    QProcess theirs;
};

// Every file and folder under dir, by its path relative to dir.
std::set<std::string> contents(const fs::path& dir) {
    std::set<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        found.insert(fs::relative(entry.path(), dir).string());
    return found;
}

TEST_F(SingleInstance, ASecondCopyEndsAtOnceAndLeavesTheFirstAlone) {
    const fs::path runtime = temp.path() / "run";
    fs::create_directory(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    const fs::path lock = runtime / "lumetra.instance.lock";
    const auto programFiles = contents(dir.path());
    start(first, {}, runtime);
    ASSERT_TRUE(waitUntilLockHeld(lock));

    start(second, {}, runtime);
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_TRUE(lockHeld(lock));

    // The lock and its socket are all the program has written.
    EXPECT_EQ(contents(runtime),
              (std::set<std::string>{"lumetra.instance.lock", "lumetra.instance.socket"}));
    EXPECT_TRUE(fs::is_empty(temp.tmp()));
    EXPECT_EQ(contents(dir.path()), programFiles);
}

// What a program prints on its standard output, with a display; empty when
// it fails.
QString output(const QString& program, const QStringList& arguments, const QString& display) {
    QProcess process;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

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

// On an X server with a window manager, as a user sees it: the first copy's
// window, minimised and with another window active, comes back restored,
// raised and active when the program is started again.
TEST_F(SingleInstance, OnADesktopASecondStartBringsTheWindowForward) {
    QStringList missing;
    for (const char* tool : {"Xvfb", "openbox", "xdotool", "xprop", "xmessage"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            missing << tool;
    if (!missing.isEmpty())
        GTEST_SKIP() << "missing: " << missing.join(' ').toStdString();

    QProcess server;
    server.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"});
    ASSERT_TRUE(server.waitForReadyRead(10000));
    const QString display = ":" + QString::fromLatin1(server.readLine()).trimmed();
    const auto stop = [](QProcess& process) {
        process.kill();
        process.waitForFinished();
    };
    QProcess windowManager;
    QProcess other;
    struct Stopper {
        std::function<void()> stop;
        ~Stopper() { stop(); }
    } stopAll{[&] {
        stop(other);
        stop(windowManager);
        stop(server);
    }};
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    windowManager.setProcessEnvironment(env);
    windowManager.setProcessChannelMode(QProcess::MergedChannels);
    windowManager.start("openbox", {});
    ASSERT_TRUE(eventually([&] {
        return output("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}, display)
            .contains("window id");
    })) << "no window manager on "
        << display.toStdString() << ": " << windowManager.readAll().toStdString();

    const fs::path runtime = temp.path() / "run";
    fs::create_directory(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    start(first, {}, runtime, display);
    QString window;
    ASSERT_TRUE(eventually([&] {
        window = output("xdotool", {"search", "--onlyvisible", "--class", "Lumetra"}, display);
        return !window.isEmpty() && !window.contains('\n');
    }));
    const auto state = [&] { return output("xprop", {"-id", window, "_NET_WM_STATE"}, display); };
    const auto active = [&] { return output("xdotool", {"getactivewindow"}, display) == window; };
    ASSERT_TRUE(eventually(active));

    output("xdotool", {"windowminimize", "--sync", window}, display);
    other.setProcessEnvironment(env);
    other.start("xmessage", {"-geometry", "1024x768+0+0", "in primo piano"});
    ASSERT_TRUE(eventually([&] {
        const QString on = output("xdotool", {"getactivewindow"}, display);
        return !on.isEmpty() && on != window;
    }));
    ASSERT_TRUE(state().contains("_NET_WM_STATE_HIDDEN")) << state().toStdString();

    start(second, {}, runtime, display);
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(eventually(active))
        << output("xdotool", {"getactivewindow"}, display).toStdString();
    EXPECT_FALSE(state().contains("_NET_WM_STATE_HIDDEN")) << state().toStdString();
    // On top of the other window.
    const QString stacking = output("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"}, display);
    EXPECT_TRUE(stacking.endsWith("0x" + QString::number(window.toULongLong(), 16)))
        << stacking.toStdString();
}

TEST_F(SingleInstance, AnotherUsersCopyDoesNotStopTheProgram) {
    std::string why;
    const auto other = asOtherUser(why);
    if (!other)
        GTEST_SKIP() << why;
    start(theirs, *other);
    ASSERT_TRUE(waitUntilLockHeld(lockOf(kOtherUser)));

    start(first);
    EXPECT_TRUE(waitUntilLockHeld(lockOf(::geteuid())));
    EXPECT_EQ(theirs.state(), QProcess::Running);
}

} // namespace
} // namespace lumetra::test
