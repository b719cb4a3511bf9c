/*
 * Runs form saves on a worker thread. Save puts the job in one waiting slot under mutex_ and
 * signals wake_. Run takes the job, writes with the lock released, records the outcome, and
 * signals idle_. A first failure and any pending save notices wake the making thread through
 * WakeUp, where Deliver hands them to the callbacks.
 */
#include "formstate/AutoSaver.h"

#include "formstate/FormSettings.h"
#include "formstate/SaveNotices.h"
#include "platform/core/Exception.h"
#include "platform/core/WakeUp.h"

namespace formstate {

AutoSaver::AutoSaver(std::function<void(const QString&)> onFailure,
                     std::function<void(const QString&)> onNotice)
    : onFailure_(std::move(onFailure)),
      onNotice_(std::move(onNotice)),
      wakeUp_(std::make_unique<platform::WakeUp>()),
      worker_([this] { Run(); }) {
    // The context object is wakeUp_, which the destructor resets only after the worker has joined.
    QObject::connect(wakeUp_.get(), &platform::WakeUp::woken, wakeUp_.get(), [this] { Deliver(); });
}

AutoSaver::~AutoSaver() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        // Clearing the slot under the lock makes Run return without starting the job; a job
        // already being written finishes before join returns.
        waiting_.reset();
    }
    wake_.notify_all();
    worker_.join();
    wakeUp_.reset();
}

void AutoSaver::Deliver() {
    std::optional<QString> report;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapping under the lock empties report_, so each report is delivered once.
        report.swap(report_);
    }
    const QStringList notices = TakeSaveNotices();
    delivering_ = true;
    for (const QString& notice : notices)
        if (onNotice_) onNotice_(notice);
    if (report && onFailure_) onFailure_(*report);
    delivering_ = false;
}

void AutoSaver::Save(QString fileName, FormsSnapshot forms) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Overwrites any job still waiting, so only the newest snapshot gets written.
        waiting_ = Job{std::move(fileName), std::move(forms)};
    }
    wake_.notify_all();
}

void AutoSaver::WaitUntilIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return !waiting_ && !writing_; });
}

void AutoSaver::Flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    waiting_.reset();
    // Waits only on writing_, since the waiting slot was just emptied.
    idle_.wait(lock, [this] { return !writing_; });
}

long AutoSaver::Written() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return written_;
}

long AutoSaver::Failed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failed_;
}

bool AutoSaver::Failing() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failing_;
}

void AutoSaver::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || waiting_; });
        if (stopping_) return;
        Job job = std::move(*waiting_);
        // The slot is freed before writing, so Save can queue the next job meanwhile.
        waiting_.reset();
        writing_ = true;
        lock.unlock();

        std::optional<QString> failure;
        try {
            SaveFormSettings(job.fileName, job.forms.Forms());
        } catch (const std::exception& e) {
            failure = platform::MessageOf(e);
        }
        // The copy goes on this thread, before the window may take the next one.
        job = Job{};

        lock.lock();
        writing_ = false;
        // Notices can follow a successful save too, so they alone may wake the making thread.
        bool wake = HasSaveNotices();
        if (!failure) {
            ++written_;
            failing_ = false;
        } else {
            ++failed_;
            // Only the first failure in a run sets report_; later ones just count until a success
            // clears failing_.
            if (!failing_) {
                report_ = std::move(failure);
                wake = true;
            }
            failing_ = true;
        }
        if (wake) wakeUp_->Wake();
        idle_.notify_all();
    }
}

}  // namespace formstate
