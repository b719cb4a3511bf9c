// Requests to end the program politely, turned into ordinary Qt events on the thread that
// made the SignalPipe, where any code may run. On Linux they are Unix signals, whose handler
// may do almost nothing safely: it writes the signal's number, one byte, into a pipe that a
// socket notifier watches (SignalPipe_posix.cpp). On Windows they are the C runtime's
// signals and the console's control events (Ctrl+C, Ctrl+Break, the console closed, the
// session ending), which arrive on a thread of the system's: it queues the signal's number
// and sets an event that a notifier watches (SignalPipe_win.cpp). A Windows program without
// a console ends by a close request to its window and by the session's end, which Qt hands
// to the window and to the session manager.
#pragma once

#include <QObject>
#include <memory>
#include <vector>

namespace platform {

// While it lives, the listed signals are caught (no longer ending the program) and each
// one that arrives is reported by `received`; a signal that was ignored when the pipe was
// made (nohup's SIGHUP) stays ignored. One SignalPipe at a time: a second one
// throws std::logic_error. The handlers it replaced come back when it goes. Signals that
// arrive while it is disabled wait and are reported once it is enabled.
class SignalPipe : public QObject {
    Q_OBJECT
public:
    explicit SignalPipe(const std::vector<int>& caught, QObject* parent = nullptr);
    ~SignalPipe() override;
    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;

    // Starts (true) or holds back (false) the reports; a new pipe reports at once.
    void SetEnabled(bool enabled);
    // While on, a caught signal ends the process at once with `exitCode` (_exit: nothing
    // of the program runs any more) instead of being reported.
    void SetEndAtOnce(bool on, int exitCode = 0);

signals:
    // One signal arrived; `signal` is its number (SIGTERM, ...).
    void received(int signal);

private:
    void Drain();

    // The platform's side: the pipe or the event, the notifier, the handlers replaced.
    struct Native;
    std::unique_ptr<Native> native_;
};

// The signals that end a desktop program politely. Linux: SIGTERM (kill, a shutdown),
// SIGINT (Ctrl+C in its terminal) and SIGHUP (its terminal closed). Windows: SIGTERM (also
// reported for the console closed, the user logging off and the system shutting down),
// SIGINT (Ctrl+C) and SIGBREAK (Ctrl+Break).
std::vector<int> TerminationSignals();

}  // namespace platform
