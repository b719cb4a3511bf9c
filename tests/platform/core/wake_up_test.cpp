// The wake-up of a thread: wakes from other threads arrive in the making thread's event
// loop, those sent before it runs come as one, and none is lost.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <atomic>
#include <thread>

#include "platform/core/WakeUp.h"

namespace {

TEST(WakeUp, WakesFromOtherThreadsArriveInTheMakingThread) {
    platform::WakeUp wake;
    std::atomic<Qt::HANDLE> wokenOn{nullptr};
    QObject::connect(&wake, &platform::WakeUp::woken,
                     [&] { wokenOn = QThread::currentThreadId(); });
    QSignalSpy spy(&wake, &platform::WakeUp::woken);
    std::thread sender([&] { EXPECT_TRUE(wake.Wake()); });
    sender.join();
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(wokenOn.load(), QThread::currentThreadId());
}

TEST(WakeUp, WakesBeforeTheLoopRunsComeAsOne) {
    platform::WakeUp wake;
    QSignalSpy spy(&wake, &platform::WakeUp::woken);
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(wake.Wake());
    ASSERT_TRUE(spy.wait(5000));
    QTest::qWait(100);
    EXPECT_EQ(spy.count(), 1);
    // A wake after the delivery is a new one.
    ASSERT_TRUE(wake.Wake());
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(spy.count(), 2);
}

TEST(WakeUp, EveryWakeAfterADeliveryBringsAnother) {
    // Round after round, a wake from another thread while the last delivery is just over:
    // none is swallowed by the one before.
    platform::WakeUp wake;
    QSignalSpy spy(&wake, &platform::WakeUp::woken);
    for (int round = 1; round <= 100; ++round) {
        std::thread sender([&] { wake.Wake(); });
        sender.join();
        ASSERT_TRUE(QTest::qWaitFor([&] { return spy.count() >= round; }, 5000))
            << "round " << round << " was not delivered";
    }
    QTest::qWait(50);
    EXPECT_EQ(spy.count(), 100);
}

}  // namespace
