// Requests to end the program reported as Qt signals on Windows: the C runtime's signals
// (raise()) and the console's control events.
#include <gtest/gtest.h>
#include <windows.h>

#include <signal.h>

#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <stdexcept>
#include <thread>

#include "platform/core/ConsoleControl_win.h"
#include "platform/core/SignalPipe.h"

namespace {

using platform::SignalPipe;

std::vector<int> Reported(const QSignalSpy& spy) {
    std::vector<int> out;
    for (const QList<QVariant>& args : spy)
        out.push_back(args.at(0).toInt());
    return out;
}

// Sets one signal's handling for this object's lifetime.
class ScopedDisposition {
public:
    ScopedDisposition(int signal, void (*handler)(int))
        : signal_(signal), previous_(::signal(signal, handler)) {}
    ~ScopedDisposition() { ::signal(signal_, previous_); }

private:
    int signal_;
    void (*previous_)(int);
};

TEST(SignalPipeWin, EachTerminationSignalIsReportedInsteadOfEndingTheProgram) {
    const ScopedDisposition term(SIGTERM, SIG_DFL), interrupt(SIGINT, SIG_DFL),
        brk(SIGBREAK, SIG_DFL);
    SignalPipe pipe(platform::TerminationSignals());
    QSignalSpy spy(&pipe, &SignalPipe::received);
    for (const int signal : {SIGTERM, SIGINT, SIGBREAK}) {
        for (int round = 0; round < 2; ++round) {  // the runtime resets a handler once called
            spy.clear();
            ASSERT_EQ(::raise(signal), 0);
            ASSERT_TRUE(spy.wait(5000)) << "signal " << signal << " was not reported";
            QTest::qWait(20);  // a doubled report would come now
            EXPECT_EQ(Reported(spy), std::vector<int>{signal});
        }
    }
}

TEST(SignalPipeWin, SignalsWhileDisabledWaitUntilEnabled) {
    SignalPipe pipe({SIGINT, SIGBREAK});
    QSignalSpy spy(&pipe, &SignalPipe::received);
    pipe.SetEnabled(false);
    ::raise(SIGINT);
    ::raise(SIGBREAK);
    ::raise(SIGINT);
    QTest::qWait(100);
    EXPECT_EQ(spy.count(), 0) << "reported while held back";
    pipe.SetEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.count() >= 3; }, 5000));
    EXPECT_EQ(Reported(spy), (std::vector<int>{SIGINT, SIGBREAK, SIGINT}));
}

TEST(SignalPipeWin, ASignalIgnoredAtStartStaysIgnored) {
    const ScopedDisposition interrupt(SIGINT, SIG_IGN);
    SignalPipe pipe(platform::TerminationSignals());
    QSignalSpy spy(&pipe, &SignalPipe::received);
    ::raise(SIGINT);
    ::raise(SIGTERM);
    ASSERT_TRUE(spy.wait(5000));
    QTest::qWait(50);
    EXPECT_EQ(Reported(spy), std::vector<int>{SIGTERM});
    const auto during = ::signal(SIGINT, SIG_IGN);
    EXPECT_EQ(during, SIG_IGN);
}

void RecordingHandler(int) {}

TEST(SignalPipeWin, GivesBackTheHandlersItReplacedAndAllowsOneAtATime) {
    const ScopedDisposition mine(SIGBREAK, RecordingHandler);
    {
        SignalPipe pipe({SIGBREAK});
        const auto during = ::signal(SIGBREAK, SIG_DFL);
        EXPECT_NE(during, RecordingHandler);
        ::signal(SIGBREAK, during);
        EXPECT_THROW(SignalPipe second({SIGINT}), std::logic_error);
    }
    const auto after = ::signal(SIGBREAK, RecordingHandler);
    EXPECT_EQ(after, RecordingHandler);
    // The first one gone, a new one may be made and works.
    SignalPipe again({SIGINT});
    QSignalSpy spy(&again, &SignalPipe::received);
    ::raise(SIGINT);
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(Reported(spy), std::vector<int>{SIGINT});
}

TEST(SignalPipeWin, ManySignalsAtOnceAreAllReported) {
    SignalPipe pipe({SIGBREAK});
    QSignalSpy spy(&pipe, &SignalPipe::received);
    constexpr int kCount = 500;
    for (int i = 0; i < kCount; ++i)
        ::raise(SIGBREAK);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.count() >= kCount; }, 5000)) << spy.count();
    EXPECT_EQ(spy.count(), kCount);
}

TEST(SignalPipeWin, ConsoleEventsAreReportedAndAnEndingOneWaitsForTheProgram) {
    // Delivered as the system does, on a thread of their own. (Wine's consoles without a
    // window send no control events, so the handler is called directly.)
    using platform::win::OnConsoleEvent;
    SignalPipe pipe(platform::TerminationSignals());
    QSignalSpy spy(&pipe, &SignalPipe::received);
    for (const auto& [event, signal] :
         {std::pair{CTRL_C_EVENT, SIGINT}, std::pair{CTRL_BREAK_EVENT, SIGBREAK}}) {
        spy.clear();
        BOOL answer = FALSE;
        std::thread system([&, event = event] { answer = OnConsoleEvent(event); });
        system.join();
        EXPECT_TRUE(answer) << "event " << event;
        ASSERT_TRUE(spy.wait(5000)) << "event " << event;
        EXPECT_EQ(Reported(spy), std::vector<int>{signal});
    }

    // The console closed: the process ends when the handler returns, so it returns only
    // after the program has acted on the report, here held back until the pipe is enabled.
    spy.clear();
    pipe.SetEnabled(false);
    std::atomic<bool> returned{false};
    bool returnedBeforeTheReport = true;
    QObject::connect(&pipe, &SignalPipe::received, [&] { returnedBeforeTheReport = returned; });
    std::thread closing([&] {
        OnConsoleEvent(CTRL_CLOSE_EVENT);
        returned = true;
    });
    QTest::qWait(300);
    EXPECT_FALSE(returned) << "the handler let the system end the process before the report";
    pipe.SetEnabled(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return returned.load(); }, 5000));
    closing.join();
    EXPECT_EQ(Reported(spy), std::vector<int>{SIGTERM});
    EXPECT_FALSE(returnedBeforeTheReport);
}

TEST(SignalPipeWin, AConsoleEventNobodyCatchesGoesToTheNextHandler) {
    using platform::win::OnConsoleEvent;
    {
        SignalPipe pipe({SIGINT});
        EXPECT_FALSE(OnConsoleEvent(CTRL_BREAK_EVENT));
        EXPECT_FALSE(OnConsoleEvent(CTRL_CLOSE_EVENT)) << "SIGTERM is not caught: no waiting";
    }
    EXPECT_FALSE(OnConsoleEvent(CTRL_C_EVENT)) << "no pipe";
}

}  // namespace
