/*
 * Builds everything a skin test needs in memory, so no content has to be loaded. The skeleton is
 * written as JSON and parsed, and the same data serves as the loader's template and as the hat's
 * skeleton. Pictures live in a map keyed by path that is handed to the loader at construction, and
 * a test fills it through the fixture before asking for a skin. A path left unfilled gives a null
 * sprite. The loader's quality level is static, so the fixture sets it on the way in and again on
 * the way out.
 */
#pragma once
// A template skeleton with the slots of several item subtypes, part pictures made in memory and a
// picture source over them, for tests of avatar skins.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "avatar/build/avatar_skin_builder.hpp"
#include "avatar/build/avatar_skin_load_controller.hpp"
#include "avatar/ui/mask_part_avatar.hpp"
#include "core/memory_utils.hpp"
#include "data/default_animation.hpp"
#include "data/item_id.hpp"
#include "engine/game_object.hpp"
#include "engine/material.hpp"
#include "engine/skeleton/skeleton_data.hpp"
#include "support/engine_fixture.hpp"
#include "engine/math.hpp"
#include "engine/sprite.hpp"
#include "engine/texture.hpp"

namespace Orvenic::Hollowmere::Avatar {

using lv::engine::Color32;

// Slots of several subtypes with two template attachments each ("a" and "b"), the skin slots with
// one, and a slot no table names.
inline std::string TemplateJson() {
  // Each name is both a slot and the stem of its two attachments: "cos_hat" gets "cos_hat_a" and
  // "cos_hat_b".
  const std::vector<std::string> twoEach = {"app_hair_01", "app_hair_02", "app_hair_03", "app_eyes_r", "app_eyes_l",
                                            "app_mouth", "cos_hat", "cos_shirt_upper", "cos_hand_r", "cos_arm_lower_r",
                                            "cos_arm_upper_r", "cos_shoulder_r", "cos_shirt_mid", "cos_shoulder_l",
                                            "cos_arm_upper_l", "cos_arm_lower_l", "cos_hand_l", "cos_lower",
                                            "cos_leg_lower_r", "cos_leg_upper_r", "cos_leg_lower_l", "cos_leg_upper_l",
                                            "cos_wing_r"};
  std::string slots, attachments;
  // Appends one slot and its attachments to the two JSON lists. The first name becomes the slot's
  // setup attachment, so the list must not be empty. A comma is written before an element only if
  // the list already has text, which keeps the JSON valid without trimming.
  auto add = [&](const std::string& slot, const std::vector<std::string>& names) {
    slots += std::string(slots.empty() ? "" : ",") + R"({"name":")" + slot + R"(","attachment":")" + names[0] + R"("})";
    for (const auto& n : names) {
      attachments += std::string(attachments.empty() ? "" : ",") + R"({"slot":")" + slot + R"(","name":")" + n +
                     R"(","width":8,"height":8})";
    }
  };
  add("skn_head", {"head"});
  add("skn_body_mid", {"body"});
  // Slot indexes follow the order of these calls: the two skin slots are 0 and 1, the 23 names
  // above take 2 to 24, and "shadow" is 25. Reordering them shifts the indexes.
  for (const auto& s : twoEach) add(s, {s + "_a", s + "_b"});
  add("shadow", {"shadow"});
  // All the attachments go into the "template" skin and "default" stays empty, so a skeleton has
  // to be given the template skin to find them.
  return R"({"bones":[{"name":"root"}],"slots":[)" + slots + R"(],"skins":[{"name":"default","attachments":[]},{"name":"template","attachments":[)" +
         attachments + R"(]}],"animations":[{"name":"idle","duration":1}]})";
}

