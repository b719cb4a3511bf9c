#include "chart/ValueStorage.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace chart {

namespace {

// Blocks from this size on get a mapping of their own.
constexpr size_t kMapFrom = 64 * 1024;

size_t ReserveFor(size_t bytes) {
    size_t reserve = kMapFrom;
    while (reserve < bytes)
        reserve *= 2;
    return reserve;
}

}  // namespace

void TGrowableBlock::Resize(size_t bytes) {
    const bool mapped = mapping_.Reserved() != 0;
    if (!mapped && bytes < kMapFrom) {
        void* grown = std::realloc(data_, bytes);
        if (!grown && bytes) throw std::bad_alloc();
        data_ = grown;
    } else if (!mapped) {
        // Moving from the heap into a mapping: copy once, reserving room to grow.
        mapping_.Ensure(bytes, ReserveFor(bytes), 0);
        if (data_) std::memcpy(mapping_.Data(), data_, bytes_);
        std::free(data_);
        data_ = mapping_.Data();
    } else {
        // Within the reserve nothing moves; past it the pages move (copied at most once).
        mapping_.Ensure(bytes, ReserveFor(bytes), bytes_);
        data_ = mapping_.Data();
    }
    bytes_ = bytes;
}

void TGrowableBlock::Release() {
    if (mapping_.Reserved())
        mapping_.Release();
    else
        std::free(data_);
    data_ = nullptr;
    bytes_ = 0;
}

}  // namespace chart
