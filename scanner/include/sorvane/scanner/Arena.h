#pragma once
// A bump allocator owned by one worker thread: the walk's records live here until the scan ends, so
// they are allocated without locks and freed all at once. Objects placed here must be trivially
// destructible (nothing is ever destroyed one by one).

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace sorvane::scanner {

class Arena {
public:
    Arena() = default;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    // `bytes` of storage aligned to `alignof(std::max_align_t)`.
    [[nodiscard]] std::byte* allocate(std::size_t bytes);

    template <class T, class... Arguments> [[nodiscard]] T* make(Arguments&&... arguments) {
        static_assert(std::is_trivially_destructible_v<T>, "arena objects are never destroyed");
        return ::new (allocate(sizeof(T))) T(std::forward<Arguments>(arguments)...);
    }

    [[nodiscard]] std::size_t bytesReserved() const noexcept { return reserved_; }

    // Frees everything at once; whatever was placed here is gone.
    void release() noexcept {
        chunks_.clear();
        next_ = nullptr;
        left_ = 0;
        reserved_ = 0;
    }

private:
    static constexpr std::size_t chunkSize = std::size_t{1} << 20;

    std::vector<std::unique_ptr<std::byte[]>> chunks_;
    std::byte* next_ = nullptr;
    std::size_t left_ = 0;
    std::size_t reserved_ = 0;
};

} // namespace sorvane::scanner
