#include "core/load_action.hpp"

#include <exception>

#include "engine/debug.hpp"

namespace Lumaville {

using lv::engine::CancellationToken;
using lv::engine::CancellationTokenSource;
using lv::engine::Task;

namespace {
Task<void> Failed(std::exception_ptr error) {
  std::rethrow_exception(error);
  co_return;
}
}  // namespace

LoadAction::LoadAction() : run_(std::make_shared<Run>()) {}

LoadAction::LoadAction(OnCancel onCancel) : onCancel_(std::move(onCancel)), run_(std::make_shared<Run>()) {}

LoadAction::~LoadAction() = default;

Task<void> LoadAction::StartNew(AsyncAction action) {
  try {
    Cancel();
  } catch (...) {
    // An onCancel or a disposable that throws ends the StartNew task, never its caller.
    return Failed(std::current_exception());
  }
  run_->source.emplace();
  const std::uint64_t id = ++run_->id;
  CancellationToken token = run_->source->Token();
  Task<void> step;
  try {
    step = action(*this, token);
  } catch (...) {
    // A load step that throws before it returns a task fails the run like one whose task fails.
    step = Failed(std::current_exception());
  }
  return RunLoad(run_, id, std::move(step));
}

Task<void> LoadAction::RunLoad(std::shared_ptr<Run> run, std::uint64_t id, Task<void> step) {
  co_await std::move(step);
  // Only the run that is still current ends it; a run that a later StartNew or Cancel replaced leaves
  // the current one alone.
  if (run->id == id) run->source.reset();
}

void LoadAction::Cancel() {
  if (onCancel_) onCancel_(*this);
  if (run_->source.has_value()) {
    CancellationTokenSource source = std::move(*run_->source);
    run_->source.reset();
    source.Cancel();
  }
  std::vector<std::unique_ptr<SubjectBase>> subjects;
  subjects.swap(disposeSubject_);
  for (auto& subject : subjects) {
    try {
      subject->Dispose();
    } catch (...) {
      lv::engine::Debug::LogException(std::current_exception());
    }
  }
}

void LoadAction::Dispose() { Cancel(); }

}  // namespace Lumaville
