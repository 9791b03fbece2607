// The game's named colours, loaded once from the world's content and read by name: empty before
// the load, the detail backgrounds, the profile tables, a failed load tried again, colour codes.
#include "content/in_game_color_const.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/color_utils.hpp"
#include "support/game/content_parts_fixture.hpp"

namespace Lumaville::InGameColor {
namespace {

using lv::engine::Color;

// Dereferences the parse result without a check, so pass only codes known to parse. Expectations
// about malformed codes go through ColorConstExtension::ToColor instead, which answers them with
// clear.
Color Code(std::string_view code) { return *ColorUtils::ParseHtmlColor(code); }

// The colours are static state behind InGameColorConst, so they would carry over from one test to
// the next; the fixture resets them on both sides of each test.
class InGameColorConstTest : public lv::test::ContentPartsFixture {
 protected:
  // The reset comes first, so a test starts unloaded even when something earlier in the same
  // process had loaded the colours.
  void SetUp() override {
    InGameColorConst::ResetForTests();
    BringUpCatalog();
  }
  // Clears the static tables, then calls the base TearDown explicitly, because this override
  // replaces it and its cleanup would otherwise not run.
  void TearDown() override {
    InGameColorConst::ResetForTests();
    ContentPartsFixture::TearDown();
  }
  // Runs LoadData to its end; false when it failed.
  bool Load() {
    auto task = InGameColorConst::LoadData();
    // A faulted task still passes this wait, so a test may expect a failed load; the fault shows
    // only in the return value below.
    EXPECT_TRUE(WaitTask(task));
    return task.IsCompleted() && !task.IsFaulted();
  }
};

TEST_F(InGameColorConstTest, EverythingIsEmptyBeforeTheLoadAndNamedAfterIt) {
  // Reading before the load is allowed: single colours come back clear and the tables come back
  // empty, with no throw.
  EXPECT_FALSE(InGameColorConst::isInitailize());
  EXPECT_EQ(InGameColorConst::Active(), Color::clear());
  EXPECT_EQ(InGameColorConst::GetBgColorByDetailType(DetailImageType::gachaHairBoyB1), Color::clear());
  EXPECT_TRUE(InGameColorConst::InGameColorData().LevelColors().empty());
  EXPECT_EQ(InGameColorConst::ProfileSkinColorDatas().Count(), 0u);

  ASSERT_TRUE(Load());
  EXPECT_TRUE(InGameColorConst::isInitailize());
  // Each row holds a pointer to an accessor, so the colour is read when the loop calls it after
  // the load. The name only labels a failing row.
  struct Named {
    const char* name;
    Color (*read)();
    const char* code;
  };
  const Named named[] = {
      {"Active", &InGameColorConst::Active, "#84FF6E"},
      {"InActive", &InGameColorConst::InActive, "#8A8A8A"},
      {"QuestLabelMain", &InGameColorConst::QuestLabelMain, "#FFB23F"},
      {"DialogLabelSendGift", &InGameColorConst::DialogLabelSendGift, "#FF7FA8"},
      {"GmName", &InGameColorConst::GmName, "#FF4D4D"},
      {"SelfName", &InGameColorConst::SelfName, "#84FF6E"},
      {"WorldChat", &InGameColorConst::WorldChat, "#7FDBFF"},
      {"OtherChat", &InGameColorConst::OtherChat, "#E8E8E8"},
  };
  for (const Named& n : named) EXPECT_EQ(n.read(), Code(n.code)) << n.name;
  const InGameColorData& data = InGameColorConst::InGameColorData();
  // The last pair is the alpha: B4 is 180, so the overlay is black at 180/255, about 0.71.
  EXPECT_EQ(data.UiColor().OverlayUI, Code("#000000B4")) << "a code with alpha";
  EXPECT_EQ(data.BubbleChatColors().Npc, Code("#FFF8E1"));
  ASSERT_EQ(data.LevelColors().size(), 6u);
  EXPECT_EQ(data.LevelColors()[5], Code("#FF6E6E"));

  struct Detail {
    DetailImageType type;
    Color colour;
  };
  // Variants B1 and F1 share one background, while F2 and B2 have entries of their own. The
  // expected values come from the loaded data, so this checks the mapping from type to field and
  // not the colour codes. Types without a background give clear.
  const Detail details[] = {
      {DetailImageType::gachaHairBoyB1, data.uiColor.GachaBoy1FB},
      {DetailImageType::gachaHairBoyF1, data.uiColor.GachaBoy1FB},
      {DetailImageType::gachaHairBoyF2, data.uiColor.GachaBoy2F},
      {DetailImageType::gachaHairGirlF1, data.uiColor.GachaGirl1FB},
      {DetailImageType::gachaHairGirlB2, data.uiColor.GachaGirl2B},
      {DetailImageType::gacha19moon, Color::clear()},
      {DetailImageType::Unknown, Color::clear()},
  };
  for (const Detail& d : details) {
    EXPECT_EQ(InGameColorConst::GetBgColorByDetailType(d.type), d.colour) << static_cast<int>(d.type);
  }
  // Had the asset left these fields out, both sides of the loop above would be clear and still
  // match; this check rules that out for the first entry.
  EXPECT_NE(data.uiColor.GachaBoy1FB, Color::clear());

  // The profile tables in table order; a profile without a choice takes the first entry.
  const auto& skins = InGameColorConst::ProfileSkinColorDatas();
  ASSERT_EQ(skins.Count(), 4u);
  // Iteration must follow the table's own order, since begin() stands for the default choice; a
  // container sorted by key could put another entry first.
  EXPECT_EQ(skins.begin()->first, "skin_default");
  EXPECT_EQ(ColorConstExtension::ToColor(skins.begin()->second.selectionFrame), Code("#84FF6E"));
  ASSERT_NE(InGameColorConst::ProfileColors().Find("color_sunset"), nullptr);
  EXPECT_EQ(InGameColorConst::ProfileColors().Find("color_sunset")->fontColor, "#2B2B2B");

  // A second load loads nothing.
  const int loads = system->Stats().assetLoads;
  ASSERT_TRUE(Load());
  EXPECT_EQ(system->Stats().assetLoads, loads);
}

TEST_F(InGameColorConstTest, AFailedLoadFailsItsCallerAndALaterCallStartsAgain) {
  // The fault hits one load, that of ProfileColor. The skin table is read before it, which is why
  // its 4 entries are already there when the load fails.
  system->InjectFault(lv::services::content::ContentOperation::LoadAsset, "the table is gone", 1, "ProfileColor");
  EXPECT_FALSE(Load());
  EXPECT_FALSE(InGameColorConst::isInitailize());
  // Detail lookups still give clear after a failed load, although part of the data has been read.
  EXPECT_EQ(InGameColorConst::GetBgColorByDetailType(DetailImageType::gachaHairBoyB1), Color::clear());
  EXPECT_EQ(InGameColorConst::ProfileSkinColorDatas().Count(), 4u) << "what was read before the failure stays";

  // The retry reads the skin table again while its 4 ids are still present. It must neither fail
  // on those duplicates nor add to them, so the count ends at 4 and not 8.
  ASSERT_TRUE(Load()) << "the second call meets neither the fault nor its own ids";
  EXPECT_TRUE(InGameColorConst::isInitailize());
  EXPECT_EQ(InGameColorConst::ProfileSkinColorDatas().Count(), 4u);
  EXPECT_EQ(InGameColorConst::ProfileColors().Count(), 4u);
}

TEST(ColorConstExtensionTest, CodesBecomeColours) {
  struct Case {
    const char* code;
    Color colour;
  };
  // The leading # is optional and the case of the digits does not matter. An eight-digit code
  // carries alpha: 80 is 128, hence 128/255. Empty and unparsable codes become clear instead of
  // raising an error.
  const Case cases[] = {
      {"FF0000", Color::red()}, {"#FF0000", Color::red()}, {"#ff000080", Color(1, 0, 0, 128.f / 255.f)},
      {"", Color::clear()},     {"#nope!!", Color::clear()},
  };
  for (const Case& c : cases) EXPECT_EQ(ColorConstExtension::ToColor(c.code), c.colour) << c.code;
}

}  // namespace
}  // namespace Lumaville::InGameColor

