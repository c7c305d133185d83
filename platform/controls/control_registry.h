// The objects behind control windows of one class, found by window handle. A window procedure
// takes a shared reference for the length of one message, so an object stays valid while a
// notification handler it called destroys its window; the object then only learns that it is
// dead (`Remove` was called) and must touch nothing of the window any more.
#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/types.h"

namespace qv {

template <typename T>
class ControlRegistry {
  public:
    void Add(HWND window, std::shared_ptr<T> object) {
        std::lock_guard<std::mutex> lock(mutex_);
        objects_[window] = std::move(object);
    }
    // The object of a window, or null.
    std::shared_ptr<T> Find(HWND window) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = objects_.find(window);
        return it == objects_.end() ? nullptr : it->second;
    }
    std::shared_ptr<T> Remove(HWND window) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = objects_.find(window);
        if (it == objects_.end())
            return nullptr;
        auto object = std::move(it->second);
        objects_.erase(it);
        return object;
    }

  private:
    std::mutex mutex_;
    std::unordered_map<HWND, std::shared_ptr<T>> objects_;
};

}  // namespace qv
