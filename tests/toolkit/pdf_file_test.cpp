// A sheet printed to a PDF file is written whole or not at all: a write that
// fails (a full disk, a device that takes nothing, a file-size limit) is a
// print error, leaves a file that was there as it was and nothing beside it.
// A read-only file, and anything at the path that is no file (a FIFO), is an
// error, never written.
#include "toolkit/printing.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                               QDir::NoDotAndDotDot);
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

// A file printed over keeps its own permissions, whatever a new file would
// get from the umask (here 0640); a new one gets those.
TEST(PdfFile, AWholePrintReplacesTheFileKeepingItsPermissions) {
    for (const mode_t own : {0604, 0600, 0664, 0640}) {
        SCOPED_TRACE(own);
        QTemporaryDir dir;
        const QString replaced = dir.filePath("vecchia.pdf");
        writeFile(replaced, "vecchia scheda");
        ASSERT_EQ(chmod(QFile::encodeName(replaced).constData(), own), 0);
        const QString created = dir.filePath("nuova.pdf");
        const mode_t mask = umask(027);

        EXPECT_EQ(printTo(replaced), "");
        EXPECT_EQ(printTo(created), "");
        umask(mask);

        for (const auto& [file, mode] : {std::pair{replaced, own}, std::pair{created, 0640u}}) {
            const QByteArray bytes = QByteArray::fromStdString(contents(file));
            EXPECT_TRUE(bytes.startsWith("%PDF-")) << file.toStdString();
            EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF")) << file.toStdString();
            struct stat info {};
            ASSERT_EQ(stat(QFile::encodeName(file).constData(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, mode) << file.toStdString();
        }
        EXPECT_EQ(entries(dir.path()), (QStringList{"nuova.pdf", "vecchia.pdf"}));
    }
}

// A read-only file (no one may write it; root is no exception) is not
// printed over: an error that says so, and the file stays as it was.
TEST(PdfFile, AReadOnlyFileIsAnErrorAndStays) {
    QTemporaryDir dir;
    const QString file = dir.filePath("scheda.pdf");
    writeFile(file, "vecchia scheda");
    ASSERT_EQ(chmod(QFile::encodeName(file).constData(), 0444), 0);

    EXPECT_EQ(printTo(file),
              "Errore di stampa: il file " + file.toStdString() + " è di sola lettura");
    EXPECT_EQ(contents(file), "vecchia scheda");
    EXPECT_EQ(entries(dir.path()), QStringList{"scheda.pdf"});
}

// Anything at the path that is neither a regular file nor a device is
// refused without being opened or written: a FIFO, also one that someone
// reads (who would get the page) and through a link, a socket, a folder.
TEST(PdfFile, ATargetThatIsNoFileIsRefusedUnopened) {
    QTemporaryDir dir;
    const QByteArray fifo = QFile::encodeName(dir.filePath("fifo.pdf"));
    ASSERT_EQ(mkfifo(fifo.constData(), 0666), 0);
    // A reader of the FIFO, who would get what is written.
    const int reader = open(fifo.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ASSERT_EQ(symlink(fifo.constData(), QFile::encodeName(dir.filePath("link.pdf")).constData()),
              0);
    const QByteArray socketPath = QFile::encodeName(dir.filePath("socket.pdf"));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.constData(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.pdf"));
    const struct {
        const char* name;
        const char* kind;
    } cases[] = {{"fifo.pdf", "una FIFO"},
                 {"link.pdf", "una FIFO"},
                 {"socket.pdf", "un socket"},
                 {"folder.pdf", "una cartella"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(c.name);
        EXPECT_EQ(printTo(file), "Errore di stampa: impossibile scrivere il file " +
                                     file.toStdString() + ": non è un file normale ma " + c.kind);
    }
    char byte = 0;
    EXPECT_EQ(read(reader, &byte, 1), 0) << "the FIFO's reader got something";
    close(reader);
    close(socket);
    EXPECT_EQ(entries(dir.path()),
              (QStringList{"fifo.pdf", "folder.pdf", "link.pdf", "socket.pdf"}));
}

} // namespace
} // namespace lumetra
