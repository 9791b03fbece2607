#pragma once
// Tasks of the outside services driven on a virtual clock: run one to its end and take its result
// or the failure it ended with.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/task_fixture.hpp"

namespace lv::test {

class ServiceTaskTest : public TaskFixture {
 protected:
  // The task's result; its exception rethrows here.
  template <class T>
  T Await(engine::Task<T> task) {
    EXPECT_TRUE(RunUntilCompleted(task)) << "the task did not complete";
    return task.GetResult();
  }

  // The failure of type E the task ended with; a test failure when it succeeded or failed
  // otherwise.
  template <class E, class T>
  std::optional<E> FailureOf(engine::Task<T> task) {
    if (!RunUntilCompleted(task)) {
      ADD_FAILURE() << "the task did not complete";
      return std::nullopt;
    }
    try {
      task.GetResult();
    } catch (const E& e) {
      return e;
    } catch (const std::exception& e) {
      ADD_FAILURE() << "unexpected failure: " << e.what();
      return std::nullopt;
    }
    ADD_FAILURE() << "the task succeeded";
    return std::nullopt;
  }
};

}  // namespace lv::test
