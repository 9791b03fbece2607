// A player's character on its own: the popularity icon of its name plate and its visibility.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "player/player_data.hpp"
#include "player/player_social.hpp"
#include "player/popular.hpp"
#include "world/player_character.hpp"

namespace Lumaville {
namespace {

class PlayerCharacterTest : public ::testing::Test {
 protected:
  void TearDown() override {
    PlayerData::ResetForTests();
    PlayerSocial::Popular().CurrentPopSpriteName.clear();
  }
};

TEST_F(PlayerCharacterTest, TheNamePlatesIconIsTheFirstThatApplies) {
  struct Case {
    const char* name;
    bool online;
    bool gameMaster;
    bool customerService;
    const char* profilePop;
    const char* expected;
  };
  const Case cases[] = {
      {"the local player shows its own current icon", false, true, false, "icon_x", "icon_local"},
      {"a game master", true, true, true, "icon_x", "icon_pop_gm"},
      {"customer service", true, false, true, "icon_x", "icon_pop_cs"},
      {"the profile's own icon", true, false, false, "icon_x", "icon_x"},
      {"no step reached: no icon", true, false, false, "", ""},
  };
  PlayerSocial::Popular().CurrentPopSpriteName = "icon_local";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto character = PlayerCharacter::Create(c.online ? PlayerCharacter::Kind::Online : PlayerCharacter::Kind::Local,
                                              "u", "Name");
    Metadata record;
    record.IsGameMaster = c.gameMaster;
    record.IsCustomerService = c.customerService;
    record.Profile.Pop = c.profilePop;
    character->SetMetadata(record);
    character->SetNameText();
    EXPECT_EQ(character->PopImage(), c.expected);
    EXPECT_EQ(character->NameText(), "Name");
  }
}

TEST_F(PlayerCharacterTest, VisibilityChangesOnlyOnANewValueAndAGameMastersOwnGraphicsStay) {
  auto other = PlayerCharacter::Create(PlayerCharacter::Kind::Online, "u", "Other");
  other->SetVisible(true);
  EXPECT_TRUE(other->IsGraphicShown());
  other->SetVisible(false);
  EXPECT_FALSE(other->IsVisible());
  EXPECT_FALSE(other->IsGraphicShown());

  PlayerData::Metadata.IsGameMaster = true;
  auto me = PlayerCharacter::Create(PlayerCharacter::Kind::Local, "me", "Me");
  me->SetVisible(false);
  EXPECT_FALSE(me->IsVisible());
  EXPECT_TRUE(me->IsGraphicShown()) << "a game master's own character stays drawn";
  auto gameMastersView = PlayerCharacter::Create(PlayerCharacter::Kind::Online, "v", "V");
  gameMastersView->SetVisible(false);
  EXPECT_FALSE(gameMastersView->IsGraphicShown()) << "other characters still hide";
}

TEST_F(PlayerCharacterTest, AnUnreadableRecordGivesNothingAndAnEmptyOneTheEmptyRecord) {
  EXPECT_FALSE(PlayerCharacter::ReadMetadataText("u", "{not json").has_value());
  ASSERT_TRUE(PlayerCharacter::ReadMetadataText("u", "").has_value());
  const auto read = PlayerCharacter::ReadMetadataText("u", R"({"isGameMaster":true,"avatar":{"skin":"s1"}})");
  ASSERT_TRUE(read.has_value());
  EXPECT_TRUE(read->IsGameMaster);
  ASSERT_NE(read->AvatarData, nullptr);
  EXPECT_EQ(read->AvatarData->skin, "s1");
}

}  // namespace
}  // namespace Lumaville
