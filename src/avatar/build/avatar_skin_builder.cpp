/*
 * Turns the items an avatar wears into a finished skin, starting from what the template skeleton
 * holds. The constructor works out once which template attachments each item subtype may replace,
 * and both the path listing and the builds walk that same list. A caller first lists the content
 * paths, loads them, then hands the pictures to a build with the same arguments. The build copies
 * the template skin, swaps attachments a batch per frame, and ends in a repack that gives the
 * result its own atlas. Recolouring a live skeleton and stripping the face for emotes are separate
 * steps that reuse the slot tables.
 */
#include "avatar/build/avatar_skin_builder.hpp"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "avatar/avatar_town.hpp"
#include "avatar/functional/functional_skin_configure.hpp"
#include "base/json/enum_names.hpp"
#include "base/text.hpp"
#include "core/memory_utils.hpp"
#include "data/game_database.hpp"
#include "data/item/item_subtype_extension.hpp"
#include "data/item_data_container.hpp"
#include "data/item_id.hpp"
#include "data/records/avatar_data.hpp"
#include "engine/debug.hpp"
#include "engine/graphics.hpp"
#include "engine/material.hpp"
#include "engine/skeleton/attachment.hpp"
#include "engine/skeleton/repack.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skin.hpp"
#include "engine/sprite.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/texture.hpp"

