// Runs as one copy of a program named by its first argument: if admitted,
// prints "admitted" and holds the lock until a line (or the end) comes on its
// input; otherwise ends at once, silently, with status 0. With "spawn" as its
// second argument, an admitted copy first starts a program of its own that
// outlives it (sleep), and prints "admitted <its process id>".
//
// With "window" as its second argument, the copy has a window, as the program
// does: an admitted copy shows it minimised behind another window of its own,
// and each time another start calls it brings it forward and prints
// "forward minimised=<0|1> active=<0|1>", then "token <token>" when the call
// carried one; a refused copy calls the running one, with its
// XDG_ACTIVATION_TOKEN, before it ends.
//
// With "window-at-limit" or "window-without-room" as its second argument, an
// admitted copy with a window that, once listening, uses up its descriptors:
// every one below its limit taken, its spare one aside ("at-limit"), or its
// limit lowered below those it has open, so that none can be made
// ("without-room"). A line "free" on its input gives them back and it prints
// "freed"; any other line, or the end, ends it.
//
// "listen-as UID PATH" is none of the copies: a listener on a socket at PATH,
// made by this user and given to user UID before it listens, that prints
// "listening", then, for each line on its input, what the first caller sent
// ("heard <text>", "heard nothing" or "no caller").
#include "toolkit/single_instance.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

int listenAs(uid_t user, const std::string& path) {
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path.c_str(), 0600) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0 ||
        ::listen(socket, 8) != 0)
        return 1;
    std::cout << "listening" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        pollfd waiting{socket, POLLIN, 0};
        if (::poll(&waiting, 1, 0) != 1) {
            std::cout << "no caller" << std::endl;
            continue;
        }
        const int call = ::accept(socket, nullptr, nullptr);
        char text[32] = {};
        const ssize_t got = ::read(call, text, sizeof text - 1);
        ::close(call);
        if (got > 0)
            std::cout << "heard " << std::string(text, static_cast<std::size_t>(got) - 1)
                      << std::endl;
        else
            std::cout << "heard nothing" << std::endl;
    }
    return 0;
}

// The descriptors a copy has used up, and its limit before.
struct UsedUp {
    rlimit limit{};
    std::vector<int> taken;
};

UsedUp useUpDescriptors(bool leaveNoRoom) {
    UsedUp used;
    ::getrlimit(RLIMIT_NOFILE, &used.limit);
    rlimit lowered = used.limit;
    lowered.rlim_cur = 256;
    ::setrlimit(RLIMIT_NOFILE, &lowered);
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
        used.taken.push_back(fd);
    if (leaveNoRoom) {
        lowered.rlim_cur = 3;
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    return used;
}

void giveBack(UsedUp& used) {
    for (int fd : used.taken)
        ::close(fd);
    used.taken.clear();
    ::setrlimit(RLIMIT_NOFILE, &used.limit);
}

int withWindow(int argc, char** argv) {
    QApplication app(argc, argv);
    lumetra::SingleInstanceLock lock(QString::fromLocal8Bit(argv[1]));
    if (!lock.admitted()) {
        lock.callRunningCopy(qEnvironmentVariable("XDG_ACTIVATION_TOKEN").toStdString());
        return 0;
    }
    QWidget window;
    QWidget other;
    window.showMinimized();
    other.show();
    other.activateWindow();
    QCoreApplication::processEvents();
    lock.onCalled([&window](const std::string& token) {
        lumetra::bringForward(&window, token);
        QCoreApplication::processEvents();
        std::cout << "forward minimised=" << window.isMinimized()
                  << " active=" << window.isActiveWindow() << std::endl;
        if (!token.empty())
            std::cout << "token " << token << std::endl;
    });
    const std::string mode = argv[2];
    UsedUp used;
    // A line (or the end) on the input ends the copy; "free" gives back the
    // descriptors used up.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    // The sanitizers check a call on an object of a class with virtual
    // functions the first time they meet its type by means that need a
    // descriptor of their own: a notifier's is met here, before descriptors
    // may be used up.
    input.setEnabled(true);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char line[16] = {};
        const ssize_t got = ::read(STDIN_FILENO, line, sizeof line - 1);
        if (got > 0 && std::string(line, static_cast<std::size_t>(got)) == "free\n") {
            giveBack(used);
            std::cout << "freed" << std::endl;
            return;
        }
        QCoreApplication::quit();
    });
    if (mode != "window")
        used = useUpDescriptors(mode == "window-without-room");
    // Written straight to the descriptor: the sanitizers' checks of a
    // stream's calls need descriptors of their own, which may be used up.
    const std::string admitted = "admitted minimised=" + std::to_string(window.isMinimized()) +
                                 " active=" + std::to_string(window.isActiveWindow()) + "\n";
    if (::write(STDOUT_FILENO, admitted.data(), admitted.size()) < 0)
        return 1;
    return app.exec();
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "listen-as")
        return listenAs(static_cast<uid_t>(std::stoul(argv[2])), argv[3]);
    if (argc == 3 && std::string(argv[2]).starts_with("window"))
        return withWindow(argc, argv);
    const bool spawn = argc == 3 && std::string(argv[2]) == "spawn";
    if (argc != 2 && !spawn)
        return 2;
    const lumetra::SingleInstanceLock lock(QString::fromLocal8Bit(argv[1]));
    if (!lock.admitted())
        return 0;
    std::cout << "admitted";
    if (spawn) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::execlp("sleep", "sleep", "600", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        std::cout << ' ' << child;
    }
    std::cout << std::endl;
    std::string line;
    std::getline(std::cin, line);
    return 0;
}
