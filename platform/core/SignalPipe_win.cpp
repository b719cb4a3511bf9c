#include "platform/core/SignalPipe.h"

#include <windows.h>

#include "platform/core/ConsoleControl_win.h"

#include <signal.h>
#include <unistd.h>

#include <QWinEventNotifier>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <system_error>

namespace platform {

namespace {

// How long a console handler for the console's close, a log-off or a shutdown waits for the
// program to act on it: the system ends the process as soon as the handler returns (and by
// itself after 5 to 20 seconds).
constexpr auto kEndGrace = std::chrono::seconds(30);

// What the handlers share with the living SignalPipe. It outlives every pipe (a console
// handler may still be running on the system's thread when a pipe goes), so nothing the
// handlers touch is ever freed.
struct Shared {
    std::mutex mutex;
    std::condition_variable reported;  // a Drain finished reporting
    bool active = false;               // a SignalPipe lives
    std::vector<int> caught;           // the signals it catches
    std::vector<int> arrived;          // waiting to be reported
    unsigned long long posted = 0;     // signals queued so far
    unsigned long long delivered = 0;  // signals reported so far
    HANDLE event = nullptr;            // auto-reset: set when something arrived
    std::atomic<int> endAtOnce{-1};    // -1: report; otherwise the code to end with at once
};

Shared& TheShared() {
    static Shared shared;
    return shared;
}

// Queues `signal` for the pipe; false when no pipe catches it. The sequence number of the
// queued signal goes to `sequence`.
bool Post(int signal, unsigned long long* sequence = nullptr) {
    Shared& shared = TheShared();
    const int endCode = shared.endAtOnce.load();
    if (endCode >= 0) {
        bool caught = false;
        {
            std::lock_guard<std::mutex> lock(shared.mutex);
            caught = shared.active && std::find(shared.caught.begin(), shared.caught.end(),
                                                signal) != shared.caught.end();
        }
        // Nothing of the program runs any more.
        if (caught) ::_exit(endCode);
    }
    std::lock_guard<std::mutex> lock(shared.mutex);
    if (!shared.active ||
        std::find(shared.caught.begin(), shared.caught.end(), signal) == shared.caught.end())
        return false;
    shared.arrived.push_back(signal);
    const unsigned long long queued = ++shared.posted;
    if (sequence) *sequence = queued;
    ::SetEvent(shared.event);
    return true;
}

// The C runtime's handler (raise(), and the runtime's own console handling). The runtime
// puts the default back before calling it, so it first catches the signal again.
extern "C" void OnSignal(int signal) {
    ::signal(signal, OnSignal);
    Post(signal);
}

}  // namespace

namespace win {

BOOL WINAPI OnConsoleEvent(DWORD type) {
    int signal = 0;
    bool ending = false;  // the system ends the process once this handler returns
    switch (type) {
        case CTRL_C_EVENT:
            signal = SIGINT;
            break;
        case CTRL_BREAK_EVENT:
            signal = SIGBREAK;
            break;
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            signal = SIGTERM;
            ending = true;
            break;
        default:
            return FALSE;
    }
    unsigned long long sequence = 0;
    if (!Post(signal, &sequence)) return FALSE;  // the next handler decides
    if (ending) {
        // The numbers are saved on the window's thread; the process must live until then.
        Shared& shared = TheShared();
        std::unique_lock<std::mutex> lock(shared.mutex);
        shared.reported.wait_for(lock, kEndGrace,
                                 [&] { return !shared.active || shared.delivered >= sequence; });
    }
    return TRUE;
}

}  // namespace win

struct SignalPipe::Native {
    QWinEventNotifier* notifier = nullptr;  // a Qt child of the SignalPipe
    // The C runtime's handlers this pipe replaced, given back when it goes.
    struct Previous {
        int signal;
        void (*handler)(int);
    };
    std::vector<Previous> previous;
    bool consoleHandler = false;
};

std::vector<int> TerminationSignals() {
    return {SIGTERM, SIGINT, SIGBREAK};
}

SignalPipe::SignalPipe(const std::vector<int>& caught, QObject* parent)
    : QObject(parent), native_(std::make_unique<Native>()) {
    Shared& shared = TheShared();
    std::vector<int> catching;
    {
        std::lock_guard<std::mutex> lock(shared.mutex);
        if (shared.active) throw std::logic_error("only one SignalPipe may live at a time");
        if (!shared.event) {
            shared.event = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
            if (!shared.event)
                throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(),
                                        "CreateEvent");
        }
    }
    for (const int signal : caught) {
        const auto previous = ::signal(signal, OnSignal);
        if (previous == SIG_ERR) continue;  // no such signal here
        // A signal the program was started to ignore stays ignored.
        if (previous == SIG_IGN) {
            ::signal(signal, SIG_IGN);
            continue;
        }
        native_->previous.push_back({signal, previous});
        catching.push_back(signal);
    }
    {
        std::lock_guard<std::mutex> lock(shared.mutex);
        shared.caught = catching;
        shared.arrived.clear();
        shared.posted = shared.delivered = 0;
        shared.active = true;
        ::ResetEvent(shared.event);
    }
    // Registered after the runtime's own console handler (signal() above installs it), so
    // the console's events come here first.
    native_->consoleHandler = ::SetConsoleCtrlHandler(win::OnConsoleEvent, TRUE) != 0;
    native_->notifier = new QWinEventNotifier(shared.event, this);
    connect(native_->notifier, &QWinEventNotifier::activated, this, [this] { Drain(); });
}

SignalPipe::~SignalPipe() {
    if (native_->consoleHandler) ::SetConsoleCtrlHandler(win::OnConsoleEvent, FALSE);
    for (auto it = native_->previous.rbegin(); it != native_->previous.rend(); ++it)
        ::signal(it->signal, it->handler);
    Shared& shared = TheShared();
    {
        std::lock_guard<std::mutex> lock(shared.mutex);
        shared.active = false;
        shared.caught.clear();
        shared.endAtOnce.store(-1);
        shared.arrived.clear();
    }
    // A console handler still waiting lets the system go on.
    shared.reported.notify_all();
    delete native_->notifier;
    native_->notifier = nullptr;
}

void SignalPipe::SetEnabled(bool enabled) {
    native_->notifier->setEnabled(enabled);
}

void SignalPipe::SetEndAtOnce(bool on, int exitCode) {
    TheShared().endAtOnce.store(on ? exitCode : -1);
}

void SignalPipe::Drain() {
    // Everything waiting is taken first: a receiver may run a nested event loop (a message
    // box), in which this notifier must not see the same signals again.
    Shared& shared = TheShared();
    std::vector<int> arrived;
    {
        std::lock_guard<std::mutex> lock(shared.mutex);
        arrived.swap(shared.arrived);
    }
    for (const int signal : arrived)
        emit received(signal);
    {
        std::lock_guard<std::mutex> lock(shared.mutex);
        shared.delivered += arrived.size();
    }
    shared.reported.notify_all();
}

}  // namespace platform