namespace Orvenic::Hollowmere::Avatar {

using Lumaville::ItemId;
using Lumaville::ItemSubtype;
using Lumaville::ItemType;
namespace sk = lv::engine::skeleton;

namespace {

// The path builders append to this directly, so the trailing slash has to stay.
constexpr const char* kRoot = "Assets/QvResources/";

// Gives the folder name of an item type, used by the part and mask paths. The three spelled-out
// names do not depend on how the enum prints; other types do.
std::string TypeName(ItemSubtype subtype) {
  switch (Lumaville::ItemSubtypeExtension::ToItemType(subtype)) {
    case ItemType::skin: return "skin";
    case ItemType::appearance: return "appearance";
    case ItemType::costume: return "costume";
    default: return lv::EnumToString(Lumaville::ItemSubtypeExtension::ToItemType(subtype));
  }
}

// Parses an id the builder can use: one that parses and is long enough to be an item id (the
// empty-item test reads eight characters). Anything else is logged and skipped.
bool TryParseForBuild(const std::string& raw, ItemId& id) {
  // The length is counted in UTF-16 units, so an id of seven characters is refused even when it
  // parses. On false `id` may already have been written, and callers must not use it.
  if (ItemId::TryParse(raw, id) && lv::Utf16Length(raw) >= 8) return true;
  lv::engine::Debug::LogWarning("Fail to parse item id " + raw);
  return false;
}

// A picture recoloured through the blit material into `output` (what the GPU path does).
void CreateMaskTexture(lv::engine::Material& material, const std::shared_ptr<lv::engine::Texture2D>& base,
                       const std::shared_ptr<lv::engine::Texture2D>& mask, const std::shared_ptr<lv::engine::Texture2D>& pattern,
                       lv::engine::Color color, lv::engine::Texture2D& output) {
  // Remembered because the blit works through the active render target, which is global state; the
  // last line puts it back for whoever was drawing before.
  const auto previous = lv::engine::RenderTexture::active();
  auto target = lv::engine::RenderTexture::GetTemporary(base->width(), base->height(), 0, lv::engine::RenderTextureFormat::ARGB32);
  material.SetTexture("_MainTex", base);
  // Mask or pattern may be null here, and is set all the same so that the shared material cannot
  // apply a picture from an earlier blend.
  material.SetTexture("_MaskTex", mask);
  material.SetTexture("_PatternTex", pattern);
  material.SetColor("_Color", color);
  lv::engine::Graphics::Blit(base, target, material);
  // The read names no source, so it depends on the blit having left `target` active. Nothing that
  // changes the active target may go between the two, and the temporary can be released only
  // afterwards.
  output.ReadPixels(lv::engine::Rect(0, 0, static_cast<float>(output.width()), static_cast<float>(output.height())), 0, 0);
  lv::engine::RenderTexture::ReleaseTemporary(target);
  // The material outlives this call, so its texture slots are emptied; otherwise it would keep the
  // pictures of the last blend loaded.
  material.SetTexture("_MainTex", nullptr);
  material.SetTexture("_MaskTex", nullptr);
  material.SetTexture("_PatternTex", nullptr);
  lv::engine::RenderTexture::SetActive(previous);
}

}  // namespace

void AvatarSkin::CompessTexture() {
  // The null test comes first, so a skin without an atlas passes through. An atlas of 1024 by 512
  // is compressed, one of 1022 by 512 is left as it is.
  if (Texture && Texture->width() % 4 == 0 && Texture->height() % 4 == 0) Texture->Compress(false);
}

// Drops this copy's references. The fields are shared pointers, so another copy of the same
// AvatarSkin still keeps its texture and material alive. A second call does nothing.
void AvatarSkin::Dispose() {
  Texture.reset();
  Material.reset();
}

// Ties each item subtype to the skeleton slots it may fill. Slot names must match the skeleton
// exactly: the constructor passes over a name it cannot find, so a misspelt one would simply stop
// being replaced. Row order matters little, since the constructor sorts the entries by slot
// afterwards.
const AvatarSkinBuilder::SlotTable& AvatarSkinBuilder::subtypeToSlotName() {
  static const SlotTable table = {
      {ItemSubtype::head,
       {"skn_head", "skn_ear", "skn_neck", "skn_hand_r", "skn_arm_lower_r", "skn_arm_upper_r", "skn_shoulder_r",
        "skn_body_mid", "skn_body_upper", "skn_shoulder_l", "skn_arm_upper_l", "skn_arm_lower_l", "skn_hand_l",
        "skn_foot_r", "skn_leg_lower_r", "skn_leg_upper_r", "skn_lower", "skn_foot_l", "skn_leg_lower_l", "skn_leg_upper_l"}},
      {ItemSubtype::hair, {"app_hair_01", "app_hair_02", "app_hair_03"}},
      {ItemSubtype::hairback, {"app_hairback"}},
      {ItemSubtype::eyes, {"app_eyes_r", "app_eyes_l", "app_eyelash_r", "app_eyelash_l", "app_eyeswhite_l", "app_eyeswhite_r"}},
      {ItemSubtype::eyebrow, {"app_eyebrow_r", "app_eyebrow_l"}},
      {ItemSubtype::eyeshadow, {"app_eyeshadow_r", "app_eyeshadow_l"}},
      {ItemSubtype::eyeliner, {"app_eyeliner_r", "app_eyeliner_l"}},
      {ItemSubtype::brush, {"app_brush_l", "app_brush_r"}},
      {ItemSubtype::nose, {"app_nose"}},
      {ItemSubtype::mouth, {"app_mouth"}},
      {ItemSubtype::mustache, {"app_mustache"}},
      {ItemSubtype::hat, {"cos_hat"}},
      {ItemSubtype::upper,
       {"cos_shirt_upper", "cos_hand_r", "cos_arm_lower_r", "cos_arm_upper_r", "cos_shoulder_r", "cos_shirt_mid",
        "cos_shoulder_l", "cos_arm_upper_l", "cos_arm_lower_l", "cos_hand_l"}},
      {ItemSubtype::lower, {"cos_lower", "cos_leg_lower_r", "cos_leg_upper_r", "cos_leg_lower_l", "cos_leg_upper_l"}},
      {ItemSubtype::shoes, {"cos_shoes_r", "cos_shoes_l"}},
      {ItemSubtype::glasses, {"cos_glasses"}},
      {ItemSubtype::earring, {"cos_earring"}},
      {ItemSubtype::facelow, {"cos_face_low"}},
      {ItemSubtype::necklace, {"cos_necklace"}},
      {ItemSubtype::toolR, {"cos_tool_r"}},
      {ItemSubtype::toolL, {"cos_tool_l"}},
      {ItemSubtype::ringR, {"cos_ring_r"}},
      {ItemSubtype::ringL, {"cos_ring_l"}},
      {ItemSubtype::wing, {"cos_wing_r", "cos_wing_l"}},
      {ItemSubtype::tail, {"cos_tail"}},
      {ItemSubtype::bag, {"cos_bag"}},
      {ItemSubtype::flag, {"cos_flag"}},
      {ItemSubtype::spirit, {"cos_spirit"}},
  };
  return table;
}

const AvatarSkinBuilder::SlotTable& AvatarSkinBuilder::subtypeToSlotNameForColor() {
  // Derived once, on first use, from the main table, so a new skin or appearance row there is
  // coloured without a change here. Costume rows drop out, because costume parts get their colour
  // from the blend instead.
  static const SlotTable table = [] {
    SlotTable out;
    for (const auto& [subtype, slots] : subtypeToSlotName()) {
      const ItemType type = Lumaville::ItemSubtypeExtension::ToItemType(subtype);
      if (type != ItemType::skin && type != ItemType::appearance) continue;
      if (subtype == ItemSubtype::eyes) {
        // Lashes and the white of the eye are left out, so ApplyColor does not touch those slots
        // when the eyes have a colour.
        out.push_back({subtype, {"app_eyes_r", "app_eyes_l"}});
      } else if (subtype == ItemSubtype::hair) {
        // The second hair slot is left out in the same way and keeps whatever colour it has.
        out.push_back({subtype, {"app_hair_01", "app_hair_03"}});
      } else {
        out.push_back({subtype, slots});
      }
    }
    return out;
  }();
  return table;
}

// The subtypes whose slots SkinWithoutFace empties. Membership acts through the slot table:
// `eyesclose` and `eyewhite` have no row there, so they add no slot, while the white of the eye
// goes with `eyes`. Hair and head are not listed and therefore stay.
const std::vector<ItemSubtype>& AvatarSkinBuilder::ignoreOnEmotion() {
  static const std::vector<ItemSubtype> list = {ItemSubtype::eyes,     ItemSubtype::eyesclose, ItemSubtype::eyebrow,
                                                ItemSubtype::eyeliner, ItemSubtype::eyeshadow, ItemSubtype::brush,
                                                ItemSubtype::nose,     ItemSubtype::mouth,     ItemSubtype::mustache,
                                                ItemSubtype::eyewhite};
  return list;
}

// Prepares the fixed data that the builds share: the slot names, the replaceable attachments and
// the face slots. The skeleton has to show its template skin already, because `skeleton.skin()` is
// read here and its attachments decide what can be replaced.
AvatarSkinBuilder::AvatarSkinBuilder(const sk::Skeleton& skeleton, const lv::engine::Material& defaultMaterial,
                                     std::shared_ptr<lv::engine::Material> blitMaterial)
    : defaultSkin_(skeleton.skin()),
      defaultMaterial_(std::make_shared<lv::engine::Material>(defaultMaterial)),
      blitMaterial_(std::move(blitMaterial)) {
  // An empty skin stands in for a missing one, so later code can use `defaultSkin_` without a null
  // test; no attachment is then found to replace.
  if (!defaultSkin_) defaultSkin_ = std::make_shared<sk::Skin>("template");
  slotIndexByName_.reserve(skeleton.slots().size());
  for (const auto& slot : skeleton.slots()) slotIndexByName_.emplace_back(slot.name(), slot.index());
  // The first slot of each name.
  std::unordered_map<std::string_view, int> indexByName;
  indexByName.reserve(slotIndexByName_.size());
  // The keys are views into the strings of `slotIndexByName_`, so that vector must not change
  // while the map is in use. `try_emplace` keeps the first index when a name repeats.
  for (const auto& [n, i] : slotIndexByName_) indexByName.try_emplace(n, i);
  auto indexOf = [&indexByName](const std::string& name) {
    const auto it = indexByName.find(name);
    return it == indexByName.end() ? -1 : it->second;
  };
  for (const auto& [subtype, slots] : subtypeToSlotName()) {
    const bool emotion = std::find(ignoreOnEmotion().begin(), ignoreOnEmotion().end(), subtype) != ignoreOnEmotion().end();
    for (const auto& name : slots) {
      const int index = indexOf(name);
      if (index < 0) continue;
      const auto entries = defaultSkin_->GetAttachments(index);
      for (std::size_t k = 0; k < entries.size(); ++k) {
        // One entry per template attachment, not per slot: a slot with two attachments yields two
        // entries, with `k` 0 and 1. `k` is kept for the sort below.
        replaceAttachments_.push_back({subtype, index, entries[k].name, static_cast<int>(k)});
        // An index is added once per attachment and can repeat, which does no harm as the list is
        // only searched.
        if (emotion) emotionDiableSlotIndex_.push_back(index);
      }
    }
  }
  // Slots last to first and, within a slot, its attachments last to first (entries of the same
  // place keep their order): their places are sorted, then the entries moved into that order.
  struct Place {
    int slot;
    int skin;
    std::size_t at;
  };
  std::vector<Place> places;
  places.reserve(replaceAttachments_.size());
  for (std::size_t i = 0; i < replaceAttachments_.size(); ++i) {
    places.push_back({replaceAttachments_[i].SlotIndex, replaceAttachments_[i].SkinIndex, i});
  }
  // The weight of 1000 puts the slot before the attachment position, as long as positions differ
  // by less than 1000. Slot 12 position 0 against slot 11 position 3 gives -1000 + 3 = -997, so
  // slot 12 comes first. Within slot 12, position 2 against 0 gives -2, so position 2 comes first.
  std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
    return (b.slot - a.slot) * 1000 + (b.skin - a.skin) < 0;
  });
  std::vector<ReplaceAttachment> sorted;
  sorted.reserve(replaceAttachments_.size());
  // Each `at` occurs once in `places`, so each entry is moved from exactly once. The builds and
  // listings follow the resulting order.
  for (const Place& place : places) sorted.push_back(std::move(replaceAttachments_[place.at]));
  replaceAttachments_ = std::move(sorted);
}

