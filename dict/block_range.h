// A view of a run of elements in a vector that belongs to someone else, held by position.
//
// The index tree keeps the records and the nodes of one loaded index in two vectors, and each
// node views its own run of each. Held by position rather than by pointer, a view stays right
// while its vector still grows (as it does during loading); it is valid as long as the vector
// lives and holds the run. Like std::span, a view does not pass its constness on to the
// elements.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

template <typename T>
class BlockRange {
  public:
    BlockRange() = default;
    BlockRange(std::vector<T>& block, uint32_t first, uint32_t count)
        : block_(&block), first_(first), count_(count) {}

    T* begin() const { return block_ ? block_->data() + first_ : nullptr; }
    T* end() const { return begin() + count_; }
    T* data() const { return begin(); }
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

    T& operator[](size_t i) const { return begin()[i]; }
    T& at(size_t i) const {
        if (i >= count_)
            throw std::out_of_range("BlockRange::at");
        return begin()[i];
    }
    T& front() const { return begin()[0]; }
    T& back() const { return begin()[count_ - 1]; }

  private:
    std::vector<T>* block_ = nullptr;
    uint32_t first_ = 0;
    uint32_t count_ = 0;
};