namespace Lumaville::InGameColor {
namespace {

TEST(InGameColorDataTest, CodesReadByMemberAndABadCodeNamesItsPlace) {
  // Covers the lenient side of the parser: a code without #, one with alpha, the short form #FFF,
  // and null and empty entries. The last two become clear but keep their index, so the list has 3
  // entries.
  const auto data = lv::json::Parse<InGameColorData>(
      R"({"uiColor": {"Active": "84FF6E", "OverlayUI": "#00000080"}, "levelColor": {"Colors": ["#FFF", null, ""]}})");
  EXPECT_EQ(data.uiColor.Active, *ColorUtils::ParseHtmlColor("#84FF6E")) << "six digits read with a leading #";
  EXPECT_EQ(data.uiColor.InActive, lv::engine::Color::clear()) << "a colour the asset leaves out stays empty";
  ASSERT_EQ(data.LevelColors().size(), 3u);
  EXPECT_EQ(data.LevelColors()[0], lv::engine::Color::white());
  EXPECT_EQ(data.LevelColors()[1], lv::engine::Color::clear());
  EXPECT_EQ(data.LevelColors()[2], lv::engine::Color::clear());

  struct Bad {
    const char* text;
    const char* path;
  };
  // Text that is no colour, a number in place of a string, and a bad list entry must each throw
  // with the exact path. In the last row #FFF at index 0 is accepted and #12 at index 1 is
  // refused, giving levelColor.Colors[1].
  const Bad bad[] = {
      {R"({"uiColor": {"Active": "green"}})", "uiColor.Active"},
      {R"({"chatColor": {"World": 12}})", "chatColor.World"},
      {R"({"levelColor": {"Colors": ["#FFF", "#12"]}})", "levelColor.Colors[1]"},
  };
  for (const Bad& b : bad) {
    try {
      (void)lv::json::Parse<InGameColorData>(b.text);
      // Reached only when the parse did not throw, so a wrongly accepted text fails the test
      // instead of passing unnoticed.
      ADD_FAILURE() << b.text;
    } catch (const lv::json::JsonError& e) {
      EXPECT_EQ(e.Path(), b.path) << e.what();
    }
  }

  // Written back as codes, the record reads the same.
  const auto again = lv::json::Parse<InGameColorData>(lv::json::WriteText(data));
  EXPECT_EQ(again.uiColor.OverlayUI, data.uiColor.OverlayUI);
  EXPECT_EQ(again.LevelColors().size(), 3u);
}

}  // namespace
}  // namespace Lumaville::InGameColor
