#pragma once
// The whole engine with a content host serving a private copy of the embedded world's content
// folder (tests may change it) on loopback, and a content system caching into the test's data
// folder. Transfers run on real threads, so waits tick the loop with a short real pause.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

#include "services/content/content_system.hpp"
#include "services/content/local_content_host.hpp"
#include "support/engine_fixture.hpp"

namespace lv::test {

namespace content = lv::services::content;

class ContentFixture : public EngineFixture {
 protected:
  ContentFixture() {
    contentFolder = dataDir.Path() / "host-content";
    std::filesystem::copy(content::LocalContentHost::DefaultFolder(), contentFolder,
                          std::filesystem::copy_options::recursive);
    host.emplace(contentFolder);
    content::ContentSettings settings;
    settings.remoteUrl = host->BaseUrl();
    settings.connectTimeoutSeconds = 5;
    settings.lowSpeedTimeSeconds = 10;
    system.emplace(settings, Loop());
  }
  void TearDown() override {
    system.reset();
    host.reset();
    EngineFixture::TearDown();
  }

  // Ticks (with a short real pause for the transfer thread) until done() holds; about 20 s at most.
  template <class Done>
  bool Wait(Done done) {
    return lv::test::TickUntil(Loop(), done, 1.0 / 60, 40000, std::chrono::microseconds(500));
  }
  bool WaitFor(const content::OperationHandle& handle) {
    return Wait([&handle] { return handle.IsDone(); });
  }
  template <class T>
  bool WaitTask(const engine::Task<T>& task) {
    return Wait([&task] { return task.IsCompleted(); });
  }
  // Initialize and the first catalog update, as the start-up does.
  void BringUpCatalog() {
    auto init = system->Initialize();
    ASSERT_TRUE(WaitFor(init));
    auto update = system->UpdateCatalogs();
    ASSERT_TRUE(WaitFor(update));
    ASSERT_TRUE(update.Succeeded()) << update.ErrorText();
    ASSERT_FALSE(system->CurrentCatalog().Empty());
  }
  // Downloads the bundles of a key and expects success.
  void Download(const std::string& key) {
    auto handle = system->DownloadDependencies(key);
    ASSERT_TRUE(WaitFor(handle));
    ASSERT_TRUE(handle.Succeeded()) << handle.ErrorText();
    handle.Release();
  }

  std::filesystem::path contentFolder;
  std::optional<content::LocalContentHost> host;
  std::optional<content::ContentSystem> system;
};

}  // namespace lv::test
