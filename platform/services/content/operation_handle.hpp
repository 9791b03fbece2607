#pragma once
// Handles of the content service's operations. Every call that starts an operation returns a new
// handle; copies of a handle share it. An operation lives while unreleased handles refer to it:
// Release (through any copy) gives up that handle once, and the operation's resources (a loaded
// asset, its bundles, an instance) go when its last handle is released. A released handle reads
// invalid; releasing it again is ignored with a warning.
//
// Operations complete on the main thread in the frame loop (or at once in WaitForCompletion);
// WhenDone() and ToTask() are the awaitable forms.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "base/event.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "services/content/assets.hpp"
#include "services/content/content_types.hpp"

namespace lv::services::content {

namespace detail {

class SystemCore;
struct HandleRecord;

// The state of one operation (main thread, except the download counters).
class OperationBase {
 public:
  explicit OperationBase(std::string debugName) : debugName_(std::move(debugName)) {}
  virtual ~OperationBase() = default;
  OperationBase(const OperationBase&) = delete;
  OperationBase& operator=(const OperationBase&) = delete;

  bool IsDone() const { return done_; }
  AsyncOperationStatus Status() const { return status_; }
  const std::exception_ptr& Error() const { return error_; }
  std::string ErrorText() const;
  const std::string& DebugName() const { return debugName_; }
  virtual float PercentComplete() const { return done_ ? 1.0f : 0.0f; }
  virtual DownloadStatus GetDownloadStatus() const;
  // Runs the operation to its end now, blocking on a transfer in flight. Operations that finish
  // only with the frame loop (scenes) log an error and return unfinished.
  virtual void WaitForCompletion() = 0;

  // Called once when the operation is done (at once when it is done already).
  void OnDone(std::function<void()> continuation);
  Event<const DownloadStatus&> progressChanged;

  int refCount = 0;

 protected:
  friend class SystemCore;
  // Advances the operation on the main thread; the system calls it while the operation waits.
  virtual void Step() {}
  // The last unreleased handle was released (resources go now, or when the operation ends).
  virtual void OnLastRelease() {}
  // The system is going away: no more steps.
  virtual void Detach() {}

  void Succeed();
  void Fail(std::exception_ptr error);
  void RunContinuations();

  std::string debugName_;
  bool done_ = false;
  AsyncOperationStatus status_ = AsyncOperationStatus::None;
  std::exception_ptr error_;
  std::vector<std::function<void()>> continuations_;
  std::vector<std::weak_ptr<HandleRecord>> records_;
};

template <class R>
class OperationResult : public OperationBase {
 public:
  using OperationBase::OperationBase;
  R result{};
};

struct HandleRecord {
  std::shared_ptr<OperationBase> op;
  std::weak_ptr<SystemCore> owner;
  bool released = false;
};

void ReleaseRecord(const std::shared_ptr<HandleRecord>& record);
lv::engine::Task<void> AwaitDone(std::shared_ptr<HandleRecord> record);

}  // namespace detail

class ContentSystem;

// The part of every handle that does not depend on its result.
class OperationHandle {
 public:
  OperationHandle() = default;

  // False for a default handle, after Release, and once the content system is gone.
  bool IsValid() const;
  bool IsDone() const { return op() != nullptr && op()->IsDone(); }
  AsyncOperationStatus Status() const { return op() ? op()->Status() : AsyncOperationStatus::None; }
  bool Succeeded() const { return Status() == AsyncOperationStatus::Succeeded; }
  float PercentComplete() const { return op() ? op()->PercentComplete() : 0.0f; }
  DownloadStatus GetDownloadStatus() const { return op() ? op()->GetDownloadStatus() : DownloadStatus{}; }
  // The failure, null unless Failed.
  std::exception_ptr OperationException() const { return op() ? op()->Error() : nullptr; }
  // The failure's full text, with its inner failure; "" unless Failed.
  std::string ErrorText() const { return op() ? op()->ErrorText() : std::string(); }
  std::string DebugName() const { return op() ? op()->DebugName() : std::string(); }

  // Completes when the operation is done, whatever its outcome (at once when it is, or when the
  // handle is invalid). Never throws.
  lv::engine::Task<void> WhenDone() const { return detail::AwaitDone(record_); }
  // Raised on the main thread, at most once a frame, while the operation's downloads advance.
  lv::Connection OnProgress(std::function<void(const DownloadStatus&)> handler) const;
  // Called once when the operation is done (at once when it is).
  void OnCompleted(std::function<void()> handler) const;

  void Release() const { detail::ReleaseRecord(record_); }

  // Two handles are equal when they are copies of one handle.
  bool operator==(const OperationHandle& other) const { return record_ == other.record_; }

