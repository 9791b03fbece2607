/*
 * Converts sign-in outcomes to and from their setting text and hands out scripted results in the
 * order they were pushed. Once the queue is empty, the standing outcome answers for as long as
 * nothing new is pushed. The queue and the standing outcome share one mutex.
 */
#include "services/social/scripted_outcome.hpp"

#include "base/text.hpp"

namespace lv::services::social {

std::optional<ScriptedOutcome> ParseScriptedOutcome(std::string_view text) {
  std::string key;
  for (char c : ToLowerAscii(Trim(text))) {
    // "No_Credential" and "no-credential" both end up as "nocredential", which is why the
    // comparison below has no separator.
    if (c != '-' && c != '_') key += c;
  }
  if (key == "token") return ScriptedOutcome::Token;
  if (key == "cancel") return ScriptedOutcome::Cancel;
  if (key == "error") return ScriptedOutcome::Error;
  if (key == "nocredential") return ScriptedOutcome::NoCredential;
  return std::nullopt;
}

std::string_view ScriptedOutcomeName(ScriptedOutcome outcome) {
  switch (outcome) {
    case ScriptedOutcome::Token:
      return "token";
    case ScriptedOutcome::Cancel:
      return "cancel";
    case ScriptedOutcome::Error:
      return "error";
    case ScriptedOutcome::NoCredential:
      return "no-credential";
  }
  // Reached only by a value outside the enumeration, such as a cast integer.
  return "token";
}

void OutcomeScript::Push(ScriptedResult result) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(result));
}

void OutcomeScript::SetStanding(ScriptedOutcome outcome) {
  std::lock_guard lock(mutex_);
  standing_ = outcome;
}

ScriptedOutcome OutcomeScript::Standing() const {
  std::lock_guard lock(mutex_);
  return standing_;
}

ScriptedResult OutcomeScript::Next() {
  std::lock_guard lock(mutex_);
  // Test and removal happen under one lock, so two threads cannot take the same result.
  if (queue_.empty()) return ScriptedResult{standing_, std::nullopt, {}};
  ScriptedResult next = std::move(queue_.front());
  queue_.pop_front();
  return next;
}

std::size_t OutcomeScript::Pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void OutcomeScript::Clear() {
  std::lock_guard lock(mutex_);
  queue_.clear();
}

}  // namespace lv::services::social
