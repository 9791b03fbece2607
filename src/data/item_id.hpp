#pragma once
// ItemId: an item id text read into its parts (master id, colour, pattern, gender, subtype), the
// form every feature names items by.
#include <optional>
#include <string>
#include <string_view>

#include "protocol/item_enums.hpp"
#include "engine/math.hpp"

namespace Lumaville {

// A master id is a three-letter code (the subtype), a gender digit and four digits ("fob00001"); the
// full id adds "_" colour "_" pattern, the colour six hexadecimal digits or empty, the pattern a text
// without "_" or empty ("fob00001__", "cht10001_ff0000_").
class ItemId {
 public:
  // Why a text is not a canonical item id (CheckCanonical).
  enum class CanonicalError {
    None,             // canonical
    Empty,            // no text
    BadMasterId,      // not three lowercase letters, a digit and four digits before the first "_"
    MissingSeparator, // fewer than two "_" (a bare master id, or a colour without its closing "_")
    BadColor,         // a colour that is neither empty nor six hexadecimal digits
    BadPattern,       // a "_" inside the pattern
  };

  // The text given to TryParse, unchanged (also when it was not valid).
  std::string RawId;
  // The part before the first "_" (the whole text when there is none).
  std::string MasterId;
  // The parts between the first and second "_" and between the second and third; absent when the
  // text has fewer underscores.
  std::optional<std::string> ColorId;
  std::optional<std::string> PatternId;
  ::Lumaville::Gender Gender = ::Lumaville::Gender::all;
  ItemSubtype Subtype = ItemSubtype::head;
  bool IsValid = false;

  // Always fills `id` with a new ItemId of this text. An empty text, or one shorter than 4
  // characters, is not valid (false); any other text parses, whatever its code, digit or length
  // (an unknown code reads as unknown, a bad digit as all).
  static bool TryParse(std::string_view rawId, ItemId& id);
  // The ItemId of the text; one TryParse refuses throws lv::FormatError "Error to parse " + rawId +
  // " as ItemId".
  static ItemId Parse(std::string_view rawId);
  // The gender of the digit at index 3 ('1' male, '2' female, anything else or a short text all).
  static ::Lumaville::Gender ExtractGender(std::string_view rawId);
  // The subtype of the first three characters (unknown for an unknown code or a short text).
  static ItemSubtype ExtractSubype(std::string_view rawId);

  // The exact grammar of a canonical id: master id, "_", colour (empty or six hexadecimal digits),
  // "_", pattern (empty or without "_"), so both underscores are always there ("fob00001__",
  // "cht10001_ff0000_"). TryParse stays lenient, as the server's texts need; code that must only take
  // canonical ids checks them here first.
  static CanonicalError CheckCanonical(std::string_view rawId);
  static bool IsCanonical(std::string_view rawId) { return CheckCanonical(rawId) == CanonicalError::None; }
  // The parsed id of a canonical text; none (with the reason in `error` when given) otherwise.
  static std::optional<ItemId> TryParseCanonical(std::string_view rawId, CanonicalError* error = nullptr);

  // "#" + ColorId.
  std::string ColorCode() const;
  // ColorId is present and exactly 6 characters long.
  bool HasColor() const;
  // PatternId is present and not empty.
  bool HasPattern() const;
  // True when characters 3 to 7 are all '0' (the empty item of its code). An id shorter than 8
  // characters throws InvalidOperationError "Item id is invalid".
  bool IsEmpty() const;
  // The colour of ColorId (#RRGGBB, opaque); transparent black without a colour or for six
  // characters that are not hexadecimal digits.
  lv::engine::Color Color() const;
  // ColorId becomes the six uppercase digits RRGGBB of the colour (each channel clamped to 0..1,
  // scaled to 0..255 and rounded half to even); alpha is dropped.
  void SetColor(lv::engine::Color color);

  // MasterId + "_" + ColorId + "_" + PatternId, an absent part written as empty.
  std::string ToString() const;
};

}  // namespace Lumaville
