// Memory straight from the system's pages for a block that grows: address space reserved
// ahead of what the block uses, backed by memory only where it is used, so that growing the
// block within its reserve copies nothing and costs nothing for the pages not yet touched.
// Linux maps the reserve without backing (MAP_NORESERVE) and moves a block that outgrows it
// page table by page table (mremap), copying nothing; Windows reserves the address space,
// commits it as the block grows, and copies the used part once into a larger reserve.
#pragma once

#include <cstddef>

namespace platform {

class PageMapping {
public:
    PageMapping() = default;
    ~PageMapping() { Release(); }
    PageMapping(const PageMapping&) = delete;
    PageMapping& operator=(const PageMapping&) = delete;

    void* Data() const { return data_; }
    // The address space reserved, 0 while nothing is mapped.
    size_t Reserved() const { return reserved_; }

    // Makes the first `used` bytes usable, within a reserve of `reserve` bytes when the one
    // held is smaller than `used` (`reserve` >= `used`). What the first `kept` bytes held is
    // kept, wherever the block moves; Data() may change. New pages read as zero. Throws
    // std::bad_alloc when the system has no room; the mapping is then as it was.
    void Ensure(size_t used, size_t reserve, size_t kept);
    // Gives the pages back; Reserved() is 0 afterwards.
    void Release();

private:
    void* data_ = nullptr;
    size_t reserved_ = 0;
    size_t committed_ = 0;  // bytes backed at the start of the reserve (Windows)
};

}  // namespace platform
