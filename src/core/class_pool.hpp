#pragma once
// ClassPool<T>: a process-wide pool of idle plain objects of one type, for reuse instead of new
// allocations. Safe from any thread: both operations hold the pool's lock for their whole duration.
// Objects are neither reset nor counted, and are handed out again first in, first out.
#include <concepts>
#include <deque>
#include <memory>
#include <mutex>

#include "engine/debug.hpp"

namespace Lumaville {

template <class T>
  requires std::default_initializable<T>
class ClassPool {
 public:
  ClassPool() = delete;

  // The object returned longest ago, or a new T when none is idle.
  static std::unique_ptr<T> GetObject() {
    Pool& pool = Instance();
    std::lock_guard lock(pool.mutex);
    if (pool._objects.empty()) return std::make_unique<T>();
    std::unique_ptr<T> obj = std::move(pool._objects.front());
    pool._objects.pop_front();
    return obj;
  }

  // Makes the object idle again. A null object is refused with a warning (it would later be handed
  // out as an object).
  static void ReturnObject(std::unique_ptr<T> obj) {
    if (!obj) {
      lv::engine::Debug::LogWarning("ClassPool: a null object was returned and is ignored");
      return;
    }
    Pool& pool = Instance();
    std::lock_guard lock(pool.mutex);
    pool._objects.push_back(std::move(obj));
  }

 private:
  struct Pool {
    std::mutex mutex;
    std::deque<std::unique_ptr<T>> _objects;
  };
  static Pool& Instance() {
    static Pool pool;
    return pool;
  }
};

}  // namespace Lumaville