 protected:
  explicit OperationHandle(std::shared_ptr<detail::HandleRecord> record) : record_(std::move(record)) {}
  detail::OperationBase* op() const { return record_ ? record_->op.get() : nullptr; }
  friend class ContentSystem;
  friend class detail::SystemCore;

  std::shared_ptr<detail::HandleRecord> record_;
};

namespace detail {
template <class R>
lv::engine::Task<R> AwaitResult(std::shared_ptr<HandleRecord> record) {
  co_await AwaitDone(record);
  if (!record || !record->op) throw std::logic_error("await of an empty content handle");
  if (record->op->Status() == AsyncOperationStatus::Failed) std::rethrow_exception(record->op->Error());
  R result = static_cast<OperationResult<R>*>(record->op.get())->result;
  co_return result;
}
}  // namespace detail

// A handle whose operation gives a value of type R.
template <class R>
class AsyncOperationHandle : public OperationHandle {
 public:
  AsyncOperationHandle() = default;

  // The value when the operation succeeded, else R's default.
  R Result() const {
    if (!Succeeded()) return R{};
    return static_cast<detail::OperationResult<R>*>(op())->result;
  }
  R WaitForCompletion() const {
    if (op() != nullptr && !op()->IsDone()) op()->WaitForCompletion();
    return Result();
  }
  // The value; the operation's failure is thrown at the await.
  lv::engine::Task<R> ToTask() const { return detail::AwaitResult<R>(record_); }

 private:
  friend class ContentSystem;
  friend class detail::SystemCore;
  explicit AsyncOperationHandle(std::shared_ptr<detail::HandleRecord> record) : OperationHandle(std::move(record)) {}
};

namespace detail {
using AssetResult = std::shared_ptr<const Asset>;
using AssetListResult = std::vector<std::shared_ptr<const Asset>>;
}  // namespace detail

// The handle of one asset load; T is Asset or one of its kinds.
template <class T>
class AssetHandle : public OperationHandle {
 public:
  AssetHandle() = default;
  // Another view of the same handle, for another kind in the asset hierarchy.
  template <class U>
  explicit AssetHandle(const AssetHandle<U>& other) : OperationHandle(other.record_) {}

  std::shared_ptr<const T> Result() const {
    if (!Succeeded()) return nullptr;
    return std::dynamic_pointer_cast<const T>(static_cast<detail::OperationResult<detail::AssetResult>*>(op())->result);
  }
  std::shared_ptr<const T> WaitForCompletion() const {
    if (op() != nullptr && !op()->IsDone()) op()->WaitForCompletion();
    return Result();
  }
  // The asset; the load's failure is thrown at the await.
  lv::engine::Task<std::shared_ptr<const T>> ToTask() const { return AwaitAsset(record_); }

 private:
  template <class U>
  friend class AssetHandle;
  friend class ContentSystem;
  friend class detail::SystemCore;
  explicit AssetHandle(std::shared_ptr<detail::HandleRecord> record) : OperationHandle(std::move(record)) {}
  static lv::engine::Task<std::shared_ptr<const T>> AwaitAsset(std::shared_ptr<detail::HandleRecord> record) {
    detail::AssetResult asset = co_await detail::AwaitResult<detail::AssetResult>(record);
    std::shared_ptr<const T> typed = std::dynamic_pointer_cast<const T>(asset);
    co_return typed;
  }
};

// The handle of one load of the assets of several keys.
template <class T>
class AssetListHandle : public OperationHandle {
 public:
  AssetListHandle() = default;
  // The assets loaded so far, in location order (all of them once it succeeded).
  std::vector<std::shared_ptr<const T>> Result() const {
    std::vector<std::shared_ptr<const T>> out;
    if (op() == nullptr) return out;
    for (const auto& a : static_cast<detail::OperationResult<detail::AssetListResult>*>(op())->result) {
      if (auto t = std::dynamic_pointer_cast<const T>(a)) out.push_back(std::move(t));
    }
    return out;
  }
  std::vector<std::shared_ptr<const T>> WaitForCompletion() const {
    if (op() != nullptr && !op()->IsDone()) op()->WaitForCompletion();
    return Result();
  }

 private:
  friend class ContentSystem;
  friend class detail::SystemCore;
  explicit AssetListHandle(std::shared_ptr<detail::HandleRecord> record) : OperationHandle(std::move(record)) {}
};

// What a scene load gives: the loaded scene (null when the load failed).
struct SceneInstance {
  lv::engine::Scene* scene = nullptr;
  // True while the scene is loaded.
  bool IsValid() const;
  std::string name() const;
  bool operator==(const SceneInstance&) const = default;
};

}  // namespace lv::services::content
