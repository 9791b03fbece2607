// Localization tables and tokens: a table text reads or gives nothing; the inline tokens of any
// text expand or stay as written, never looping or crashing. Input: "<token text>\n<table JSON>".
#include "engine/debug.hpp"
#include "fuzz_support.hpp"
#include "localization/localization_data_container.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (lv::engine::Debug::SetLogEnabled(false), true);
  (void)quiet;
  const auto [tokenText, tableText] = lv::fuzz::SplitLine(lv::fuzz::Text(data, size));
  (void)Lumaville::LocalizationDataContainer::ParseTable(tableText, "fuzz");
  (void)Lumaville::LocalizationDataContainer::Instance().ProcessInnerLocalization(tokenText);
  return 0;
}
