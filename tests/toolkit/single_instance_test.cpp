#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int patience = 30000; // ms; only to end a hung probe

// A running copy of the probe program (instance_probe.cpp), named name.
std::unique_ptr<QProcess>
startCopy(const QString& name,
          const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    auto copy = std::make_unique<QProcess>();
    copy->setProcessEnvironment(environment);
    copy->start(QStringLiteral(INSTANCE_PROBE), {name});
    return copy;
}

// Waits for a copy to report that it was admitted.
bool admitted(QProcess& copy) {
    while (!copy.canReadLine())
        if (!copy.waitForReadyRead(patience))
            return false;
    return copy.readLine() == "admitted\n";
}

// A name no other test run uses at the same time.
QString uniqueName(const char* test) {
    return QStringLiteral("lumetra-%1-%2").arg(test).arg(QCoreApplication::applicationPid());
}

void release(QProcess& copy) {
    copy.write("\n");
    copy.waitForFinished(patience);
}

TEST(SingleInstanceTest, ASecondCopyEndsSilentlyAndAKilledCopyDoesNotBlock) {
    const QString name = uniqueName("killed");
    const auto first = startCopy(name);
    ASSERT_TRUE(admitted(*first));

    const auto second = startCopy(name);
    ASSERT_TRUE(second->waitForFinished(patience));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(second->readAll(), QByteArray());

    first->kill();
    ASSERT_TRUE(first->waitForFinished(patience));
    EXPECT_EQ(first->exitStatus(), QProcess::CrashExit);

    const auto third = startCopy(name);
    EXPECT_TRUE(admitted(*third));
    release(*third);
}

TEST(SingleInstanceTest, ACopyEndingNormallyLetsTheNextOneRun) {
    const QString name = uniqueName("ended");
    const auto first = startCopy(name);
    ASSERT_TRUE(admitted(*first));
    release(*first);
    const auto second = startCopy(name);
    EXPECT_TRUE(admitted(*second));
    release(*second);
}

TEST(SingleInstanceTest, WithoutAUsableTemporaryFolderEveryCopyRuns) {
    for (const char* folder : {"/nonexistent/lumetra-test-tmp", "/proc"}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TMPDIR", folder);
        const QString name = uniqueName("notemp");
        const auto first = startCopy(name, environment);
        const auto second = startCopy(name, environment);
        EXPECT_TRUE(admitted(*first)) << folder;
        EXPECT_TRUE(admitted(*second)) << folder;
        release(*first);
        release(*second);
    }
}

} // namespace
