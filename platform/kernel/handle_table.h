// A table of objects of one kind, addressed by handles that carry the slot index, a generation
// count and the kind. A handle whose slot was freed or reused, or of another kind, resolves to
// nothing, so a stale or forged handle is refused and never dereferenced.
//
// Objects are held by shared pointers: a call that resolved a handle keeps its object alive
// even when another thread closes the handle meanwhile. All operations are thread-safe.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace qv {

enum class HandleKind : uint32_t {
    File = 1,
    Mapping,
    Find,
    Thread,
    Menu,
    Window,
    GdiObject,
    DeviceContext,
    Accelerator,
    Resource,
    Icon,
    RemoteWindow,  // a window of another process, found by FindWindowW
    Count
};

// Layout of a handle value: bits 0-1 are always zero (bit 0 is free for callers that flag a
// handle), bits 2-23 hold the slot index + 1, bits 24-39 the generation, bits 40-47 the kind.
inline uintptr_t EncodeHandle(HandleKind kind, uint32_t index, uint32_t generation) {
    return (static_cast<uintptr_t>(kind) << 40) |
           (static_cast<uintptr_t>(generation & 0xFFFF) << 24) |
           (static_cast<uintptr_t>(index + 1) << 2);
}

// The kind named by a handle value, for callers that accept several kinds.
inline HandleKind KindOfHandle(uintptr_t value) {
    return static_cast<HandleKind>((value >> 40) & 0xFF);
}

template <typename T>
class HandleTable {
  public:
    explicit HandleTable(HandleKind kind) : kind_(kind) {}

    // Stores the object and returns its handle value, or 0 when the table is full.
    uintptr_t Add(std::shared_ptr<T> object) {
        std::lock_guard<std::mutex> lock(mutex_);
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            if (slots_.size() >= kMaxSlots)
                return 0;
            index = static_cast<uint32_t>(slots_.size());
            slots_.push_back(Slot{});
        }
        Slot& slot = slots_[index];
        slot.object = std::move(object);
        return EncodeHandle(kind_, index, slot.generation);
    }

    // The object a handle names, or null.
    std::shared_ptr<T> Get(uintptr_t value) const {
        std::lock_guard<std::mutex> lock(mutex_);
        const Slot* slot = Find(value);
        return slot ? slot->object : nullptr;
    }

    // Removes the object and returns it (null when the handle names nothing).
    std::shared_ptr<T> Remove(uintptr_t value) {
        std::lock_guard<std::mutex> lock(mutex_);
        Slot* slot = const_cast<Slot*>(Find(value));
        if (!slot)
            return nullptr;
        std::shared_ptr<T> object = std::move(slot->object);
        slot->object.reset();
        slot->generation = (slot->generation + 1) & 0xFFFF;
        free_.push_back(static_cast<uint32_t>(slot - slots_.data()));
        return object;
    }

    // Calls fn(handleValue, object) for every live object, under the table's lock.
    template <typename Fn>
    void ForEach(Fn fn) const {
        std::lock_guard<std::mutex> lock(mutex_);
        for (size_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i].object)
                fn(EncodeHandle(kind_, static_cast<uint32_t>(i), slots_[i].generation),
                   slots_[i].object);
        }
    }

  private:
    static constexpr size_t kMaxSlots = (1u << 22) - 2;

    struct Slot {
        uint32_t generation = 1;
        std::shared_ptr<T> object;
    };

    const Slot* Find(uintptr_t value) const {
        if ((value & 3) != 0 || KindOfHandle(value) != kind_)
            return nullptr;
        if ((value >> 48) != 0)
            return nullptr;
        uint32_t indexPlusOne = static_cast<uint32_t>((value >> 2) & 0x3FFFFF);
        uint32_t generation = static_cast<uint32_t>((value >> 24) & 0xFFFF);
        if (indexPlusOne == 0 || indexPlusOne > slots_.size())
            return nullptr;
        const Slot& slot = slots_[indexPlusOne - 1];
        if (!slot.object || slot.generation != generation)
            return nullptr;
        return &slot;
    }

    HandleKind kind_;
    mutable std::mutex mutex_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

}  // namespace qv
