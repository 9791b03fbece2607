/*
 * Copies a stored avatar into a record with one field per slot and gives access to those fields by
 * subtype. SlotOf is the single mapping from subtype to field: the index operators, the Try
 * methods and From go through it, and Pairs, Equals and GetHashCode reach it by walking SlotOrder.
 * A new slot therefore needs a field, a case in SlotOf, a place in SlotOrder and, to be copied
 * from stored data, an entry in one of the two slot lists.
 */
#include "data/records/avatar_data.hpp"

#include <functional>

#include "core/operation_errors.hpp"
#include "protocol/item_enums.hpp"

namespace Lumaville {
namespace {

// These 17 costume slots, the 10 appearance slots below and the skin add up to the 28 slots of
// SlotOrder. From dereferences SlotOf for each listed subtype without a check, so each one must
// have a case there.
constexpr std::array<ItemSubtype, 17> kCostumeSlots = {
    ItemSubtype::bag,     ItemSubtype::hat,     ItemSubtype::flag,   ItemSubtype::tail,    ItemSubtype::wing,
    ItemSubtype::lower,   ItemSubtype::ringL,   ItemSubtype::ringR,  ItemSubtype::shoes,   ItemSubtype::toolL,
    ItemSubtype::toolR,   ItemSubtype::upper,   ItemSubtype::spirit, ItemSubtype::earring, ItemSubtype::facelow,
    ItemSubtype::glasses, ItemSubtype::necklace};
constexpr std::array<ItemSubtype, 10> kAppearanceSlots = {
    ItemSubtype::eyes,    ItemSubtype::hair,     ItemSubtype::nose,     ItemSubtype::brush,    ItemSubtype::mouth,
    ItemSubtype::eyebrow, ItemSubtype::eyeliner, ItemSubtype::hairback, ItemSubtype::mustache, ItemSubtype::eyeshadow};

[[noreturn]] void ThrowInvalidSubtype(ItemSubtype subtype) {
  throw InvalidOperationError("Invalid Subtype " + ItemSubtypeName(subtype));
}

}  // namespace

// The type picks the source: a skin request returns the one skin id whatever its subtype, while
// appearance and costume requests look the subtype up in their own map.
std::optional<std::string> GetItemIdByCategoryData(const AvatarData& avatarData, const CategoryData& categoryData) {
  if (categoryData.category != ItemCategory::avatar) return std::nullopt;
  const lv::OrderedMap<ItemSubtype, std::string>* map = nullptr;
  switch (categoryData.type) {
    case ItemType::skin:
      return avatarData.skin;
    case ItemType::appearance:
      map = &avatarData.appearances;
      break;
    case ItemType::costume:
      map = &avatarData.costumes;
      break;
    default:
      return std::nullopt;
  }
  if (const std::string* found = map->Find(categoryData.subtype)) return *found;
  return std::nullopt;
}

const std::array<ItemSubtype, 28>& AvatarDataV2::SlotOrder() {
  // The skin stands first, under the subtype head. The order decides the positions in Pairs, but
  // not the result of Equals or GetHashCode.
  static const std::array<ItemSubtype, 28> order = {
      ItemSubtype::head,     ItemSubtype::bag,      ItemSubtype::hat,      ItemSubtype::flag,    ItemSubtype::tail,
      ItemSubtype::wing,     ItemSubtype::lower,    ItemSubtype::ringL,    ItemSubtype::ringR,   ItemSubtype::shoes,
      ItemSubtype::toolL,    ItemSubtype::toolR,    ItemSubtype::upper,    ItemSubtype::spirit,  ItemSubtype::earring,
      ItemSubtype::facelow,  ItemSubtype::glasses,  ItemSubtype::necklace, ItemSubtype::eyes,    ItemSubtype::hair,
      ItemSubtype::nose,     ItemSubtype::brush,    ItemSubtype::mouth,    ItemSubtype::eyebrow, ItemSubtype::eyeliner,
      ItemSubtype::hairback, ItemSubtype::mustache, ItemSubtype::eyeshadow};
  return order;
}

AvatarDataV2 AvatarDataV2::From(const AvatarData& avatarData) {
  AvatarDataV2 data;
  data.Gender = avatarData.info.gender;
  data.Skin = avatarData.skin;
  for (const ItemSubtype subtype : kCostumeSlots) {
    // A subtype missing from the map leaves its slot absent, which Equals tells apart from a slot
    // holding an empty text.
    if (const std::string* id = avatarData.costumes.Find(subtype)) *data.SlotOf(subtype) = *id;
  }
  for (const ItemSubtype subtype : kAppearanceSlots) {
    if (const std::string* id = avatarData.appearances.Find(subtype)) *data.SlotOf(subtype) = *id;
  }
  return data;
}

// Returns a pointer into this record, valid only as long as the record lives, or null for a
// subtype without a slot. Callers decide whether null means an exception or a false result.
AvatarDataV2::Slot* AvatarDataV2::SlotOf(ItemSubtype subtype) {
  switch (subtype) {
    case ItemSubtype::head:
      return &Skin;
    case ItemSubtype::hair:
      return &Hair;
    case ItemSubtype::hairback:
      return &Hairback;
    case ItemSubtype::eyes:
      return &Eyes;
    case ItemSubtype::eyebrow:
      return &Eyebrow;
    case ItemSubtype::eyeshadow:
      return &Eyeshadow;
    case ItemSubtype::eyeliner:
      return &Eyeliner;
    case ItemSubtype::brush:
      return &Brush;
    case ItemSubtype::nose:
      return &Nose;
    case ItemSubtype::mouth:
      return &Mouth;
    case ItemSubtype::mustache:
      return &Mustache;
    case ItemSubtype::hat:
      return &Hat;
    case ItemSubtype::upper:
      return &Upper;
    case ItemSubtype::lower:
      return &Lower;
    case ItemSubtype::shoes:
      return &Shoes;
    case ItemSubtype::glasses:
      return &Glasses;
    case ItemSubtype::earring:
      return &Earring;
    case ItemSubtype::facelow:
      return &Facelow;
    case ItemSubtype::necklace:
      return &Necklace;
    case ItemSubtype::toolR:
      return &ToolR;
    case ItemSubtype::toolL:
      return &ToolL;
    case ItemSubtype::ringR:
      return &RingR;
    case ItemSubtype::ringL:
      return &RingL;
    case ItemSubtype::wing:
      return &Wing;
    case ItemSubtype::tail:
      return &Tail;
    case ItemSubtype::bag:
      return &Bag;
    case ItemSubtype::flag:
      return &Flag;
    case ItemSubtype::spirit:
      return &Spirit;
    default:
      return nullptr;
  }
}

AvatarDataV2::Slot& AvatarDataV2::operator[](ItemSubtype subtype) {
  Slot* slot = SlotOf(subtype);
  if (!slot) ThrowInvalidSubtype(subtype);
  return *slot;
}

const AvatarDataV2::Slot& AvatarDataV2::operator[](ItemSubtype subtype) const {
  // Casting const away lets both overloads share one lookup; the lookup writes nothing, and the
  // result is handed out as const again.
  return const_cast<AvatarDataV2&>(*this)[subtype];
}

// True means that the subtype has a slot, not that something is worn there: for an avatar without
// a hat, asking for hat returns true and leaves itemId empty. The output is also cleared on
// failure, so no earlier value survives in it.
bool AvatarDataV2::TryGetItemIdBySubtype(ItemSubtype subtype, Slot& itemId) const {
  const Slot* slot = const_cast<AvatarDataV2&>(*this).SlotOf(subtype);
  if (!slot) {
    itemId.reset();
    return false;
  }
  itemId = *slot;
  return true;
}

bool AvatarDataV2::TrySetItemIdBySubtype(ItemSubtype subtype, Slot itemId) {
  Slot* slot = SlotOf(subtype);
  if (!slot) return false;
  *slot = std::move(itemId);
  return true;
}

std::array<AvatarDataV2::DataPair, 28> AvatarDataV2::Pairs() const {
  std::array<DataPair, 28> pairs;
  const auto& order = SlotOrder();
  // The index operator throws for a subtype without a slot, so this loop, like those in Equals and
  // GetHashCode, relies on SlotOf covering all of SlotOrder.
  for (std::size_t i = 0; i < order.size(); ++i) pairs[i] = DataPair(order[i], (*this)[order[i]]);
  return pairs;
}

bool AvatarDataV2::Equals(const AvatarDataV2* other) const {
  if (other == this) return true;
  if (!other) return false;
  if (Gender != other->Gender) return false;
  for (const ItemSubtype subtype : SlotOrder()) {
    if ((*this)[subtype] != (*other)[subtype]) return false;
  }
  return true;
}

std::size_t AvatarDataV2::GetHashCode() const {
  // The cast through an unsigned 32-bit number keeps a negative value from being sign-extended
  // into the upper bits of a wider size_t.
  std::size_t hash = static_cast<std::size_t>(static_cast<std::uint32_t>(Gender));
  for (const ItemSubtype subtype : SlotOrder()) {
    // Absent slots add nothing, so a record with no items hashes to its gender number alone. The
    // hash reads the same gender and slots as Equals, which gives equal records equal hashes, as
    // hashed containers require; a field added to one must keep that true.
    if (const Slot& slot = (*this)[subtype]) hash |= std::hash<std::string>{}(*slot);
  }
  return hash;
}

}  // namespace Lumaville
