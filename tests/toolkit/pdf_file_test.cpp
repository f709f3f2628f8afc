// A sheet printed to a PDF file is written whole or not at all: a write that
// fails (a full disk, a device that takes nothing, a file-size limit) is a
// print error, leaves a file that was there as it was and nothing beside it.
#include "toolkit/printing.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumetra {
namespace {

// A page with enough text to take some kilobytes.
DrawOps samplePage() {
    DrawOps ops{FontOp{"Times New Roman", true, 14, 58}};
    for (int row = 0; row < 40; ++row)
        ops.push_back(
            TextOp{QString("Riga %1 della scheda di prova").arg(row), 150, 100 + 60 * row});
    ops.push_back(LineOp{150, 250, 2200, 250});
    return ops;
}

// What print() threw, or empty when it printed.
std::string printTo(const QString& file) {
    try {
        pdfPrinter(file)->print("Stampa C.A.P.", samplePage());
    } catch (const PrintError& error) {
        return error.what();
    }
    return {};
}

std::string contents(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : "<missing>";
}

QStringList entries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

void writeFile(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The file-size limit of this process, lowered while it lives; a write past
// it fails with EFBIG instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

// A file system of 16 KiB on dir, when this process may mount one.
class SmallFileSystem {
public:
    explicit SmallFileSystem(const QString& dir) : dir_(QFile::encodeName(dir)) {
        mounted_ = mount("tmpfs", dir_.constData(), "tmpfs", 0, "size=16k") == 0;
    }
    ~SmallFileSystem() {
        if (mounted_)
            umount(dir_.constData());
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    bool mounted() const { return mounted_; }

private:
    QByteArray dir_;
    bool mounted_ = false;
};

TEST(PdfFile, AFailedWriteIsAnErrorAndLeavesTheOldFileAlone) {
    struct Case {
        const char* name;
        // Sets up the failure in dir; false when this machine cannot.
        std::function<bool(const QString& dir, std::function<void()> print)> around;
        const char* reason;
    };
    const Case cases[] = {
        {"full file system",
         [](const QString& dir, const std::function<void()>& print) {
             const SmallFileSystem small(dir);
             if (!small.mounted())
                 return false;
             // Most of its room taken by a file of the user's.
             writeFile(dir + "/altro", QByteArray(12 * 1024, 'x'));
             writeFile(dir + "/scheda.pdf", "vecchia scheda");
             print();
             return true;
         },
         "il disco è pieno"},
        {"file-size limit",
         [](const QString& dir, const std::function<void()>& print) {
             writeFile(dir + "/scheda.pdf", "vecchia scheda");
             const FileSizeLimit limit(2048);
             print();
             return true;
         },
         "il file supera la dimensione consentita"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString file = dir.filePath("scheda.pdf");
        std::string error;
        std::string after;
        QStringList left;
        const bool ran = c.around(dir.path(), [&] {
            error = printTo(file);
            after = contents(file);
            left = entries(dir.path());
        });
        if (!ran) {
            std::cerr << "skipped: cannot mount a small file system here\n";
            continue;
        }
        EXPECT_EQ(error, "Errore di stampa: impossibile scrivere il file " + file.toStdString() +
                             ": " + c.reason);
        EXPECT_EQ(after, "vecchia scheda");
        left.removeAll("altro");
        EXPECT_EQ(left, QStringList{"scheda.pdf"});
    }
}

TEST(PdfFile, ADeviceThatTakesNothingIsAnError) {
    EXPECT_EQ(printTo("/dev/full"),
              "Errore di stampa: impossibile scrivere il file /dev/full: il disco è pieno");
    // A device is written in place: /dev/null takes the job and stays itself.
    EXPECT_EQ(printTo("/dev/null"), "");
    struct stat null {};
    ASSERT_EQ(stat("/dev/null", &null), 0);
    EXPECT_TRUE(S_ISCHR(null.st_mode));
}

TEST(PdfFile, AWholePrintReplacesTheFileKeepingItsPermissions) {
    QTemporaryDir dir;
    const QString replaced = dir.filePath("vecchia.pdf");
    writeFile(replaced, "vecchia scheda");
    ASSERT_EQ(chmod(QFile::encodeName(replaced).constData(), 0640), 0);
    const QString created = dir.filePath("nuova.pdf");
    const mode_t mask = umask(027);

    EXPECT_EQ(printTo(replaced), "");
    EXPECT_EQ(printTo(created), "");
    umask(mask);

    for (const QString& file : {replaced, created}) {
        const QByteArray bytes = QByteArray::fromStdString(contents(file));
        EXPECT_TRUE(bytes.startsWith("%PDF-")) << file.toStdString();
        EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF")) << file.toStdString();
        struct stat info {};
        ASSERT_EQ(stat(QFile::encodeName(file).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0640u) << file.toStdString();
    }
    EXPECT_EQ(entries(dir.path()), (QStringList{"nuova.pdf", "vecchia.pdf"}));
}

} // namespace
} // namespace lumetra
