/*
 * Sets up a world in which a detail sheet can be opened and read back as plain text. SetUp builds
 * on the HUD fixture, fills the text tables, starts the content host and registers the templates,
 * in that order, before a test opens anything. A test then usually sets the player's record, calls
 * Open, and inspects the panel through Read or RewardBoxes, which both walk the children of its
 * main layout. The panel pointers belong to the engine and are of use only while the sheet is
 * open.
 */
#pragma once
// The detail sheets on the embedded world: the HUD fixture's world and loaded player, the sheet's
// texts, the navigator with the detail panel's template, and the reads of a sheet's boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/client_town.hpp"
#include "app/detail/common_detail_panel.hpp"
#include "app/detail/detail_modules.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "content/sprite_loader.hpp"
#include "support/temp_data_dir.hpp"
#include "support/world_content.hpp"
#include "player/reward_display.hpp"
#include "social/profile/target_profile_data.hpp"
#include "tests/app/hud/hud_fixture.hpp"
#include "localization/localization_type.hpp"
#include "ui/navigation/navigator_canvas.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville::test {

class DetailFixture : public HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be checked
    // here before the rest relies on the world.
    if (HasFatalFailure()) return;
    TargetProfileData::Clear();
    // Both languages get the same tables, so the expected strings hold whichever of the two is
    // active.
    for (auto language : {lv::engine::SystemLanguage::Thai, lv::engine::SystemLanguage::English}) {
      LocalizationSystem::SetTable(language, SheetTexts());
      LocalizationSystem::SetTable(language, LocalizationType::Vip,
                                   {{"vip001", "Bronze perks"}, {"vip002", "Silver perks"}, {"vip003", "Gold perks"}});
      LocalizationSystem::SetTable(language, LocalizationType::SkillEffect,
                                   {{"skl_career1a_Description", "Career 1 active"},
                                    {"skl_couple001_Description", "Couple perk 1"},
                                    {"skl_couple002_Description", "Couple perk 2"}});
      LocalizationSystem::SetTable(language, LocalizationType::ItemName,
                                   {{"cht10001__", "Star hat"}, {"cht20002_ff6699_", "Pink hat"},
                                    {"ecs00001__", "Club badge"}, {"frm00001", "Fisher's cap"}});
    }
    StartContent();
    // The navigator's canvas and the panel are made from registered templates, so both
    // registrations precede the first Open.
    RegisterNavigatorCanvasTemplate();
    CommonDetailPanel::RegisterTemplate();
    // The features open the sheets through the client's doors, as in the client.
    HandClientTown();
    ASSERT_NE(SceneNavigator::Instance(), nullptr);
  }
  // The client's doors are taken back while the world still exists, and the content host stops
  // last, after the HUD and the sprite loader have let go of it.
  void TearDown() override {
    TakeBackClientTown();
    RewardSetDisplay::ResetDisplayForTests();
    TargetProfileData::Clear();
    HudFixture::TearDown();
    SpriteLoader::ResetForTests();
    content.Stop();
  }

  // The world's content on a local host, its catalog read: the sheets' icons and reward views.
  void StartContent() {
    // The host gets the fixture's own wait function, because its work runs on the test's loop: a
    // plain blocking wait would stop the loop it is waiting for.
    ASSERT_TRUE(content.Start(contentDir.Path(), loop_, [this](const std::function<bool()>& done) { return TickUntilReal(done); }));
  }

  // Starts from the HUD fixture's texts and adds the sheets' keys. The {0} in the tier text is
  // filled by the caller, so career tier 1 reads "Tier 1".
  static LocalizationSystem::Table SheetTexts() {
    LocalizationSystem::Table texts = Texts();
    for (auto& entry : LocalizationSystem::Table{{"menu_index_vip", "VIP"},
                                                {"properties_bonus", "Bonus"},
                                                {"properties_rewards", "Rewards"},
                                                {"career_bonus", "Career bonus"},
                                                {"properties_tier", "Tier {0}"},
                                                {"properties_activate_bonus", "Active bonus"},
                                                {"properties_passive_bonus", "Passive bonus"},
                                                {"menu_couple_relationship", "Couples"},
                                                {"menu_couple_level", "Couple level"},
                                                {"menu_index_popular", "Popularity"},
                                                {"menu_house_fame", "House fame"},
                                                {"car_0001", "Fisher"},
                                                {"noti_get_reward", "You get "},
                                                {"head", "head items"},
                                                {"pop_icon_00", "Newcomer"},
                                                {"pop_icon_03", "Star"}}) {
      texts.insert(entry);
    }
    return texts;
  }

  // Opens the sheet through the navigator and lets its layout finish.
  CommonDetailPanel* Open(CommonDetailPanel::eDetailModule module, OpenNodeParameters parameters = {}) {
    CommonDetailPanel::Display(module, std::move(parameters));
    NavigationNode* node = SceneNavigator::Instance()->Record(Node::CommonDetail).nodeObject;
    // Null when nothing opened or when the node is of another type; tests assert on it before they
    // use the panel.
    auto* panel = dynamic_cast<CommonDetailPanel*>(node);
    // The layout needs ticks to settle, so sizes, scroll position and the content's alpha are
    // valid only after these three.
    Ticks(3);
    return panel;
  }

  // The boxes of a list-mode sheet as the player reads them, one line each: "title: <title> |
  // <subtitle>", "desc: <header> | <text>", "reward: <header> | <state>", "line".
  static std::vector<std::string> Read(const CommonDetailPanel& panel) {
    std::vector<std::string> lines;
    // A panel without a main layout reads as an empty list; the null check sits in the loop
    // condition.
    lv::engine::RectTransform* list = panel.mainLayout.Get();
    for (int i = 0; list != nullptr && i < list->childCount(); ++i) {
      lv::engine::GameObject* child = list->GetChild(i)->gameObject();
      if (!child->activeSelf()) continue;
      // The kind of box is told by its component. An active child with none of the three counts as
      // a separator, so a new kind of box would read as "line" until it gets a branch here.
      if (auto* title = child->GetComponent<TitleBoxSubModule>()) {
        lines.push_back("title: " + title->titleLabel1->text() + " | " + title->titleLabel2->text());
      } else if (auto* desc = child->GetComponent<DescriptionBoxSubModule>()) {
        lines.push_back("desc: " + desc->descHeader->text() + " | " + desc->descLabel->text());
      } else if (auto* reward = child->GetComponent<RewardBoxSubModule>()) {
        lines.push_back("reward: " + reward->rewardHeader->text() + " | " +
                        std::string(lv::EnumName(reward->ClaimState())));
      } else {
        lines.push_back("line");
      }
    }
    return lines;
  }
  // In child order, so an index matches the tier or step. Unlike Read, it does not skip inactive
  // children.
  static std::vector<RewardBoxSubModule*> RewardBoxes(const CommonDetailPanel& panel) {
    std::vector<RewardBoxSubModule*> boxes;
    lv::engine::RectTransform* list = panel.mainLayout.Get();
    for (int i = 0; list != nullptr && i < list->childCount(); ++i) {
      if (auto* box = list->GetChild(i)->gameObject()->GetComponent<RewardBoxSubModule>()) boxes.push_back(box);
    }
    return boxes;
  }
  // The player's VIP points and claimed tiers, in the world and in the client.
  void SetVip(std::int64_t points, std::int64_t rank) {
    // Points and rank are stored in different parts of the record but set in one edit, so a sheet
    // never sees one without the other.
    EditRecord([&](boost::json::object& info) {
      Server::ObjectMember(info, "activities")["vipPoint"] = points;
      Server::ObjectMember(info, "rewardCount")["vipRank"] = rank;
    });
  }

  // Declared before the host that serves it: members are destroyed in reverse order, so the
  // directory outlives the host.
  lv::test::TempDataDir contentDir;
  lv::test::WorldContent content;
};

}  // namespace Lumaville::test
