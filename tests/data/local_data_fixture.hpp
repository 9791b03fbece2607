#pragma once
// A frame loop for the master-data containers' own tests, with local data files served from
// memory: a test puts the text of a key ("Data/PlayerLoadedStatData") or leaves it missing.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/json/json.hpp"
#include "data/data_resource.hpp"
#include "data/text_asset_loader.hpp"
#include "memory_text_assets.hpp"
#include "engine/tasks.hpp"
#include "support/task_fixture.hpp"

namespace Lumaville::test {

class LocalDataFixture : public lv::test::TaskFixture {
 protected:
  LocalDataFixture() : assets_(std::make_shared<MemoryTextAssets>()) { TextAssets::SetLoader(assets_); }
  ~LocalDataFixture() override { TextAssets::ResetForTests(); }

  // Runs a task of the container to its end and gives its result (rethrowing its error).
  template <class T>
  T Run(lv::engine::Task<T> task) {
    EXPECT_TRUE(RunUntilCompleted(task));
    return task.GetResult();
  }

  // Reads a storage value's text as the record a container's receiver takes.
  template <class T>
  static T Parse(std::string_view text) {
    return lv::json::Parse<T>(text);
  }

  std::shared_ptr<MemoryTextAssets> assets_;
};

}  // namespace Lumaville::test
