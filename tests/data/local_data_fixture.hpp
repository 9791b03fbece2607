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
#include "engine/tasks.hpp"
#include "support/task_fixture.hpp"

namespace Lumaville::test {

class LocalDataFiles final : public ITextAssetLoader {
 public:
  std::optional<std::string> LoadText(std::string_view address) override {
    std::lock_guard lock(mutex_);
    ++loads_[std::string(address)];
    auto found = texts_.find(std::string(address));
    if (found == texts_.end()) return std::nullopt;
    return found->second;
  }
  void Put(std::string_view key, std::string text) {
    std::lock_guard lock(mutex_);
    texts_[DataResource::AddressOf(key)] = std::move(text);
  }
  void Remove(std::string_view key) {
    std::lock_guard lock(mutex_);
    texts_.erase(DataResource::AddressOf(key));
  }
  int Loads(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto found = loads_.find(DataResource::AddressOf(key));
    return found == loads_.end() ? 0 : found->second;
  }

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::string> texts_;
  std::map<std::string, int> loads_;
};

class LocalDataFixture : public lv::test::TaskFixture {
 protected:
  LocalDataFixture() : assets_(std::make_shared<LocalDataFiles>()) { TextAssets::SetLoader(assets_); }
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

  std::shared_ptr<LocalDataFiles> assets_;
};

}  // namespace Lumaville::test
