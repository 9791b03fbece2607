/*
 * Cuts a message around its first bracketed block, working in byte positions.
 */
#include "core/message_utils.hpp"

#include "base/text.hpp"

namespace Lumaville {

std::optional<std::array<std::string, 3>> MessageUtils::ExtrackItemFromBlock(std::string_view message,
                                                                              std::u32string_view symbols) {
  if (symbols.size() != 2) return std::nullopt;
  // The message is searched as UTF-8, so each symbol is encoded first; a non-ASCII one spans
  // several bytes, which the sizes below account for.
  const std::string opening = lv::CodePointToUtf8(symbols[0]);
  const std::string closing = lv::CodePointToUtf8(symbols[1]);
  const std::size_t open = message.find(opening);
  if (open == std::string_view::npos) return std::nullopt;
  // "a[12]b" gives open 1, start 2 and close 4, so the parts are "a", "12" and "b". Searching from
  // start also skips a closing symbol that stands before the opening one.
  const std::size_t start = open + opening.size();
  const std::size_t close = message.find(closing, start);
  std::string middle;
  std::string after;
  if (close == std::string_view::npos) {
    middle = std::string(message.substr(start));
  } else {
    middle = std::string(message.substr(start, close - start));
    after = std::string(message.substr(close + closing.size()));
  }
  // An empty first block ends the search: "[] [7]" gives nothing.
  if (middle.empty()) return std::nullopt;
  return std::array<std::string, 3>{std::string(message.substr(0, open)), std::move(middle), std::move(after)};
}

std::string MessageUtils::ExtrackItemFromMessage(std::string_view message) {
  if (auto parts = ExtrackItemFromBlock(message, U"[]")) return std::move((*parts)[1]);
  return {};
}

}  // namespace Lumaville
