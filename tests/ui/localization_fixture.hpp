#pragma once
// Test helpers of the localization suites: table files held in memory (with a count of the reads)
// and a fixture that gives the system a stored language of its own and a clean state per test.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "core/localization_hooks.hpp"
#include "engine/system_language.hpp"
#include "localization/localization_system.hpp"
#include "localization/localization_text_assets.hpp"

namespace Lumaville::test {

// Assets by address ("Data/Localization/EnglishLocalizationData"); an address listed in `failing`
// throws when read, like an unreadable file.
class MemoryTextAssets final : public ILocalizationTextAssets {
 public:
  std::optional<std::string> LoadText(std::string_view address) override {
    ++reads;
    const std::string key(address);
    if (failing.count(key) != 0) throw std::runtime_error("disk error");
    const auto it = files.find(key);
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
  // Sets the table file of a language and kind file stem ("ItemName" for
  // "{0}ItemNameLocalizationData"; "" for the default table).
  void SetTableFile(std::string_view language, std::string_view stem, std::string text) {
    files["Data/Localization/" + std::string(language) + std::string(stem) + "LocalizationData"] = std::move(text);
  }

  std::map<std::string, std::string> files;
  std::map<std::string, bool> failing;
  int reads = 0;
};

class LocalizationFixture : public ::testing::Test {
 protected:
  LocalizationFixture() {
    LocalizationSystem::ResetForTests();
    LocalizationHooks::ResetForTests();
    LocalizationHooks::SetLanguageGetter([this] { return stored; });
    LocalizationHooks::SetLanguageSetter([this](lv::engine::SystemLanguage language) {
      stored = language;
      ++storeCount;
    });
    LocalizationSystem::SetTableAssets(assets);
    LocalizationSystem::InstallHooks();
  }
  ~LocalizationFixture() override {
    LocalizationSystem::ResetForTests();
    LocalizationHooks::ResetForTests();
  }

  lv::engine::SystemLanguage stored = lv::engine::SystemLanguage::Thai;
  int storeCount = 0;
  std::shared_ptr<MemoryTextAssets> assets = std::make_shared<MemoryTextAssets>();
};

}  // namespace Lumaville::test
