#pragma once
// LoadAction: keeps at most one current run of an asynchronous load. Starting a new run cancels the
// previous one and releases what it registered, so a reused avatar slot never shows the picture of an
// earlier request.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/tasks.hpp"

namespace Lumaville {

class LoadAction {
 public:
  // The load step: receives the load action (to register what must be released) and the token of
  // its run.
  using AsyncAction = std::function<lv::engine::Task<void>(LoadAction&, lv::engine::CancellationToken)>;
  using OnCancel = std::function<void(LoadAction&)>;

  LoadAction();
  explicit LoadAction(OnCancel onCancel);
  // The load step holds a reference to its load action, so a load action stays where it is.
  LoadAction(const LoadAction&) = delete;
  LoadAction& operator=(const LoadAction&) = delete;
  // Nothing is cancelled or released here: the owner calls Dispose first, as with any disposable.
  ~LoadAction();

  // Cancel() (on every call, also the first), then a new run: action(*this, token of a new source) is
  // called at once and awaited. When it completes without failure the run ends and the load action
  // is idle again, unless a later run has taken its place meanwhile. Its failure or cancellation ends
  // the returned task the same way and leaves the current run as it is.
  lv::engine::Task<void> StartNew(AsyncAction action);

  // In this order: onCancel(*this) if given; the current run's token is cancelled and the run is
  // forgotten (its end is not awaited); every registered disposable is disposed, in registration
  // order, and the list is emptied. A disposable that throws is logged and the rest are still
  // disposed. One registered while the disposables are being disposed waits for the next Cancel().
  void Cancel();
  // The same as Cancel(). A disposed load action can be started again.
  void Dispose();

  // Registers something to release at the next Cancel(): an object with Dispose() (held by value),
  // a pointer-like handle to one (p->Dispose()), or a callable taking nothing.
  template <class D>
    requires(requires(D& d) { d.Dispose(); } || requires(D& d) { d->Dispose(); } || std::invocable<D&>)
  void AppendDisposeSubject(D disposable) {
    disposeSubject_.push_back(std::make_unique<Subject<D>>(std::move(disposable)));
  }

  // True while a run is current (started and neither ended without failure nor cancelled).
  bool HasCurrentRun() const { return run_->source.has_value(); }
  // Disposables registered since the last Cancel().
  std::size_t DisposeSubjectCount() const { return disposeSubject_.size(); }

 private:
  struct SubjectBase {
    virtual ~SubjectBase() = default;
    virtual void Dispose() = 0;
  };
  template <class D>
  struct Subject final : SubjectBase {
    explicit Subject(D d) : value(std::move(d)) {}
    void Dispose() override {
      if constexpr (requires(D& d) { d.Dispose(); }) {
        value.Dispose();
      } else if constexpr (requires(D& d) { d->Dispose(); }) {
        if (value) value->Dispose();
      } else {
        value();
      }
    }
    D value;
  };
  // The current run, shared with the StartNew task so that its end never touches a load action that
  // is gone.
  struct Run {
    std::optional<lv::engine::CancellationTokenSource> source;
    std::uint64_t id = 0;
  };
  static lv::engine::Task<void> RunLoad(std::shared_ptr<Run> run, std::uint64_t id, lv::engine::Task<void> step);

  OnCancel onCancel_;
  std::shared_ptr<Run> run_;
  std::vector<std::unique_ptr<SubjectBase>> disposeSubject_;
};

}  // namespace Lumaville
