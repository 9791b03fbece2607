// The embedded world's avatar skeletons have every animation the client plays on them, and each
// of them moves the figure: the body's walks swing its legs, its emotes move its arms.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "content/pin_asset.hpp"
#include "data/source_tree.hpp"
#include "engine/skeleton/skeleton_data.hpp"
#include "services/content/assets.hpp"
#include "support/content_fixture.hpp"

namespace Orvenic::Hollowmere::Avatar {
namespace {

namespace content = lv::services::content;
namespace addressable = Lumaville::Orvenic::Hollowmere::Addressable;
namespace sk = lv::engine::skeleton;

boost::json::value ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return boost::json::parse(text.str());
}

std::string Text(const boost::json::object& o, const char* key) {
  const auto* v = o.if_contains(key);
  return v && v->is_string() ? std::string(v->as_string()) : std::string();
}

// The body's animation names the client plays: the avatar animation table (idles, walks, runs,
// sits, the gathering spots' and party games' looks), the work board's actions, the NPCs' actions,
// and the plain idle and walk of the NPCs and the cutscenes.
std::set<std::string> PlayedOnTheBody() {
  std::set<std::string> names{"idle", "walk"};
  const auto resources = Lumaville::test::ResourcesFolder();
  const boost::json::value table = ReadJson(resources / "Data/Avatar/AvatarAnimations.json");
  for (const auto& a : table.at("AvatarAnimations").as_array()) names.insert(Text(a.as_object(), "animationId"));
  const boost::json::value works = ReadJson(resources / "Data/WorkAnimationData.json");
  for (const auto& w : works.as_array()) names.insert(Text(w.as_object(), "action"));
  const boost::json::value npcs = ReadJson(resources / "Data/CharacterLoadedSpineData.json");
  for (const auto& npc : npcs.as_array()) {
    std::stringstream actions(Text(npc.as_object(), "action"));
    for (std::string a; std::getline(actions, a, ',');) names.insert(a);
  }
  names.erase("");
  return names;
}

// The master data's emote items of a category (their master item ids).
std::set<std::string> EmoteItems(const char* category) {
  std::set<std::string> ids;
  const boost::json::value items = ReadJson(Lumaville::test::MasterdataFolder() / "Static/ItemPrototypes.json");
  for (const auto& [key, item] : items.as_object()) {
    const auto& o = item.as_object();
    const auto* master = o.if_contains("masterItem");
    if (master && master->is_object() && Text(master->as_object(), "categoryId") == category)
      ids.insert(Text(o, "masterItemId"));
  }
  return ids;
}

bool KeysBone(const sk::SkeletonData& data, const sk::AnimationData& animation, const char* bone) {
  const sk::BoneTimeline* t = animation.TimelineOf(data.FindBoneIndex(bone));
  return t && (!t->rotate.empty() || !t->translate.empty());
}

class AvatarAnimationContentTest : public lv::test::ContentFixture {
 protected:
  void SetUp() override { BringUpCatalog(); }
  std::shared_ptr<const sk::SkeletonData> Load(const std::string& address) {
    auto pin = addressable::PinAsset<content::SkeletonDataAsset>::LoadAssetAsync(address);
    auto result = pin.GetResultOrDefaultAsync();
    EXPECT_TRUE(WaitTask(result));
    auto asset = result.GetResult();
    pin.Dispose();
    return asset ? asset->data() : nullptr;
  }
};

TEST_F(AvatarAnimationContentTest, EveryPlayedNameIsAnAnimationThatMovesTheFigure) {
  auto body = Load("Assets/QvResources/Graphic/avatar/skeleton/Avatar.json");
  auto face = Load("Assets/QvResources/Graphic/avatar/skeleton/AvatarFace.json");
  ASSERT_NE(body, nullptr);
  ASSERT_NE(face, nullptr);
  std::set<std::string> onBody = PlayedOnTheBody();
  ASSERT_GT(onBody.size(), 20u);
  // An action emote plays under its master item id; a sitting one by its facings.
  for (const std::string& id : EmoteItems("eca"))
    onBody.insert(body->FindAnimation(id + "_front") ? id + "_front" : id);
  for (const std::string& name : onBody) {
    SCOPED_TRACE(name);
    const sk::AnimationData* a = body->FindAnimation(name);
    ASSERT_NE(a, nullptr) << "the body has no animation " << name;
    EXPECT_GT(a->duration, 0);
    EXPECT_FALSE(a->bones.empty()) << "it moves no bone";
  }
  std::set<std::string> onFace = EmoteItems("ece");
  const boost::json::value npcs = ReadJson(Lumaville::test::ResourcesFolder() / "Data/CharacterLoadedSpineData.json");
  for (const auto& npc : npcs.as_array()) {
    std::stringstream emotions(Text(npc.as_object(), "emotion"));
    for (std::string e; std::getline(emotions, e, ',');) onFace.insert(e);
  }
  ASSERT_FALSE(onFace.empty());
  for (const std::string& name : onFace) {
    SCOPED_TRACE(name);
    EXPECT_NE(face->FindAnimation(name), nullptr) << "the face has no animation " << name;
  }
  // Walking and running swing both legs and the arms; emotes and actions move an arm.
  for (const char* name : {"walk_front", "walk_back", "run_front", "walk"}) {
    SCOPED_TRACE(name);
    const sk::AnimationData& a = *body->FindAnimation(name);
    for (const char* bone : {"leg_upper_r", "leg_upper_l", "arm_upper_r", "arm_upper_l"})
      EXPECT_TRUE(KeysBone(*body, a, bone)) << bone;
  }
  for (const std::string& id : EmoteItems("eca")) {
    const std::string name = body->FindAnimation(id) ? id : id + "_front";
    SCOPED_TRACE(name);
    const sk::AnimationData& a = *body->FindAnimation(name);
    EXPECT_TRUE(KeysBone(*body, a, "arm_upper_r") || KeysBone(*body, a, "arm_upper_l"));
  }
}

}  // namespace
}  // namespace Orvenic::Hollowmere::Avatar
