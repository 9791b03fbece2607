/*
 * Converts between item subtypes and panel tabs by a fixed distance between their numbers.
 */
#include "avatar/emotes/emotion_types.hpp"

namespace Lumaville::ActionEmotion {

namespace {

// Holds only while both enums number the four kinds in the same order: Sticker is tab 4, so its
// subtype has to be 4 + 41 = 45.
constexpr std::int32_t kSubtypeOffset = 41;

}  // namespace

EmotionMenuType EmotionExtension::ToEmotionMenuType(ItemSubtype subtype) {
  switch (subtype) {
    case ItemSubtype::action:
    case ItemSubtype::emoticon:
    case ItemSubtype::sticker:
    case ItemSubtype::symbol:
      return static_cast<EmotionMenuType>(static_cast<std::int32_t>(subtype) - kSubtypeOffset);
    default:
      return EmotionMenuType::Unkmown;
  }
}

ItemSubtype EmotionExtension::ToSubType(EmotionMenuType kind) {
  switch (kind) {
    case EmotionMenuType::FaceEmotion:
    case EmotionMenuType::Sticker:
    case EmotionMenuType::Symbol:
      return static_cast<ItemSubtype>(static_cast<std::int32_t>(kind) + kSubtypeOffset);
    default:
      // Favorite and Unkmown land here too, so converting them there and back does not return
      // them.
      return ItemSubtype::action;
  }
}

bool EmotionExtension::IsChatType(ItemSubtype subtype) {
  return subtype == ItemSubtype::sticker || subtype == ItemSubtype::symbol;
}

}  // namespace Lumaville::ActionEmotion
