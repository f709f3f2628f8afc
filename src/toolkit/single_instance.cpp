#include "toolkit/single_instance.h"

#include <QApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace lumetra {
namespace {

// What a refused copy sends the running one: bring your window forward,
// "forward\n", or with the activation token, "forward TOKEN\n".
constexpr std::string_view kCall = "forward";
constexpr std::size_t kLongestCall = kCall.size() + 1 + SingleInstanceLock::kMaxTokenLength + 1;

// The token of a call as received, whole: nullopt when it is no call.
std::optional<std::string> calledToken(std::string_view received) {
    if (received.size() < kCall.size() + 1 || received.back() != '\n' ||
        received.substr(0, kCall.size()) != kCall)
        return std::nullopt;
    std::string_view rest = received.substr(kCall.size(), received.size() - kCall.size() - 1);
    if (rest.empty())
        return std::string();
    if (rest.front() != ' ' || !isCarriableToken(rest.substr(1)))
        return std::nullopt;
    return std::string(rest.substr(1));
}

// An absolute path from the environment variable name, or empty.
std::string absoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? std::string(value) : std::string();
}

// Whether path is a folder (not a link to one) that the user running the
// program owns and no one else can write into.
bool isPrivateFolder(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The folder for the lock of the user running the program, or empty.
std::string lockFolder(const std::string& exeName) {
    std::string runtime = absoluteFromEnvironment("XDG_RUNTIME_DIR");
    if (!runtime.empty() && isPrivateFolder(runtime))
        return runtime;
    std::string temp = absoluteFromEnvironment("TMPDIR");
    if (temp.empty())
        temp = "/tmp";
    const std::string folder = temp + "/" + exeName + "-" + std::to_string(::geteuid());
    // Made for the user alone; one that is there already, made by anyone,
    // serves only if it passes the check below.
    ::mkdir(folder.c_str(), 0700);
    return isPrivateFolder(folder) ? folder : std::string();
}

// The address of a socket file; false when the path is too long for one.
bool socketAddress(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Whether the process at the other end of a connected socket runs as the
// user running the program.
bool peerIsThisUser(int socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           size == sizeof peer && peer.uid == ::geteuid();
}

// A socket made for local calls, not inherited by programs this one starts,
// never blocking.
int localSocket() {
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

// How long the socket is not listened to when no descriptor can be had.
constexpr int kPauseMs = 200;

int spareDescriptor() {
    return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

} // namespace

// The admitted copy's end of the socket: it takes the calls of refused
// copies of the same user, each a connection that sends kCall.
class SingleInstanceLock::Listener {
public:
    // Listens at path, replacing the socket a copy that died left there;
    // listening() is false when that cannot be done.
    explicit Listener(const std::string& path);
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    bool listening() const { return socket_ >= 0; }
    void start(std::function<void(const std::string&)> handler);

private:
    struct Call {
        int connection;
        QSocketNotifier* notifier;
        std::string received;
    };

    void acceptCalls();
    // What became of a caller that no descriptor was left for.
    enum class TurnedAway { One, NoneWaiting, NoRoom };
    // Accepts a caller that no descriptor is left for, in the room the spare
    // one makes, and hangs up at once: waiting, it would keep the socket
    // ready and its handler running without end.
    TurnedAway turnAway();
    // Stops listening for a moment, for want of descriptors.
    void pause();
    void readCall(int connection);
    void hangUp(int connection);

    std::string path_;
    int socket_ = -1;
    int spare_ = -1;       // a descriptor kept for callers who come when none is left
    struct stat bound_ {}; // the socket file, to remove only our own at the end
    std::function<void(const std::string&)> handler_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::vector<Call> calls_; // oldest first
};

SingleInstanceLock::Listener::Listener(const std::string& path) : path_(path) {
    sockaddr_un address{};
    if (!socketAddress(path_, address))
        return;
    // The lock is ours, so no copy listens there: a socket left there is a
    // dead copy's. Anything else in its place is left alone.
    struct stat there {};
    if (::lstat(path_.c_str(), &there) == 0) {
        if (!S_ISSOCK(there.st_mode) || ::unlink(path_.c_str()) != 0)
            return;
    }
    const int socket = localSocket();
    if (socket < 0)
        return;
    // The folder is the user's alone; the socket is too, whatever the umask.
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path_.c_str(), 0600) != 0 || ::lstat(path_.c_str(), &bound_) != 0 ||
        ::listen(socket, 8) != 0) {
        ::close(socket);
        return;
    }
    socket_ = socket;
    spare_ = spareDescriptor();
}

SingleInstanceLock::Listener::~Listener() {
    for (const Call& call : calls_) {
        delete call.notifier;
        ::close(call.connection);
    }
    notifier_.reset();
    if (spare_ >= 0)
        ::close(spare_);
    if (socket_ < 0)
        return;
    ::close(socket_);
    struct stat there {};
    if (::lstat(path_.c_str(), &there) == 0 && there.st_dev == bound_.st_dev &&
        there.st_ino == bound_.st_ino)
        ::unlink(path_.c_str());
}

void SingleInstanceLock::Listener::start(std::function<void(const std::string&)> handler) {
    handler_ = std::move(handler);
    if (notifier_ || socket_ < 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(socket_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { acceptCalls(); });
}

void SingleInstanceLock::Listener::acceptCalls() {
    for (;;) {
        const int connection = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection < 0) {
            if (errno != EMFILE && errno != ENFILE)
                return; // no caller left, or one that gave up
            // Without a descriptor, accepting fails whether a caller waits or not.
            switch (turnAway()) {
            case TurnedAway::One:
                continue;
            case TurnedAway::NoneWaiting:
                return;
            case TurnedAway::NoRoom:
                pause();
                return;
            }
        }
        if (!peerIsThisUser(connection)) {
            ::close(connection);
            continue;
        }
        // A caller that has not called yet is not waited for without end.
        if (calls_.size() == kMostCalls)
            hangUp(calls_.front().connection);
        auto* notifier = new QSocketNotifier(connection, QSocketNotifier::Read);
        calls_.push_back({connection, notifier, {}});
        QObject::connect(notifier, &QSocketNotifier::activated,
                         [this, connection] { readCall(connection); });
        readCall(connection);
    }
}

SingleInstanceLock::Listener::TurnedAway SingleInstanceLock::Listener::turnAway() {
    if (spare_ < 0)
        return TurnedAway::NoRoom;
    ::close(spare_);
    const int connection = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    const int error = errno;
    if (connection >= 0)
        ::close(connection);
    spare_ = spareDescriptor();
    if (connection >= 0)
        return TurnedAway::One;
    return error == EAGAIN || error == EWOULDBLOCK ? TurnedAway::NoneWaiting : TurnedAway::NoRoom;
}

void SingleInstanceLock::Listener::pause() {
    notifier_->setEnabled(false);
    QTimer::singleShot(kPauseMs, notifier_.get(), [this] {
        if (spare_ < 0)
            spare_ = spareDescriptor();
        notifier_->setEnabled(true);
    });
}

void SingleInstanceLock::Listener::readCall(int connection) {
    const auto found = std::find_if(calls_.begin(), calls_.end(), [connection](const Call& c) {
        return c.connection == connection;
    });
    if (found == calls_.end())
        return; // hung up meanwhile
    Call& call = *found;
    char buffer[128];
    ssize_t got = 0;
    // One line, as long as a call can be.
    auto complete = [&call] {
        return call.received.find('\n') != std::string::npos ||
               call.received.size() >= kLongestCall;
    };
    while (!complete() &&
           (got = ::read(connection, buffer,
                         std::min(sizeof buffer, kLongestCall - call.received.size()))) > 0)
        call.received.append(buffer, static_cast<std::size_t>(got));
    if (!complete() && got < 0 && (errno == EAGAIN || errno == EINTR))
        return; // the rest is on its way
    const std::optional<std::string> token = calledToken(call.received);
    hangUp(connection);
    if (token && handler_)
        handler_(*token);
}

void SingleInstanceLock::Listener::hangUp(int connection) {
    const auto call = std::find_if(calls_.begin(), calls_.end(), [connection](const Call& c) {
        return c.connection == connection;
    });
    // Not deleted at once: this may run from its own signal.
    call->notifier->setEnabled(false);
    call->notifier->deleteLater();
    ::close(connection);
    calls_.erase(call);
}

SingleInstanceLock::SingleInstanceLock(const QString& exeFileName) {
    const std::string name = QFile::encodeName(exeFileName).toStdString();
    const std::string folder = lockFolder(name);
    if (folder.empty())
        return;
    const std::string path = folder + "/" + name + ".instance.lock";
    socketPath_ = folder + "/" + name + ".instance.socket";
    // Not inherited by programs this one starts, which would hold the lock
    // past its end.
    file_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file_ < 0) {
        socketPath_.clear();
        return;
    }
    if (::flock(file_, LOCK_EX | LOCK_NB) == 0) {
        // Listening at once, so that a start soon after this one finds us.
        listener_ = std::make_unique<Listener>(socketPath_);
        return;
    }
    admitted_ = errno != EWOULDBLOCK;
    if (admitted_)
        socketPath_.clear();
    ::close(file_);
    file_ = -1;
}

