#pragma once
// The embedded world's content for fixtures that are no ContentFixture: a private copy of its
// content folder served on loopback, and a content system (caching beside the copy) with its
// catalog read, as the client has them after its start-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "engine/player_loop.hpp"
#include "services/content/content_system.hpp"
#include "services/content/local_content_host.hpp"

namespace lv::test {

class WorldContent {
 public:
  using Until = std::function<bool(const std::function<bool()>& done)>;

  // Copies the content under folder, serves it, and brings a content system on the loop up to its
  // catalog, waiting through until (a fixture's tick-until); false, with a failure, when it fails.
  bool Start(const std::filesystem::path& folder, engine::PlayerLoop& loop, const Until& until) {
    namespace content = services::content;
    const std::filesystem::path copy = folder / "host-content";
    std::filesystem::copy(content::LocalContentHost::DefaultFolder(), copy, std::filesystem::copy_options::recursive);
    host.emplace(copy);
    content::ContentSettings settings;
    settings.remoteUrl = host->BaseUrl();
    settings.cacheFolder = folder / "cache";
    settings.connectTimeoutSeconds = 5;
    settings.lowSpeedTimeSeconds = 10;
    system.emplace(settings, loop);
    auto init = system->Initialize();
    if (!until([&init] { return init.IsDone(); })) {
      ADD_FAILURE() << "the content system did not initialise";
      return false;
    }
    auto update = system->UpdateCatalogs();
    if (!until([&update] { return update.IsDone(); }) || !update.Succeeded()) {
      ADD_FAILURE() << "the catalog update failed: " << update.ErrorText();
      return false;
    }
    return true;
  }
  // The system first, then the host it reads from.
  void Stop() {
    system.reset();
    host.reset();
  }

  std::optional<services::content::LocalContentHost> host;
  std::optional<services::content::ContentSystem> system;
};

}  // namespace lv::test
