#pragma once
// Callback<Args...>: a copyable callback with identity equality, so that a list can remove "the same
// callback" it was given earlier. Copies share one target and compare equal; two callbacks bound to
// the same free function, or to the same object and member function, compare equal as well.
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Lumaville {

template <class... Args>
class Callback {
 public:
  // An empty callback: invoking it does nothing; it equals every other empty callback.
  Callback() = default;
  Callback(std::nullptr_t) {}  // NOLINT: implicit by design, like assigning null to a delegate

  // Wraps any callable. A function pointer keeps its identity (two callbacks of one function are
  // equal); any other callable gets a new identity that only its copies share. A null function
  // pointer gives an empty callback.
  template <class F>
    requires(!std::same_as<std::remove_cvref_t<F>, Callback> &&
             !std::same_as<std::remove_cvref_t<F>, std::nullptr_t> &&
             std::invocable<std::decay_t<F>&, Args...>)
  Callback(F&& f) {  // NOLINT: implicit by design, lambdas convert like delegates
    using Fn = std::decay_t<F>;
    if constexpr (std::is_pointer_v<Fn> && std::is_function_v<std::remove_pointer_t<Fn>>) {
      if (f != nullptr) target_ = std::make_shared<FreeTarget<Fn>>(f);
    } else {
      target_ = std::make_shared<FunctionTarget<Fn>>(std::forward<F>(f));
    }
  }

  // A callback that calls object->method(args...). Callbacks bound to the same object and the same
  // member function compare equal, however often they are made. A null object gives an empty
  // callback. The object must outlive every call.
  template <class C, class M>
    requires std::is_member_function_pointer_v<M> && std::invocable<M, C*, Args...>
  static Callback Bind(C* object, M method) {
    Callback cb;
    if (object != nullptr && method != nullptr) cb.target_ = std::make_shared<MemberTarget<C, M>>(object, method);
    return cb;
  }

  // Calls the target, if any. The target is kept alive for the whole call, so a callback may
  // reassign or clear the very field it was called through.
  void Invoke(Args... args) const {
    if (auto target = target_) target->Call(std::forward<Args>(args)...);
  }
  void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

  explicit operator bool() const { return target_ != nullptr; }

  friend bool operator==(const Callback& a, const Callback& b) {
    if (a.target_ == b.target_) return true;
    if (!a.target_ || !b.target_) return false;
    return a.target_->SameAs(*b.target_);
  }
  friend bool operator==(const Callback& a, std::nullptr_t) { return !a.target_; }

 private:
  struct Target {
    virtual ~Target() = default;
    virtual void Call(Args... args) = 0;
    // Identity beyond the shared object: only targets that name a function (free or member) have it.
    virtual bool SameAs(const Target& other) const { return this == &other; }
  };

  template <class Fn>
  struct FunctionTarget final : Target {
    template <class G>
    explicit FunctionTarget(G&& g) : fn(std::forward<G>(g)) {}
    void Call(Args... args) override { std::invoke(fn, std::forward<Args>(args)...); }
    Fn fn;
  };

  template <class Fn>
  struct FreeTarget final : Target {
    explicit FreeTarget(Fn f) : fn(f) {}
    void Call(Args... args) override { fn(std::forward<Args>(args)...); }
    bool SameAs(const Target& other) const override {
      auto* o = dynamic_cast<const FreeTarget*>(&other);
      return o != nullptr && o->fn == fn;
    }
    Fn fn;
  };

  template <class C, class M>
  struct MemberTarget final : Target {
    MemberTarget(C* o, M m) : object(o), method(m) {}
    void Call(Args... args) override { std::invoke(method, object, std::forward<Args>(args)...); }
    bool SameAs(const Target& other) const override {
      auto* o = dynamic_cast<const MemberTarget*>(&other);
      return o != nullptr && o->object == object && o->method == method;
    }
    C* object;
    M method;
  };

  std::shared_ptr<Target> target_;
};

}  // namespace Lumaville