// The path doubles as the key for IAvatarPartImages::Find, so listing and building must both go
// through here. A costume subtype printed as "hat", master id "M" and attachment "front" give
// "Graphic/avatar/costume/hat/M_front.png" under the root; a functional subtype gets
// "hat/sprite/M_front.png".
std::string AvatarSkinBuilder::SubtypePath(const ItemId& id, const std::string& attachment) {
  const bool functional = FunctionalSkinConvertionConfigure::IsFunctionalSubtype(id.Subtype);
  return std::string(kRoot) + "Graphic/avatar/" + TypeName(id.Subtype) + "/" + lv::EnumToString(id.Subtype) +
         (functional ? "/sprite/" : "/") + id.MasterId + "_" + attachment + ".png";
}

// Patterns are filed by attachment and pattern id, without the item, so items can share them:
// "front" with pattern "p1" gives "front_p1.png". Callers test HasPattern before asking.
std::string AvatarSkinBuilder::PatternPath(const ItemId& id, const std::string& attachment) {
  return std::string(kRoot) + "Graphic/avatar/pattern/" + attachment + "_" + id.PatternId.value_or("") + ".png";
}

// Differs from the part path in its "_color" ending and in having no sprite folder for functional
// subtypes.
std::string AvatarSkinBuilder::MaskPath(const ItemId& id, const std::string& attachment) {
  return std::string(kRoot) + "Graphic/avatar/" + TypeName(id.Subtype) + "/" + lv::EnumToString(id.Subtype) + "/" +
         id.MasterId + "_" + attachment + "_color.png";
}

