// The ring that carries tags from a real-time thread to a thread of ordinary scheduling.
#include "platform/midi/meldering.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace platform::midi;

TEST(MeldeRing, KeepsOrderAndDropsWhatDoesNotFit)
{
    MeldeRing<int> ring(4);
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(ring.legen(i), i <= 4) << i;
    EXPECT_EQ(ring.verworfen(), 2u);
    int w = 0;
    for (int i = 1; i <= 4; ++i) {
        ASSERT_TRUE(ring.nehmen(w));
        EXPECT_EQ(w, i);
    }
    EXPECT_FALSE(ring.nehmen(w));
    EXPECT_TRUE(ring.leer());
    // Room again after reading, across the wrap of the indices.
    EXPECT_TRUE(ring.legen(7));
    ASSERT_TRUE(ring.nehmen(w));
    EXPECT_EQ(w, 7);
}

TEST(Melder, PassesEveryRecordOnInOrderOnItsOwnThread)
{
    constexpr int n = 20000;
    std::vector<int> erhalten;
    std::atomic<int> anzahl{0};
    std::atomic<bool> fremderThread{true};
    std::thread::id schreiber;
    {
        Melder<int> melder(64, [&](const int& w) {
            erhalten.push_back(w);
            if (std::this_thread::get_id() == schreiber)
                fremderThread = false;
            anzahl.fetch_add(1, std::memory_order_release);
        });
        std::thread t([&] {
            schreiber = std::this_thread::get_id();
            for (int i = 0; i < n; ++i) {
                // A full ring is waited out here; a real-time writer would drop instead.
                while (!melder.melden(i))
                    std::this_thread::yield();
            }
        });
        t.join();
        while (anzahl.load(std::memory_order_acquire) < n)
            std::this_thread::yield();
    }
    ASSERT_EQ(int(erhalten.size()), n);
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(erhalten[std::size_t(i)], i);
    EXPECT_TRUE(fremderThread);
}
