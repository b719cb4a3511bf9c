#include "platform/core/WakeUp.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cstdint>

namespace platform {

struct WakeUp::Native {
    int fd = -1;
    QSocketNotifier* notifier = nullptr;  // a Qt child of the WakeUp
};

WakeUp::WakeUp(QObject* parent) : QObject(parent), native_(std::make_unique<Native>()) {
    native_->fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (native_->fd < 0) return;
    native_->notifier = new QSocketNotifier(native_->fd, QSocketNotifier::Read, this);
    connect(native_->notifier, &QSocketNotifier::activated, this, [this] { Drain(); });
}

WakeUp::~WakeUp() {
    delete native_->notifier;  // before the descriptor it watches is closed
    native_->notifier = nullptr;
    if (native_->fd >= 0) ::close(native_->fd);
}

bool WakeUp::Wake() {
    if (native_->fd < 0) return false;
    const uint64_t one = 1;
    // A full counter (never reached: it is read at every delivery) would refuse; the wake
    // it carries is already pending then.
    return ::write(native_->fd, &one, sizeof one) == sizeof one;
}

void WakeUp::Drain() {
    uint64_t count = 0;
    while (::read(native_->fd, &count, sizeof count) > 0) {
    }
    emit woken();
}

}  // namespace platform
