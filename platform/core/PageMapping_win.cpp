#include "platform/core/PageMapping.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace platform {

namespace {

// Commits in steps of at least this much, so that a block growing by a few bytes at a time
// asks the system once per step.
constexpr size_t kCommitStep = 64 * 1024;

size_t CommitFor(size_t used, size_t reserve) {
    const size_t step = (used + kCommitStep - 1) / kCommitStep * kCommitStep;
    return std::min(step, reserve);
}

}  // namespace

void PageMapping::Ensure(size_t used, size_t reserve, size_t kept) {
    if (used <= committed_) return;
    if (used <= reserved_) {
        const size_t commit = CommitFor(used, reserved_);
        if (!::VirtualAlloc(data_, commit, MEM_COMMIT, PAGE_READWRITE)) throw std::bad_alloc();
        committed_ = commit;
        return;
    }
    // A larger reserve elsewhere: the used part is copied once.
    void* map = ::VirtualAlloc(nullptr, reserve, MEM_RESERVE, PAGE_NOACCESS);
    if (!map) throw std::bad_alloc();
    const size_t commit = CommitFor(used, reserve);
    if (!::VirtualAlloc(map, commit, MEM_COMMIT, PAGE_READWRITE)) {
        ::VirtualFree(map, 0, MEM_RELEASE);
        throw std::bad_alloc();
    }
    if (data_) {
        std::memcpy(map, data_, std::min(kept, committed_));
        ::VirtualFree(data_, 0, MEM_RELEASE);
    }
    data_ = map;
    reserved_ = reserve;
    committed_ = commit;
}

void PageMapping::Release() {
    if (data_) ::VirtualFree(data_, 0, MEM_RELEASE);
    data_ = nullptr;
    reserved_ = 0;
    committed_ = 0;
}

}  // namespace platform