// Must name the pictures that GetAttachmentSprite will look up, under the same conditions. A
// picture asked for there but not listed here would not be loaded for the build.
void AvatarSkinBuilder::ListPaths(const ReplaceAttachment& element, const ItemId& id, std::vector<std::string>& paths) const {
  if (!id.IsEmpty()) paths.push_back(SubtypePath(id, element.AttachmentName));
  if (Lumaville::ItemSubtypeExtension::ToItemType(id.Subtype) != ItemType::costume) return;
  if (id.HasPattern()) paths.push_back(PatternPath(id, element.AttachmentName));
  if (id.HasColor()) paths.push_back(MaskPath(id, element.AttachmentName));
}

std::vector<std::string> AvatarSkinBuilder::ListAssetPartForAvatar(const Lumaville::AvatarDataV2& avatar, bool forceStatic) const {
  std::vector<std::string> paths;
  for (const auto& element : replaceAttachments_) {
    const auto& slot = avatar[element.Subtype];
    if (!slot || slot->empty()) continue;
    // The same `forceStatic` has to be given to the listing and to the build, or the build may
    // look for another item's pictures than the ones listed. The id is parsed again for each
    // attachment, so a bad one is logged once per attachment.
    const std::string raw = forceStatic ? *slot : CoverDefaultForFunctionalItemSkin(*slot, element.Subtype);
    ItemId id;
    if (!TryParseForBuild(raw, id)) continue;
    ListPaths(element, id, paths);
  }
  return paths;
}

