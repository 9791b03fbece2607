#pragma once
// The failure of a completed game-server task as the expected exception type, for the client and
// realtime fixtures: any other outcome is a test failure and gives null.
#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <type_traits>

#include "engine/tasks.hpp"
#include "services/gameserver/errors.hpp"

namespace lv::test {

// The task must have completed; a failure of another type, a foreign exception or a success is
// reported as a test failure.
template <class E, class T>
std::shared_ptr<const E> CompletedFailureOf(engine::Task<T>& task) {
  static_assert(std::is_base_of_v<services::gameserver::Exception, E>);
  try {
    (void)task.GetResult();
  } catch (const services::gameserver::Exception& e) {
    auto failure = std::dynamic_pointer_cast<const E>(e.Clone());
    if (!failure) ADD_FAILURE() << "unexpected failure: " << e.FullText();
    return failure;
  } catch (const std::exception& e) {
    ADD_FAILURE() << "unexpected failure: " << e.what();
    return nullptr;
  }
  ADD_FAILURE() << "the task succeeded";
  return nullptr;
}

}  // namespace lv::test
