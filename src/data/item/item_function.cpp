/*
 * Splits an item's function text into main function, sub-function and values, then picks a gacha
 * box id from the result. The constructor fixes where the values begin, and the
 * ItemFunctionExtension methods count from there. For functional-gachapon-Gender-box_{0} and
 * female, ToBoxId takes the gachapon path, reads Gender from value 0 and fills value 1 to
 * box_female.
 */
#include "data/item/item_function.hpp"

#include "base/culture.hpp"
#include "base/format.hpp"
#include "base/text.hpp"
#include "core/enum_utils.hpp"

namespace Lumaville::Function {
namespace {

// A decimal number as the runtime's enum parse takes it (blanks and a sign allowed).
template <class E>
std::optional<E> ExactNameOrNumber(std::string_view text) {
  if (auto named = EnumFromName<E>(text, false)) return named;
  return EnumFromNumberText<E>(text);
}

}  // namespace

ItemFunction::ItemFunction(std::string_view functionId) : FunctionId(functionId) {
  // Leaves Values unset, whereas a text such as bag, with nothing after it, sets an empty list.
  if (functionId.empty()) return;
  const std::vector<std::string> parts = lv::Split(functionId, SplitChar);

  bool mainFound = false;
  if (auto main = ExactNameOrNumber<::Lumaville::Function::MainItemFunction>(parts[0])) {
    MainItemFunction = *main;
    mainFound = true;
  } else if (parts[0].find(GiftBoxFunction) != std::string::npos) {
    // Tested before the shorter text box, which gift_box contains; in the other order a part such
    // as gift_box_2 would become box.
    MainItemFunction = ::Lumaville::Function::MainItemFunction::gift_box;
    mainFound = true;
  } else if (parts[0].find(GachaFunction) != std::string::npos) {
    MainItemFunction = ::Lumaville::Function::MainItemFunction::box;
    mainFound = true;
  }

  bool subFound = false;
  // An integer in second place is a value, not a sub-function number: box-7 keeps 7 as value 0.
  if (mainFound && HasValue(parts, 1) && !lv::TryParseInt32(parts[1])) {
    if (auto sub = EnumFromName<::Lumaville::Function::SubItemFunction>(parts[1], false)) {
      SubItemFunction = *sub;
      subFound = true;
    }
  }

  // An unrecognised first part is kept as a value: abc-spine gives the values abc and spine, while
  // gasha-spine-9 gives only 9.
  const std::size_t first = !mainFound ? 0 : (subFound ? 2 : 1);
  std::vector<std::string> values;
  for (std::size_t i = first; i < parts.size(); ++i) values.push_back(parts[i]);
  Values = std::move(values);
}

std::string ItemFunction::GetValue(std::int32_t index) const {
  std::string value;
  TryGetValue(index, value);
  return value;
}

bool ItemFunction::TryGetValue(std::int32_t index, std::string& value) const {
  // Cleared first so that a caller reusing its string does not keep the earlier text after a
  // failed read.
  value.clear();
  if (!Values || index < 0 || static_cast<std::size_t>(index) >= Values->size()) return false;
  value = (*Values)[static_cast<std::size_t>(index)];
  return true;
}

bool ItemFunction::HasValue(const std::vector<std::string>& functions, std::int32_t sourceIndex) {
  return sourceIndex >= 0 && static_cast<std::size_t>(sourceIndex) < functions.size();
}

std::string ItemFunctionExtension::ToBoxId(const ItemFunction& itemFunction, ::Lumaville::Gender gender) {
  if (itemFunction.MainItemFunction == MainItemFunction::gasha) return itemFunction.GetValue(0);
  if (itemFunction.SubItemFunction == SubItemFunction::gachapon) return GetGachaponBoxId(itemFunction, gender);
  return {};
}

std::string ItemFunctionExtension::GetGachaponBoxId(const ItemFunction& itemFunction, ::Lumaville::Gender gender) {
  GachaponType type = GachaponType::Unknown;
  // The result can be ignored, as a failed read leaves Unknown, which ends in the empty id.
  TryGetGachaponType(itemFunction, type);
  switch (type) {
    case GachaponType::Gender:
      return GetGenderGachaId(itemFunction, gender);
    case GachaponType::Default:
      return itemFunction.GetValue(1);
    default:
      return {};
  }
}

bool ItemFunctionExtension::TryGetGachaponType(const ItemFunction& itemFunction, GachaponType& gachaponType) {
  gachaponType = GachaponType::Unknown;
  std::string value;
  if (!itemFunction.TryGetValue(0, value)) return false;
  const std::optional<GachaponType> parsed = ExactNameOrNumber<GachaponType>(value);
  if (!parsed) return false;
  gachaponType = *parsed;
  return true;
}

std::string ItemFunctionExtension::GetGenderGachaId(const ItemFunction& itemFunction, ::Lumaville::Gender gender) {
  if (gender == ::Lumaville::Gender::all) return {};
  const std::string pattern = itemFunction.GetValue(1);
  // The name is tested first because building a std::string from a null pointer is undefined.
  return lv::Format(lv::CultureInfo::InvariantCulture(), pattern,
                    std::string(EnumName(gender) ? EnumName(gender) : ""));
}

}  // namespace Lumaville::Function