std::vector<std::string> AvatarSkinBuilder::ListAssetPartForItemId(const ItemId& id) const {
  std::vector<std::string> paths;
  // A short id gives an empty list without a log entry, unlike the listing of a whole record.
  if (lv::Utf16Length(id.RawId) < 8) return paths;
  for (const auto& element : replaceAttachments_) {
    if (element.Subtype == id.Subtype) ListPaths(element, id, paths);
  }
  return paths;
}

bool AvatarSkinBuilder::IsNormalItemSkin(const std::string& itemId) {
  const auto item = Lumaville::AvatarTown::Database().ItemDataContainer().GetItemDataByItemId(itemId);
  // An item the database does not know counts as normal, so its own id is built.
  if (!item) return true;
  return SkinCommnadFuncExtention::ToSkinCommandFunc(item->masterItem.ItemFunction()) == SkinCommnadFunc::normal;
}

std::string AvatarSkinBuilder::CoverDefaultForFunctionalItemSkin(const std::string& itemId, ItemSubtype subtype) {
  if (IsNormalItemSkin(itemId)) return itemId;
  // A functional item whose subtype has no default id keeps its own id.
  return FunctionalSkinConvertionConfigure::DefaultIdOf(subtype).value_or(itemId);
}

// Finds the part picture first and blends only when there is something to blend. The result is
// either the loaded sprite itself, shared with other users, or a new sprite over a new texture.
std::shared_ptr<lv::engine::Sprite> AvatarSkinBuilder::GetAttachmentSprite(
    const IAvatarPartImages& images, const ItemId& id, const std::string& attachmentName,
    std::vector<std::shared_ptr<lv::engine::Texture2D>>& made) const {
  auto base = images.Find(SubtypePath(id, attachmentName));
  if (!base || Lumaville::ItemSubtypeExtension::ToItemType(id.Subtype) != ItemType::costume) return base;
  std::shared_ptr<lv::engine::Sprite> mask, pattern;
  if (id.HasColor()) mask = images.Find(MaskPath(id, attachmentName));
  if (id.HasPattern()) pattern = images.Find(PatternPath(id, attachmentName));
  // A mask or pattern that was not loaded is treated like one the item does not have. With
  // neither, the plain part picture serves and no texture is made.
  if (!mask && !pattern) return base;
  const auto& baseTexture = base->texture();
  auto output = std::make_shared<lv::engine::Texture2D>(baseTexture->width(), baseTexture->height(),
                                                        lv::engine::TextureFormat::RGBA32, false);
  output->name = base->name;
  if (blitMaterial_) {
    CreateMaskTexture(*blitMaterial_, baseTexture, mask ? mask->texture() : nullptr, pattern ? pattern->texture() : nullptr,
                      id.Color(), *output);
  }
  made.push_back(output);
  // The pivot is the centre, and the base's pixels per unit are taken over so the blended part
  // keeps its size: 128 pixels at 100 per unit stay 1.28 units wide.
  auto sprite = lv::engine::Sprite::Create(
      output, lv::engine::Rect(0, 0, static_cast<float>(output->width()), static_cast<float>(output->height())), {0.5f, 0.5f},
      base->pixelsPerUnit());
  sprite->name = base->name;
  return sprite;
}

