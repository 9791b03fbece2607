// An answer's wait for its commit, handed from the thread whose transaction ended to the one
// that writes the commit (grouped_commits.hpp).
#include "services/gameserver/grouped_commits.hpp"

#include <exception>
#include <string>
#include <utility>

#include "engine/debug.hpp"

namespace lv::services::gameserver {

namespace {
thread_local AnswerLater* tAnswerLater = nullptr;
}  // namespace

// Instances on one thread form a stack through outer_, so they must be destroyed in reverse order
// on the thread that made them.
AnswerLater::AnswerLater() : outer_(tAnswerLater) { tAnswerLater = this; }
AnswerLater::~AnswerLater() { tAnswerLater = outer_; }
AnswerLater* AnswerLater::OnThisThread() { return tAnswerLater; }

void AnswerLater::Pending::WhenSettled(std::function<void(const std::shared_ptr<Pending>&)> then) {
  {
    std::lock_guard lock(mutex_);
    if (!settled_) {
      then_ = std::move(then);
      return;
    }
  }
  // Runs after the lock is released, so the callback may use this object again without deadlocking
  // on mutex_.
  then(shared_from_this());
}

void AnswerLater::Pending::Settle(std::optional<std::string> refusal) {
  std::function<void(const std::shared_ptr<Pending>&)> then;
  {
    std::lock_guard lock(mutex_);
    // The first settlement wins; later ones change neither the refusal nor run the callback again.
    if (settled_) return;
    settled_ = true;
    refusal_ = std::move(refusal);
    then = std::move(then_);
    then_ = nullptr;
  }
  if (then) then(shared_from_this());
}

// A refusal drops the kept deliveries unmade and returns what instead makes of it, if set.
// Otherwise the deliveries are made in order and nullopt is returned, meaning nothing replaces the
// answer.
std::optional<std::string> AnswerLater::Pending::Finish() {
  std::optional<std::string> refusal;
  {
    std::lock_guard lock(mutex_);
    refusal = refusal_;
  }
  if (refusal) {
    kept.clear();
    if (instead) return instead(*refusal);
    return std::nullopt;
  }
  DeliverEach(kept);
  kept.clear();
  return std::nullopt;
}

void DeliverEach(const std::vector<std::function<void()>>& deliveries) {
  for (const auto& deliver : deliveries) {
    // Catching inside the loop lets the remaining deliveries go out after one fails.
    try {
      deliver();
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string("A held delivery could not be made: ") + e.what());
    }
  }
}

}  // namespace lv::services::gameserver
