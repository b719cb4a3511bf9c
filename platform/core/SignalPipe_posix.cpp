#include "platform/core/SignalPipe.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace platform {

namespace {

// The pipe's writing end for the handler; -1 while no SignalPipe lives. A lock-free atomic
// may be read inside a signal handler.
std::atomic<int> g_writeFd{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the handler needs a lock-free int");
// -1: report the signal; otherwise the code to end the process with at once.
std::atomic<int> g_endAtOnce{-1};

// Runs inside the signal: write() alone, which is async-signal-safe, and errno kept for
// the code the signal interrupted. A full pipe drops the byte: plenty of the same signal
// are already waiting there.
extern "C" void OnSignal(int signal) {
    const int endCode = g_endAtOnce.load(std::memory_order_relaxed);
    if (endCode >= 0) ::_exit(endCode);
    const int saved = errno;
    const int fd = g_writeFd.load(std::memory_order_relaxed);
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signal);
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = saved;
}

}  // namespace

struct SignalPipe::Native {
    int readFd = -1;
    int writeFd = -1;
    QSocketNotifier* notifier = nullptr;  // a Qt child of the SignalPipe
    // The handlers this pipe replaced, given back when it goes.
    struct Previous {
        int signal;
        struct sigaction action;
    };
    std::vector<Previous> previous;
};

std::vector<int> TerminationSignals() {
    return {SIGTERM, SIGINT, SIGHUP};
}

SignalPipe::SignalPipe(const std::vector<int>& caught, QObject* parent)
    : QObject(parent), native_(std::make_unique<Native>()) {
    if (g_writeFd.load() >= 0) throw std::logic_error("only one SignalPipe may live at a time");
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe2");
    native_->readFd = fds[0];
    native_->writeFd = fds[1];
    g_writeFd.store(native_->writeFd);
    native_->notifier = new QSocketNotifier(native_->readFd, QSocketNotifier::Read, this);
    connect(native_->notifier, &QSocketNotifier::activated, this, [this] { Drain(); });
    for (const int signal : caught) {
        // A signal the program was started to ignore (nohup ignores SIGHUP) stays ignored.
        struct sigaction current = {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
        struct sigaction action = {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        // Interrupted system calls of the program go on as if nothing happened.
        action.sa_flags = SA_RESTART;
        Native::Previous previous{signal, {}};
        if (::sigaction(signal, &action, &previous.action) == 0)
            native_->previous.push_back(previous);
    }
}

SignalPipe::~SignalPipe() {
    for (auto it = native_->previous.rbegin(); it != native_->previous.rend(); ++it)
        ::sigaction(it->signal, &it->action, nullptr);
    g_writeFd.store(-1);
    g_endAtOnce.store(-1);
    delete native_->notifier;  // before the descriptor it watches is closed
    native_->notifier = nullptr;
    ::close(native_->readFd);
    ::close(native_->writeFd);
}

void SignalPipe::SetEnabled(bool enabled) {
    native_->notifier->setEnabled(enabled);
}

void SignalPipe::SetEndAtOnce(bool on, int exitCode) {
    g_endAtOnce.store(on ? exitCode : -1);
}

void SignalPipe::Drain() {
    // Everything waiting is read first: a receiver may run a nested event loop (a message
    // box), in which this notifier must not see the same bytes again.
    std::vector<unsigned char> arrived;
    unsigned char bytes[64];
    for (;;) {
        const ssize_t n = ::read(native_->readFd, bytes, sizeof bytes);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // empty for now (EAGAIN)
        arrived.insert(arrived.end(), bytes, bytes + n);
    }
    for (const unsigned char signal : arrived)
        emit received(signal);
}

}  // namespace platform
