/*
 * Parses the text forms found in shop records: anchor lists, text-backed kinds and an auction's
 * currency. The two kinds share one JSON reader that takes a number or a text, and both are
 * written back as numbers.
 */
#include "data/records/shop_records.hpp"

#include "base/culture.hpp"
#include "base/errors.hpp"
#include "base/text.hpp"
#include "core/enum_utils.hpp"
#include "core/text_table.hpp"

namespace Lumaville {

RectAnchors PackageDynamicDisplayData::ConvertRectAnchors(std::string_view text) {
  RectAnchors anchors;
  if (text.empty()) return anchors;
  const std::vector<std::string> parts = lv::Split(text, ',');
  float* const slots[] = {&anchors.minX, &anchors.minY, &anchors.maxX, &anchors.maxY};
  // "0,0.5,1" gives minX 0, minY 0.5, maxX 1 and leaves maxY at 0.
  for (std::size_t i = 0; i < parts.size() && i < 4; ++i) *slots[i] = lv::ParseFloat(parts[i]);
  return anchors;
}

// The position in Texts is the stored number: "week" gives 3, an unknown text 0.
eStorePackageLimitBy::eStorePackageLimitBy(std::string_view text)
    : type(PositionOfText(Texts, text).value_or(None.type)) {}

std::string eStorePackageLimitBy::ToString() const { return std::string(TextAt(Texts, type)); }

namespace Auction {

::Lumaville::CurrencyType AuctionStartCost::CurrencyType() const {
  if (RewardClass == CurrencyClass && !isCurrencyTypeInitialized_) {
    std::optional<::Lumaville::CurrencyType> parsed = EnumFromName<::Lumaville::CurrencyType>(ItemId, false);
    if (!parsed) {
      // Tried only after the name lookup fails. A number can parse without belonging to a member,
      // so EnumName filters those out.
      parsed = EnumFromNumberText<::Lumaville::CurrencyType>(ItemId);
      if (parsed && EnumName(*parsed) == nullptr) parsed.reset();
    }
    // Thrown before the cache is touched, so the next call tries again with the current ItemId.
    if (!parsed) throw lv::ArgumentError("\"" + ItemId + "\" is no CurrencyType");
    currencyType_ = *parsed;
    isCurrencyTypeInitialized_ = true;
  }
  return currencyType_;
}

}  // namespace Auction

namespace Store {

// "Gacha" gives 9; an unknown text falls back to 1, not to None's 0.
ShopPanelType::ShopPanelType(std::string_view text)
    : type(PositionOfText(Texts, text).value_or(Promotion.type)) {}

std::string ShopPanelType::ToString() const { return std::string(TextAt(Texts, type)); }

}  // namespace Store
}  // namespace Lumaville

namespace lv::json {
namespace {

// An unknown text takes the constructor's fallback instead of failing. Null, fractions, negatives
// and numbers above 4294967295 throw.
template <class T>
void ReadTextBacked(const boost::json::value& json, T& out) {
  if (const auto* text = json.if_string()) {
    out = T(std::string_view(*text));
    return;
  }
  // Boost.JSON keeps signed and unsigned integers as separate kinds. Write stores an unsigned one,
  // while parsing text yields a signed one for small values, so both need a branch.
  if (const auto number = json.if_uint64()) {
    if (*number <= 0xFFFFFFFFu) {
      out = T(static_cast<std::uint32_t>(*number));
      return;
    }
  }
  if (const auto number = json.if_int64()) {
    if (*number >= 0 && *number <= 0xFFFFFFFF) {
      // There is no check against Texts: 12 is kept as it is, and its ToString is empty.
      out = T(static_cast<std::uint32_t>(*number));
      return;
    }
  }
  throw JsonError("expected unsigned 32-bit number or text");
}

}  // namespace

void JsonConverter<::Lumaville::eStorePackageLimitBy>::Read(const boost::json::value& json,
                                                            ::Lumaville::eStorePackageLimitBy& out, ReadContext&) {
  ReadTextBacked(json, out);
}
void JsonConverter<::Lumaville::eStorePackageLimitBy>::Write(const ::Lumaville::eStorePackageLimitBy& in,
                                                             boost::json::value& out, WriteContext&) {
  // A kind read from "week" is therefore written as 3.
  out = in.type;
}
void JsonConverter<::Lumaville::Store::ShopPanelType>::Read(const boost::json::value& json,
                                                            ::Lumaville::Store::ShopPanelType& out, ReadContext&) {
  ReadTextBacked(json, out);
}
void JsonConverter<::Lumaville::Store::ShopPanelType>::Write(const ::Lumaville::Store::ShopPanelType& in,
                                                             boost::json::value& out, WriteContext&) {
  out = in.type;
}

}  // namespace lv::json
