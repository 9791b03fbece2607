#pragma once
// MessageUtils: cutting the bracketed part (an item id in "[...]") out of a chat or notice text.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace Lumaville {

class MessageUtils {
 public:
  // symbols holds the opening and the closing character (anything but two characters gives
  // nothing). Finds the first opening symbol (none: nothing) and the first closing symbol after
  // it; gives the text before the opening symbol, the text between the two (nothing when that is
  // empty) and the text after the closing symbol. Without a closing symbol the middle part runs
  // to the end of the message and the after part is empty.
  static std::optional<std::array<std::string, 3>> ExtrackItemFromBlock(std::string_view message,
                                                                        std::u32string_view symbols);
  // The middle part of ExtrackItemFromBlock(message, U"[]"), or the empty text.
  static std::string ExtrackItemFromMessage(std::string_view message);
};

}  // namespace Lumaville
