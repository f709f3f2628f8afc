// One copy of the program at a time, with the real program in real processes.
#include "program_dir.h"

#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>

namespace lumetra::test {
namespace {

namespace fs = std::filesystem;

class SingleInstance : public ::testing::Test {
protected:
    SingleInstance() {
        // The program runs from a copy beside the fixture's data files; its
        // lock lives in a temporary folder of its own.
        fs::copy_file(LUMETRA_PROGRAM_DIR "/lumetra", dir / "lumetra");
        fs::create_directories(dir / "tmp");
    }

    void start(QProcess& process) {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TMPDIR", QString::fromStdString((dir / "tmp").string()));
        process.setProcessEnvironment(env);
        process.start(QString::fromStdString((dir / "lumetra").string()), {});
        ASSERT_TRUE(process.waitForStarted());
    }

    // The running copy holds its lock once its window is being made.
    bool lockTaken() const {
        for (int i = 0; i < 200; ++i) {
            if (fs::exists(dir / "tmp" / "lumetra.instance.lock"))
                return true;
            QThread::msleep(25);
        }
        return false;
    }

    static void kill(QProcess& process) {
        ::kill(static_cast<pid_t>(process.processId()), SIGKILL);
        process.waitForFinished();
    }

    ProgramDir dir{sampleLocalities(), sampleProvinces()};
};

TEST_F(SingleInstance, ASecondCopyEndsAtOnceAndLeavesTheFirstAlone) {
    QProcess first;
    start(first);
    ASSERT_TRUE(lockTaken());

    QProcess second;
    start(second);
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
    EXPECT_EQ(first.state(), QProcess::Running);
    kill(first);
}

TEST_F(SingleInstance, AKilledCopyDoesNotBlockTheNext) {
    QProcess first;
    start(first);
    ASSERT_TRUE(lockTaken());
    kill(first);
    ASSERT_TRUE(fs::exists(dir / "tmp" / "lumetra.instance.lock"));

    QProcess next;
    start(next);
    EXPECT_FALSE(next.waitForFinished(1500)) << "the next copy ended instead of running";
    EXPECT_EQ(next.state(), QProcess::Running);
    kill(next);
}

TEST_F(SingleInstance, WithoutAPlaceForTheLockTheCopyRuns) {
    dir.remove("tmp");
    QProcess first;
    start(first);
    QProcess second;
    start(second);
    EXPECT_FALSE(second.waitForFinished(1500)) << "the copy ended though no lock could be made";
    EXPECT_EQ(first.state(), QProcess::Running);
    kill(first);
    kill(second);
}

} // namespace
} // namespace lumetra::test
