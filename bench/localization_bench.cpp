// Costs of localized texts: a found key, a missing key, a text with a token, a format, and the
// reload of the shipped tables that a language change makes.
#include <benchmark/benchmark.h>

#include <string>

#include "core/localization_hooks.hpp"
#include "engine/debug.hpp"
#include "localization/localization_data_container.hpp"
#include "localization/localization_system.hpp"

namespace {

using Lumaville::LocalizationSystem;
using lv::engine::SystemLanguage;

SystemLanguage g_stored = SystemLanguage::English;

void Setup() {
  LocalizationSystem::ResetForTests();
  Lumaville::LocalizationHooks::SetLanguageGetter([] { return g_stored; });
  LocalizationSystem::SetTable(SystemLanguage::English, Lumaville::LocalizationType::ItemName,
                               {{"hat01", "Straw Hat"}});
  LocalizationSystem::SetTable(
      SystemLanguage::English,
      {{"ok", "OK"}, {"coins", "{0} has {1:N0} coins"}, {"got", "You got {LocalizationSystem.GetItemName:hat01}"}});
}

void BM_GetTextFound(benchmark::State& state) {
  Setup();
  for (auto _ : state) benchmark::DoNotOptimize(LocalizationSystem::GetText("ok"));
}
BENCHMARK(BM_GetTextFound);

void BM_GetTextMissing(benchmark::State& state) {
  Setup();
  for (auto _ : state) benchmark::DoNotOptimize(LocalizationSystem::GetText("not_there"));
}
BENCHMARK(BM_GetTextMissing);

void BM_GetTextWithToken(benchmark::State& state) {
  Setup();
  for (auto _ : state) benchmark::DoNotOptimize(LocalizationSystem::GetText("got"));
}
BENCHMARK(BM_GetTextWithToken);

void BM_GetTextFormat(benchmark::State& state) {
  Setup();
  for (auto _ : state) benchmark::DoNotOptimize(LocalizationSystem::GetTextFormat("coins", "Noi", 12500));
}
BENCHMARK(BM_GetTextFormat);

// The 50 shipped files of a language read and parsed.
void BM_LoadShippedTables(benchmark::State& state) {
  LocalizationSystem::ResetForTests();
  lv::engine::Debug::SetLogEnabled(false);
  for (auto _ : state) {
    Lumaville::LocalizationDataContainer::Instance().LoadLocalizedText(
        state.iterations() % 2 == 0 ? SystemLanguage::Thai : SystemLanguage::English);
  }
  lv::engine::Debug::SetLogEnabled(true);
}
BENCHMARK(BM_LoadShippedTables);

}  // namespace
