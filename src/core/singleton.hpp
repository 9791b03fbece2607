#pragma once
// Singleton<T>: a plain object singleton (a service without a scene presence). The instance is
// made with T's public parameterless constructor on the first read of Instance(), exactly once:
// the holder is a function-local static, so a thread that reads Instance() while another is
// constructing it waits for the construction to finish. It lives for the whole run.
//
// Tests reset every plain singleton through one hook, SingletonRegistry::ResetAllForTests() (or
// one type through Singleton<T>::ResetForTests()): the instance is destroyed and a fresh one is
// constructed in the same storage, so a reference to it handed out before a reset (a feature's,
// given at its registration) reaches the fresh instance after it. Nothing in the client calls
// these; they must not run while other threads read Instance().
#include <cstddef>
#include <new>

namespace Lumaville {

class SingletonRegistry {
 public:
  // Replaces every plain singleton made so far by a newly constructed one, in the order they
  // were first made.
  static void ResetAllForTests();

 private:
  template <class T>
  friend class Singleton;
  static void Add(void (*reset)());
};

template <class T>
class Singleton {
 public:
  static T& Instance() { return *Nested::Get().instance; }

  static void ResetForTests() {
    Nested& n = Nested::Get();
    T* old = n.instance;
    n.instance = nullptr;
    old->~T();
    n.instance = ::new (static_cast<void*>(n.storage)) T();
  }

  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

 protected:
  Singleton() = default;
  ~Singleton() = default;

 private:
  // The holder: its initialisation constructs the instance at the first read, in storage that
  // every later instance (a test's reset) reuses.
  struct Nested {
    alignas(T) std::byte storage[sizeof(T)];
    T* instance;
    Nested() : instance(::new (static_cast<void*>(storage)) T()) { SingletonRegistry::Add(&Singleton::ResetForTests); }
    ~Nested() { instance->~T(); }
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;
    static Nested& Get() {
      static Nested nested;
      return nested;
    }
  };
};

}  // namespace Lumaville
