// A wake-up that any thread may send to the thread that made it: the sender only bumps a
// counter of the system's (no Qt call, no lock), and `woken` is emitted in the receiving
// thread's event loop. Wakes sent before the loop gets to it come as one. Linux: an eventfd
// that a socket notifier watches (WakeUp_posix.cpp); Windows: a message posted to a
// message-only window of the thread's (WakeUp_win.cpp).
#pragma once

#include <QObject>
#include <memory>

namespace platform {

class WakeUp : public QObject {
    Q_OBJECT
public:
    explicit WakeUp(QObject* parent = nullptr);
    ~WakeUp() override;
    WakeUp(const WakeUp&) = delete;
    WakeUp& operator=(const WakeUp&) = delete;

    // From any thread. False when the system gave no counter (then nothing is ever woken).
    bool Wake();

signals:
    // In the thread that made this object, once per batch of wakes.
    void woken();

private:
    void Drain();

    // The system's counter and the notifier that watches it (a Qt child of this object).
    struct Native;
    std::unique_ptr<Native> native_;
};

}  // namespace platform
