// The emotes of the embedded world against its content: every action and face emote of the master
// data has its animation, named by its master item id, on the avatar's body or face skeleton, and
// the world's floor sit is named so that it turns into the floor sit's item id.
#include <gtest/gtest.h>

#include "avatar/avatar_templates.hpp"
#include "avatar/emotes/emotion_types.hpp"
#include "data/item_data_container.hpp"
#include "data/item_utils.hpp"
#include "emote_fixture.hpp"
#include "engine/skeleton/skeleton_data.hpp"

namespace Lumaville::test {
namespace {

using ::Orvenic::Hollowmere::Avatar::AvatarTemplates;

class EmoteContentTest : public EmoteFixture {};

TEST_F(EmoteContentTest, EveryEmoteHasItsAnimationAndTheFloorSitIsNamedAfterItsItem) {
  const auto body = AvatarTemplates::ContentSkeleton(AvatarTemplates::BodySkeletonPath);
  const auto face = AvatarTemplates::ContentSkeleton(AvatarTemplates::FaceSkeletonPath);
  ASSERT_NE(body, nullptr);
  ASSERT_NE(face, nullptr);
  int actions = 0;
  int faces = 0;
  for (const auto& item : GameDatabase::Instance().ItemDataContainer().GetItemDataByType(ItemType::chat)) {
    const ItemSubtype subtype = item->CategoryData().subtype;
    if (subtype == ItemSubtype::action && item->itemId != ActionEmotion::SpecialActionId) {
      ++actions;
      EXPECT_NE(body->FindAnimation(item->masterItemId), nullptr) << item->itemId;
    } else if (subtype == ItemSubtype::emoticon) {
      ++faces;
      EXPECT_NE(face->FindAnimation(item->masterItemId), nullptr) << item->itemId;
    }
  }
  EXPECT_GE(actions, 3);
  EXPECT_GE(faces, 3);

  // The world's own animation table, as the client reads it.
  DefaultAnimation::ResetForTests();
  lv::engine::Task<void> load = DefaultAnimation::InitDataAsync();
  ASSERT_TRUE(Until([&load] { return load.IsCompleted(); }));
  const std::string front = DefaultAnimation::GetDefaultForwardAnimationId(AvatarAnimationType::Sit, AvatarAnimationSubtype::Floor);
  EXPECT_EQ(ItemUtils::ConvertToNewItemId(front), ActionEmotion::SpecialActionId);
  EXPECT_NE(body->FindAnimation(front), nullptr);
  EXPECT_NE(body->FindAnimation(DefaultAnimation::GetDefaultBackwardAnimationId(AvatarAnimationType::Sit, AvatarAnimationSubtype::Floor)),
            nullptr);
}

}  // namespace
}  // namespace Lumaville::test
