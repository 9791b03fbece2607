#pragma once
// What the table container reads of the localization system's configuration (where the tables
// come from, the tables held in memory, the language the lookups read); internal to this folder.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "base/event.hpp"
#include "engine/system_language.hpp"
#include "localization/localization_data_container.hpp"
#include "localization/localization_text_assets.hpp"

namespace Lumaville::localization_detail {

using TableOverrides =
    std::map<std::pair<lv::engine::SystemLanguage, LocalizationType>, std::shared_ptr<const LocalizationTable>>;

struct TableConfiguration {
  std::shared_ptr<ILocalizationTextAssets> assets;
  std::shared_ptr<const TableOverrides> overrides;
  std::uint64_t generation = 0;
};

// The asset source and the in-memory tables now, with the number of their last change.
TableConfiguration CurrentTableConfiguration();
// The number of the last change of the configuration: tables loaded under another are stale.
std::uint64_t TableGeneration();
// The language whose tables the lookups read now: the language of the change event being raised,
// else the stored language.
lv::engine::SystemLanguage TableLanguage();
// Subscribes the container's handler to the language-change event (without making the container).
lv::Connection SubscribeContainer(std::function<void(lv::engine::SystemLanguage)> handler);
// The registry's built-in functions: the lookups of LocalizationSystem.
void RegisterBuiltInTokens();

}  // namespace Lumaville::localization_detail
