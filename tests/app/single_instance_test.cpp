// The program takes the single-instance lock before its window: a second
// copy of the real program ends at once, silently. The lock's own rules are
// tested with the toolkit.
#include "support/program_dir.h"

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

} // namespace
} // namespace lumetra::test