// Leaves one attachment in one of three states: the template's attachment carrying the item's
// picture, the plain template attachment for an empty id, or none when an item is named but its
// picture or template is absent.
void AvatarSkinBuilder::UpdateAttachment(const IAvatarPartImages& images, sk::Skin& skin, const ReplaceAttachment& element,
                                         const ItemId& id, std::vector<std::shared_ptr<lv::engine::Texture2D>>& made) const {
  auto image = GetAttachmentSprite(images, id, element.AttachmentName, made);
  auto tmpl = defaultSkin_->GetAttachment(element.SlotIndex, element.AttachmentName);
  if (image && tmpl) {
    sk::RemapOptions options;
    options.premultiplyAlpha = false;
    options.cloneMeshAsLinked = true;
    options.useOriginalRegionSize = false;
    options.pivotShiftsVertices = true;
    options.useOriginalRegionScale = false;
    // The template attachment is cloned because it belongs to `defaultSkin_`, which later builds
    // copy again; changing it in place would carry one avatar's picture into the next.
    skin.SetAttachment(element.SlotIndex, element.AttachmentName, sk::GetRemappedClone(*tmpl, image, *defaultMaterial_, options));
  } else if (id.IsEmpty()) {
    skin.SetAttachment(element.SlotIndex, element.AttachmentName, tmpl);
  } else {
    // Removed instead of left, since the copied skin still holds the template part and it would
    // show in the item's place.
    skin.RemoveAttachment(element.SlotIndex, element.AttachmentName);
  }
}

lv::engine::Task<AvatarSkin> AvatarSkinBuilder::BuildAvatarSkin(Lumaville::AvatarDataV2 avatar, int maxAtlasSize, int padding,
                                                                std::shared_ptr<const IAvatarPartImages> images,
                                                                lv::engine::CancellationToken token, bool forceStatic) {
  std::vector<std::pair<ReplaceAttachment, ItemId>> work;
  for (const auto& element : replaceAttachments_) {
    // Head entries are not replaced, so the slots of the body keep the template's attachments.
    if (element.Subtype == ItemSubtype::head) continue;
    const auto& slot = avatar[element.Subtype];
    if (!slot || slot->empty()) continue;
    const std::string raw = forceStatic ? *slot : CoverDefaultForFunctionalItemSkin(*slot, element.Subtype);
    ItemId id;
    if (TryParseForBuild(raw, id)) work.emplace_back(element, std::move(id));
  }
  AvatarSkin result = co_await BuildAndRepack("Custom skin", std::move(work), maxAtlasSize, padding, images, token);
  co_return result;
}

lv::engine::Task<AvatarSkin> AvatarSkinBuilder::BuildItemSkin(std::string itemId, int maxAtlasSize, int padding,
                                                              std::shared_ptr<const IAvatarPartImages> images,
                                                              lv::engine::CancellationToken token) {
  std::vector<std::pair<ReplaceAttachment, ItemId>> work;
  ItemId id;
  // An id that cannot be used leaves `work` empty; the build still runs and returns the repacked
  // template skin.
  if (TryParseForBuild(itemId, id)) {
    for (const auto& element : replaceAttachments_) {
      if (element.Subtype == id.Subtype) work.emplace_back(element, id);
    }
  }
  AvatarSkin result = co_await BuildAndRepack("Item skin", std::move(work), maxAtlasSize, padding, images, token);
  co_return result;
}

