#include <sys/eventfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cstdint>

#include "platform/core/WakeUp.h"

namespace platform {

WakeUp::WakeUp(QObject* parent) : QObject(parent), fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (fd_ < 0) return;
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { Drain(); });
}

WakeUp::~WakeUp() {
    delete notifier_;  // before the descriptor it watches is closed
    notifier_ = nullptr;
    if (fd_ >= 0) ::close(fd_);
}

bool WakeUp::Wake() {
    if (fd_ < 0) return false;
    const uint64_t one = 1;
    // A full counter (never reached: it is read at every delivery) would refuse; the wake
    // it carries is already pending then.
    return ::write(fd_, &one, sizeof one) == sizeof one;
}

void WakeUp::Drain() {
    uint64_t count = 0;
    while (::read(fd_, &count, sizeof count) > 0) {
    }
    emit woken();
}

}  // namespace platform
