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
#include "data/player_state_hooks.hpp"
#include "data/text_asset_loader.hpp"
#include "engine/tasks.hpp"
#include "memory_text_assets.hpp"
#include "support/task_fixture.hpp"
#include "support/game/test_texts.hpp"

namespace Lumaville::test {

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
    PlayerStateHooks::ResetForTests();
    LocalizationHooks::ResetForTests();
    lv::test::UseTexts();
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