lv::engine::Task<AvatarSkin> AvatarSkinBuilder::BuildAndRepack(std::string skinName,
                                                               std::vector<std::pair<ReplaceAttachment, ItemId>> work,
                                                               int maxAtlasSize, int padding,
                                                               std::shared_ptr<const IAvatarPartImages> images,
                                                               lv::engine::CancellationToken token) {
  auto skin = std::make_shared<sk::Skin>(skinName);
  // Working on a copy means slots without work keep their template attachments, and the template
  // itself stays as it was.
  skin->CopySkin(*defaultSkin_);
  // Blended pictures stay alive until the repack has copied them.
  std::vector<std::shared_ptr<lv::engine::Texture2D>> made;
  int step = 0;
  for (const auto& [element, id] : work) {
    // Without pictures the copy stays untouched, though the steps are still counted.
    if (images) UpdateAttachment(*images, *skin, element, id, made);
    // The count is raised before the test, so a frame ends after every 17th entry: 40 entries
    // pause after 17 and 34, and the last 6 run on into Finish. The token is not read in this
    // loop; a cancellation takes effect in Finish.
    if (++step > StepCount) {
      step = 0;
      co_await lv::engine::NextFrame();
    }
  }
  AvatarSkin result = co_await Finish(skin, maxAtlasSize, padding, token);
  co_return result;
}

// Packs the assembled skin into its atlas, with frames before and after to spread the load.
// Cancellation leaves as an exception, so the caller gets either a complete skin or none.
lv::engine::Task<AvatarSkin> AvatarSkinBuilder::Finish(std::shared_ptr<sk::Skin> skin, int maxAtlasSize, int padding,
                                                       lv::engine::CancellationToken token) {
  token.ThrowIfCancellationRequested();
  co_await lv::engine::NextFrame();
  // Asked again after the frame, so a build cancelled during the wait does not go on to the
  // repack.
  token.ThrowIfCancellationRequested();
  sk::RepackOptions options;
  options.maxAtlasSize = maxAtlasSize;
  options.padding = padding;
  options.clearCache = true;
  auto repacked = sk::SkinRepacker::GetRepackedSkin(*skin, "Avatar", *defaultMaterial_, options);
  AvatarSkin result;
  result.Skin = repacked.skin;
  result.Material = repacked.material;
  result.Texture = repacked.texture;
  co_await lv::engine::NextFrame();
  token.ThrowIfCancellationRequested();
  co_await Lumaville::MemoryUtils::ReleaseAssetsStepButForgetUnloadAssetsAsync();
  // Compression comes last, when the atlas has had a frame since the repack.
  result.CompessTexture();
  // The result holds its own pointers by now, so the repacker's cache is not needed to keep it
  // alive.
  sk::SkinRepacker::ClearCache();
  co_return result;
}

// The attachments are shared with the source skin, not cloned, so a change to one shows in both.
std::shared_ptr<sk::Skin> AvatarSkinBuilder::SkinWithoutFace(const sk::Skin& skin) const {
  auto out = std::make_shared<sk::Skin>("EmotionSkin");
  for (const auto& b : skin.bones()) out->AddBone(b);
  for (const auto& c : skin.constraints()) out->AddConstraint(c);
  for (const auto& e : skin.GetAttachments()) {
    // Slots are compared by index, so `skin` must belong to a skeleton with the same slot order as
    // the template.
    if (std::find(emotionDiableSlotIndex_.begin(), emotionDiableSlotIndex_.end(), e.slotIndex) != emotionDiableSlotIndex_.end()) continue;
    out->SetAttachment(e.slotIndex, e.name, e.attachment);
  }
  return out;
}

// Sets a colour in both cases, because a live skeleton keeps the colour of the last avatar: an
// absent slot, an id that does not parse or an item without colour goes back to white.
void AvatarSkinBuilder::ApplyColor(const Lumaville::AvatarDataV2& avatar, sk::Skeleton& skeleton) const {
  for (const auto& [subtype, slots] : subtypeToSlotNameForColor()) {
    ItemId id;
    const auto& slot = avatar[subtype];
    const bool parsed = slot && ItemId::TryParse(*slot, id);
    for (const auto& name : slots) {
      // A name the template skeleton lacks is passed over; the null test below covers a live
      // skeleton that differs from it.
      if (std::none_of(slotIndexByName_.begin(), slotIndexByName_.end(), [&](const auto& p) { return p.first == name; })) continue;
      if (auto* s = skeleton.FindSlot(name)) s->color = parsed && id.HasColor() ? id.Color() : lv::engine::Color::white();
    }
  }
}

}  // namespace Orvenic::Hollowmere::Avatar