// The default idle table: "idle_front" and "idle_back" (reset with DefaultAnimation::ResetForTests).
inline void InstallIdleAnimations() {
  using namespace Lumaville;
  auto row = [](AvatarAnimationDirection d, const char* id) {
    AvatarAnimation a;
    a.animationTypeData.type = AvatarAnimationType::Idle;
    a.animationTypeData.direction = d;
    a.animationId = id;
    return a;
  };
  DefaultAnimation::SetAvatarAnimations(std::make_shared<std::vector<AvatarAnimation>>(
      std::vector<AvatarAnimation>{row(AvatarAnimationDirection::Forward, "idle_front"), row(AvatarAnimationDirection::Backward, "idle_back")}));
  // Mapping comes second because it takes no argument and works on the table just set.
  DefaultAnimation::MapAvatarAnimations();
}

inline std::shared_ptr<lv::engine::Texture2D> Picture(int w, int h, Color32 c) {
  auto t = std::make_shared<lv::engine::Texture2D>(w, h, lv::engine::TextureFormat::RGBA32, false);
  // SetPixels32 gets one colour per pixel, so an 8 by 8 picture needs 64 entries.
  std::vector<Color32> px(static_cast<std::size_t>(w * h), c);
  t->SetPixels32(px);
  return t;
}

inline std::shared_ptr<lv::engine::Sprite> SpriteOf(std::shared_ptr<lv::engine::Texture2D> t) {
  // The size is read before the texture is moved into the sprite, since the pointer is empty
  // afterwards. The sprite covers the whole texture with its pivot in the centre.
  const float w = static_cast<float>(t->width()), h = static_cast<float>(t->height());
  return lv::engine::Sprite::Create(std::move(t), lv::engine::Rect(0, 0, w, h), {0.5f, 0.5f});
}

class MapImages final : public IAvatarPartImages {
 public:
  std::map<std::string, std::shared_ptr<lv::engine::Sprite>> sprites;
  std::shared_ptr<lv::engine::Sprite> Find(const std::string& path) const override {
    auto it = sprites.find(path);
    return it == sprites.end() ? nullptr : it->second;
  }
};

// A loader on the template skeleton with a builder for hats, on the virtual clock.
class LoaderFixture : public lv::test::EngineFixture {
 protected:
  LoaderFixture() {
    Lumaville::MemoryUtils::ResetForTests();
    images_ = std::make_shared<MapImages>();
    auto data = lv::engine::skeleton::SkeletonData::Parse(TemplateJson());
    auto* go = lv::engine::GameObject::Create("AvatarSkinBuilder");
    // The component belongs to its game object; loader_ only points at it.
    loader_ = go->AddComponent<AvatarSkinLoadController>();
    AvatarSkinLoadController::ItemTypeData hats;
    hats.Subtype = Lumaville::ItemSubtype::hat;
    hats.skeletonDataAsset = data;
    loader_->Initialize(data, lv::engine::Material("Spine/Skeleton"),
                        std::make_shared<lv::engine::Material>(std::string(MaskPartAvatar::kBlitShaderName)), {hats}, images_);
    AvatarSkinLoadController::SetQualityLevel(Lumaville::TextureQualityLevel::Medium);
  }
  // Puts the static quality level back, so a test that changes it does not affect the next one.
  ~LoaderFixture() override { AvatarSkinLoadController::SetQualityLevel(Lumaville::TextureQualityLevel::Medium); }

  void Provide(const std::string& raw, int size) {
    Lumaville::ItemId id = Lumaville::ItemId::Parse(raw);
    // An item is drawn from several attachments, so one picture is stored for each attachment of
    // the item's subtype. Provide("csh10001__", 8) gives every shirt attachment its own 8 by 8
    // opaque grey picture; providing the same item again replaces them.
    for (const auto& e : loader_->SkinBuilder().replaceAttachments()) {
      if (e.Subtype == id.Subtype) images_->sprites[AvatarSkinBuilder::SubtypePath(id, e.AttachmentName)] = SpriteOf(Picture(size, size, {9, 9, 9, 255}));
    }
  }
  static Lumaville::AvatarDataV2 Wearing(const char* upper) {
    Lumaville::AvatarDataV2 a;
    a.Upper = upper;
    return a;
  }

  std::shared_ptr<MapImages> images_;
  AvatarSkinLoadController* loader_ = nullptr;
};

}  // namespace Orvenic::Hollowmere::Avatar
