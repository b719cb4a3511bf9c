#include "platform/core/WakeUp.h"

#include <windows.h>

#include <atomic>
#include <functional>

namespace platform {

namespace {

// The message a wake posts to the receiving thread's message-only window.
constexpr UINT kWakeMessage = WM_APP + 1;
constexpr wchar_t kWindowClass[] = L"VexiloWakeUp";

LRESULT CALLBACK WakeUpWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kWakeMessage) {
        auto* deliver =
            reinterpret_cast<std::function<void()>*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        if (deliver) (*deliver)();
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

bool RegisterWindowClass() {
    static const bool registered = [] {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = WakeUpWindowProc;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kWindowClass;
        return ::RegisterClassW(&windowClass) != 0 ||
               ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    return registered;
}

}  // namespace

// A wake is a message posted to a message-only window of the receiving thread: the thread's
// event loop (Qt's dispatcher takes every message of the thread) delivers it, and a wake
// posted before the loop looks is delivered by its next look, as the eventfd is on Linux.
struct WakeUp::Native {
    HWND window = nullptr;
    std::function<void()> deliver;
    // A wake is on its way: further wakes join it instead of posting more messages.
    std::atomic<bool> pending{false};
};

WakeUp::WakeUp(QObject* parent) : QObject(parent), native_(std::make_unique<Native>()) {
    if (!RegisterWindowClass()) return;
    native_->window = ::CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                        ::GetModuleHandleW(nullptr), nullptr);
    if (!native_->window) return;
    native_->deliver = [this] { Drain(); };
    ::SetWindowLongPtrW(native_->window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(&native_->deliver));
}

WakeUp::~WakeUp() {
    if (native_->window) ::DestroyWindow(native_->window);  // its waiting messages go with it
}

bool WakeUp::Wake() {
    if (!native_->window) return false;
    if (native_->pending.exchange(true)) return true;  // joins the wake on its way
    return ::PostMessageW(native_->window, kWakeMessage, 0, 0) != 0;
}

void WakeUp::Drain() {
    // Cleared first: a wake from now on brings another delivery.
    native_->pending.store(false);
    emit woken();
}

}  // namespace platform
