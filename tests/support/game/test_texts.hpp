#pragma once
// The localized texts of a test, held in memory: the default table given (the same in both
// languages) and no table file read, so any other key shows as "[key]". UseTexts resets the
// localization system first; ResetTexts puts it back to a new run's state.
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/system_language.hpp"
#include "localization/localization_system.hpp"
#include "localization/localization_text_assets.hpp"

namespace lv::test {

class NoTextAssets final : public Lumaville::ILocalizationTextAssets {
 public:
  std::optional<std::string> LoadText(std::string_view /*address*/) override { return std::nullopt; }
};

inline void UseTexts(Lumaville::LocalizationSystem::Table texts = {}) {
  Lumaville::LocalizationSystem::ResetForTests();
  Lumaville::LocalizationSystem::SetTableAssets(std::make_shared<NoTextAssets>());
  Lumaville::LocalizationSystem::SetTable(lv::engine::SystemLanguage::Thai, texts);
  Lumaville::LocalizationSystem::SetTable(lv::engine::SystemLanguage::English, std::move(texts));
}

// A table whose text of each key is prefix + key + suffix (the form a test compares against).
inline Lumaville::LocalizationSystem::Table MarkedTexts(std::initializer_list<std::string_view> keys,
                                                        std::string_view prefix, std::string_view suffix = {}) {
  Lumaville::LocalizationSystem::Table table;
  for (std::string_view key : keys) {
    table.emplace(std::string(key), std::string(prefix).append(key).append(suffix));
  }
  return table;
}

inline void ResetTexts() { Lumaville::LocalizationSystem::ResetForTests(); }

}  // namespace lv::test