// The file stays: removing it would let a copy that opened it just before
// hold a lock on a file that no longer counts. The socket goes first, while
// the lock is still held, so that the next copy never finds ours.
SingleInstanceLock::~SingleInstanceLock() {
    listener_.reset();
    if (file_ >= 0)
        ::close(file_);
}

bool SingleInstanceLock::callRunningCopy(const std::string& activationToken) const {
    sockaddr_un address{};
    if (admitted_ || !socketAddress(socketPath_, address))
        return false;
    // Only a socket of the user's alone: one that anyone else could have
    // made, or could reach, is never called.
    struct stat there {};
    if (::lstat(socketPath_.c_str(), &there) != 0 || !S_ISSOCK(there.st_mode) ||
        there.st_uid != ::geteuid() || (there.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return false;
    const int socket = localSocket();
    if (socket < 0)
        return false;
    std::string call(kCall);
    if (!activationToken.empty() && isCarriableToken(activationToken))
        call += " " + activationToken;
    call += '\n';
    // A socket whose copy died refuses the connection; one whose copy does
    // not take its calls fills up and does not hold this one up.
    const bool called =
        ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        peerIsThisUser(socket) &&
        ::send(socket, call.data(), call.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(call.size());
    ::close(socket);
    return called;
}

void SingleInstanceLock::onCalled(std::function<void(const std::string&)> handler) {
    if (listener_ && listener_->listening())
        listener_->start(std::move(handler));
}

bool isCarriableToken(std::string_view token) {
    return !token.empty() && token.size() <= SingleInstanceLock::kMaxTokenLength &&
           std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

void bringForward(QWidget* mainWindow, const std::string& activationToken) {
    QWidget* modal = QApplication::activeModalWidget();
    for (QWidget* window : {mainWindow, modal}) {
        if (!window || !window->isVisible())
            continue;
        if (window->isMinimized())
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->raise();
    }
    QWidget* worksIn = modal && modal->isVisible() ? modal : mainWindow;
    if (!worksIn->isVisible())
        return;
    const bool handOn = !activationToken.empty() &&
                        QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    if (handOn)
        qputenv("XDG_ACTIVATION_TOKEN", QByteArray::fromStdString(activationToken));
    worksIn->activateWindow();
    // A token is good for one activation; one the desktop could not take
    // is not left behind for a later one.
    if (handOn)
        qunsetenv("XDG_ACTIVATION_TOKEN");
}

} // namespace lumetra
