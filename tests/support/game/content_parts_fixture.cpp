/*
 * Clears the content classes' static state around a test, fills the text tables and downloads
 * chosen bundles beforehand. The base fixture has its host and content system ready before this
 * constructor's body runs, and the destructor clears the statics after TearDown has dropped that
 * system.
 */
#include "support/game/content_parts_fixture.hpp"

#include <algorithm>

#include "content/additive_scene_handler.hpp"
#include "content/addressable_helper.hpp"
#include "content/addressable_update_dependency_cache.hpp"
#include "content/preload_bundle.hpp"
#include "content/sprite_loader.hpp"
#include "core/localization_hooks.hpp"
#include "engine/prefab_registry.hpp"
#include "localization/localization_system.hpp"

namespace lv::test {

ContentPartsFixture::ContentPartsFixture() {
  ResetStatics();
  Lumaville::LocalizationSystem::Table texts = {
      {"ok", "OK"},
      {"cancel", "Cancel"},
      {"download_confirm_size", "Download {0} of new content?"},
      {"download_size_unknown", "an unknown size"},
      {"cannot_process_without_download_patch", "The game needs the new content."},
      {"addressable_initialization_failed", "The content could not be prepared."},
      {"addressable_failed_remote_path_mismatch", "The content is missing on the server."},
      {"addressable_failed_connection", "Check your connection."},
      {"addressable_failed_disk_space", "Free some space."},
      {"addressable_failed_uncaught", "Something went wrong."},
      {"downloaded_total_and_speed", "{0} {1} {2}"},
      {"g_Map", "Maps"},
      {"Downloading", "Downloading"},
  };
  // Both languages get the same English table, so the expected wording does not depend on which of
  // the two is current.
  Lumaville::LocalizationSystem::SetTable(lv::engine::SystemLanguage::Thai, texts);
  Lumaville::LocalizationSystem::SetTable(lv::engine::SystemLanguage::English, texts);
}

ContentPartsFixture::~ContentPartsFixture() { ResetStatics(); }

void ContentPartsFixture::ResetStatics() {
  Lumaville::AddressableHelper::ResetForTests();
  Lumaville::AdditiveSceneHandler::ClearInstacneSceneData();
  Lumaville::SpriteLoader::ResetForTests();
  Lumaville::AddressableUpdateDependencyCache::ResetForTests();
  Lumaville::LocalizationSystem::ResetForTests();
  lv::engine::PrefabRegistry::ClearForTests();
}

void ContentPartsFixture::DownloadAllBut(const std::vector<std::string>& keep) {
  for (const std::string& tag : Lumaville::PreloadBundle::SubGroups) {
    // An empty keep downloads every tag, and a name in keep that is no preload tag has no effect.
    // A failed assertion inside Download returns only from Download, so the loop goes on to the
    // next tag with the test already marked as failed.
    if (std::find(keep.begin(), keep.end(), tag) == keep.end()) Download(tag);
  }
}

}  // namespace lv::test
