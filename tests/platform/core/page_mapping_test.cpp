// The growing block's pages: contents kept as it grows within its reserve and past it, new
// pages zero, a reserve the system cannot give refused without harm.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

#include "platform/core/PageMapping.h"

namespace {

using platform::PageMapping;

unsigned char* Bytes(const PageMapping& m) {
    return static_cast<unsigned char*>(m.Data());
}

// Writes a pattern into [from, to) that tells every position apart.
void Fill(const PageMapping& m, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
        Bytes(m)[i] = static_cast<unsigned char>(i * 7 + 3);
}

// The first position in [from, to) where the pattern is not, or `to`.
size_t FirstWrong(const PageMapping& m, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
        if (Bytes(m)[i] != static_cast<unsigned char>(i * 7 + 3)) return i;
    return to;
}

TEST(PageMapping, GrowsWithinAndPastItsReserveKeepingWhatItHolds) {
    constexpr size_t kReserve = 1 << 20;
    PageMapping m;
    EXPECT_EQ(m.Reserved(), 0u);
    m.Ensure(100, kReserve, 0);
    ASSERT_NE(m.Data(), nullptr);
    EXPECT_EQ(m.Reserved(), kReserve);
    for (size_t i = 0; i < 100; ++i)
        ASSERT_EQ(Bytes(m)[i], 0) << "a new page at " << i;
    Fill(m, 0, 100);

    // Within the reserve, in uneven steps up to its last byte: the block stays where it is.
    void* const start = m.Data();
    size_t used = 100;
    for (const size_t next : {size_t{4096}, size_t{65537}, size_t{300000}, kReserve}) {
        m.Ensure(next, kReserve, used);
        EXPECT_EQ(m.Data(), start);
        EXPECT_EQ(Bytes(m)[next - 1], 0) << "the new end at " << next;
        Fill(m, used, next);
        used = next;
    }
    EXPECT_EQ(FirstWrong(m, 0, used), used);

    // Past the reserve: a larger one, everything kept, the new part zero.
    m.Ensure(3 * kReserve, 4 * kReserve, used);
    EXPECT_EQ(m.Reserved(), 4 * kReserve);
    EXPECT_EQ(FirstWrong(m, 0, used), used);
    EXPECT_EQ(Bytes(m)[used], 0);
    EXPECT_EQ(Bytes(m)[3 * kReserve - 1], 0);
    Fill(m, used, 3 * kReserve);
    EXPECT_EQ(FirstWrong(m, 0, 3 * kReserve), 3 * kReserve);

    m.Release();
    EXPECT_EQ(m.Reserved(), 0u);
    EXPECT_EQ(m.Data(), nullptr);
    m.Release();  // twice is harmless
}

TEST(PageMapping, AReserveTheSystemCannotGiveIsRefusedAndTheBlockStaysAsItWas) {
    constexpr size_t kHuge = std::numeric_limits<size_t>::max() / 4;  // beyond any address space
    PageMapping fresh;
    EXPECT_THROW(fresh.Ensure(kHuge, kHuge, 0), std::bad_alloc);
    EXPECT_EQ(fresh.Reserved(), 0u);
    EXPECT_EQ(fresh.Data(), nullptr);

    PageMapping m;
    m.Ensure(70000, 1 << 17, 0);
    Fill(m, 0, 70000);
    void* const before = m.Data();
    EXPECT_THROW(m.Ensure(kHuge, kHuge, 70000), std::bad_alloc);
    EXPECT_EQ(m.Data(), before);
    EXPECT_EQ(m.Reserved(), size_t{1} << 17);
    EXPECT_EQ(FirstWrong(m, 0, 70000), 70000u);
    // Still usable up to its reserve.
    m.Ensure(1 << 17, 1 << 17, 70000);
    Fill(m, 70000, 1 << 17);
    EXPECT_EQ(FirstWrong(m, 0, 1 << 17), size_t{1} << 17);
}

}  // namespace
