#include "platform/core/PageMapping.h"

#include <sys/mman.h>

#include <new>

namespace platform {

void PageMapping::Ensure(size_t used, size_t reserve, size_t kept) {
    if (used <= reserved_) return;  // the reserve is mapped whole; pages come on first touch
    if (!data_) {
        void* map = ::mmap(nullptr, reserve, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (map == MAP_FAILED) throw std::bad_alloc();
        data_ = map;
    } else {
        // The kernel moves the pages, all of them kept; nothing is copied.
        (void)kept;
        void* map = ::mremap(data_, reserved_, reserve, MREMAP_MAYMOVE);
        if (map == MAP_FAILED) throw std::bad_alloc();
        data_ = map;
    }
    reserved_ = reserve;
    committed_ = reserve;
}

void PageMapping::Release() {
    if (data_) ::munmap(data_, reserved_);
    data_ = nullptr;
    reserved_ = 0;
    committed_ = 0;
}

}  // namespace platform
