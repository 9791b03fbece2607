#pragma once
// What the container tests share: local data files served from memory, a clock set to a fixed
// instant, the hooks of data reset around each test, and the storage path of one request (the
// JSON text converted and handed to the container's receiver, as the game database does it).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/localization_hooks.hpp"
#include "core/time_utils.hpp"
#include "data/base_data_container.hpp"
#include "data/master_data_hooks.hpp"
#include "data/player_state_hooks.hpp"
#include "data/text_asset_loader.hpp"
#include "engine/tasks.hpp"
#include "support/task_fixture.hpp"

namespace Lumaville::test {

// Text assets by address ("Assets/QvResources/Data/X.json"); a file not set is missing.
class MemoryTextAssets final : public ITextAssetLoader {
 public:
  std::optional<std::string> LoadText(std::string_view address) override {
    std::lock_guard lock(mutex_);
    ++loads_;
    auto found = files_.find(std::string(address));
    if (found == files_.end()) return std::nullopt;
    return found->second;
  }
  // A local data file by its key ("Data/PopularData").
  void SetData(const std::string& key, std::string text) {
    SetAddress("Assets/QvResources/" + key + ".json", std::move(text));
  }
  void SetAddress(const std::string& address, std::string text) {
    std::lock_guard lock(mutex_);
    files_[address] = std::move(text);
  }
  void Remove(const std::string& key) {
    std::lock_guard lock(mutex_);
    files_.erase("Assets/QvResources/" + key + ".json");
  }
  int Loads() const {
    std::lock_guard lock(mutex_);
    return loads_;
  }

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::string> files_;
  int loads_ = 0;
};

class ContainerFixture : public lv::test::TaskFixture {
 protected:
  ContainerFixture() : files_(std::make_shared<MemoryTextAssets>()) {
    ResetHooks();
    TextAssets::SetLoader(files_);
    SetNow("2024-06-15T12:00:00+07:00");
  }
  ~ContainerFixture() override { ResetHooks(); }

  static void ResetHooks() {
    TextAssets::ResetForTests();
    MasterDataHooks::ResetForTests();
    PlayerStateHooks::ResetForTests();
    LocalizationHooks::ResetForTests();
    TimeUtils::ResetForTests();
  }

  // The server clock at this ISO instant (no time passes until the next tick).
  static void SetNow(std::string_view iso) { TimeUtils::SetServerTime(lv::DateTimeOffset::Parse(iso)); }
  static lv::DateTimeOffset At(std::string_view iso) { return lv::DateTimeOffset::Parse(iso); }

  // Runs a container task to its end and gives its result; its error is rethrown.
  template <class T>
  T Await(lv::engine::Task<T> task) {
    EXPECT_TRUE(RunUntilCompleted(task));
    return task.GetResult();
  }

  // Hands the JSON text of "Static"/key to the container's request, as one load does: conversion,
  // then the receiver. False when either fails; the key must be one the container asks for.
  static bool Deliver(BaseDataContainer& container, std::string_view key, std::string json) {
    StorageRequestList requests;
    container.AddStaticStorageObjects(requests);
    for (const auto& request : requests) {
      if (request->key() != key) continue;
      request->SetValue(std::move(json), "v1");
      return request->ConvertJson() && request->InitializeContainer();
    }
    ADD_FAILURE() << "the container asks for no key " << key;
    return false;
  }

  std::shared_ptr<MemoryTextAssets> files_;
};

}  // namespace Lumaville::test
