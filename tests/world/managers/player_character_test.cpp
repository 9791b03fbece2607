// A player's character on its own, a copy of its template: the popularity icon of its name plate,
// its visibility, its move events and the tap on it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "player/player_data.hpp"
#include "player/player_social.hpp"
#include "player/popular.hpp"
#include "support/engine_fixture.hpp"
#include "world/characters/character_animator.hpp"
#include "world/characters/character_control.hpp"
#include "world/characters/local_character_control.hpp"
#include "world/characters/online_character_control.hpp"
#include "world/managers/test_player_templates.hpp"
#include "world/player_character.hpp"

namespace Lumaville {
namespace {

using VoidTask = lv::engine::Task<void>;

// Characters are made here straight from the registered prefabs, without a character manager or a
// match. The signed-in user is "me", so a copy made with that id and the local template stands for
// the player's own character.
class PlayerCharacterTest : public lv::test::EngineFixture {
 protected:
  PlayerCharacterTest() { PlayerData::UserId = "me"; }
  ~PlayerCharacterTest() override {
    // The player data and the current icon name are static and outlive a test. Without this
    // clean-up the game master flag or the icon one test sets would reach the next.
    PlayerData::ResetForTests();
    PlayerSocial::Popular().CurrentPopSpriteName.clear();
  }

  // A copy of the local or the online template, of that user.
  PlayerCharacter* Make(bool online, const std::string& userId, const std::string& name) {
    // The address is built by the same function that registered the templates, so the lookup and
    // the registration cannot drift apart.
    lv::engine::GameObject* root = lv::engine::PrefabRegistry::Instantiate(
        test::TestPlayerTemplates::Address(online ? CharacterTemplates::kOnlinePlayer : CharacterTemplates::kLocalPlayer));
    auto* character = root != nullptr ? root->GetComponent<PlayerCharacter>() : nullptr;
    EXPECT_NE(character, nullptr);
    character->UserId = userId;
    character->CharacterName = name;
    return character;
  }

  // As a member it is built before the constructor's body and destroyed before the engine
  // fixture's base, so the templates are registered for the whole test.
  test::TestPlayerTemplates templates;
};

TEST_F(PlayerCharacterTest, ATemplatesCopyIsAWholeCharacterWithTheControlOfItsKind) {
  PlayerCharacter* me = Make(false, "me", "Me");
  PlayerCharacter* other = Make(true, "bo", "Bo");
  EXPECT_FALSE(me->IsOnlinePlayer());
  EXPECT_TRUE(other->IsOnlinePlayer());
  EXPECT_EQ(me->TemplateName(), CharacterTemplates::kLocalPlayer);
  EXPECT_EQ(other->TemplateName(), CharacterTemplates::kOnlinePlayer);
  // The cast gives null for any other control class, so this checks the concrete kind and not just
  // that a control exists.
  EXPECT_NE(dynamic_cast<LocalCharacterControl*>(me->Control()), nullptr);
  EXPECT_NE(dynamic_cast<OnlineCharacterControl*>(other->Control()), nullptr);
  ASSERT_NE(me->Animator(), nullptr);
  EXPECT_NE(me->Control()->NavAgent(), nullptr);
  EXPECT_NE(me->Control(), other->Control()) << "each copy has parts of its own";
  EXPECT_EQ(me->CutsceneRefId(), "player");
}

TEST_F(PlayerCharacterTest, TheNamePlatesIconIsTheFirstThatApplies) {
  struct Case {
    const char* name;
    bool online;
    bool gameMaster;
    bool customerService;
    const char* profilePop;
    const char* expected;
  };
  // The rows prove the order of the choice. The first has the game master flag set and still
  // expects the local icon, so being the local player wins over the flags; the second sets both
  // flags and expects "icon_pop_gm", so game master wins over customer service.
  const Case cases[] = {
      {"the local player shows its own current icon", false, true, false, "icon_x", "icon_local"},
      {"a game master", true, true, true, "icon_x", "icon_pop_gm"},
      {"customer service", true, false, true, "icon_x", "icon_pop_cs"},
      {"the profile's own icon", true, false, false, "icon_x", "icon_x"},
      {"no step reached: no icon", true, false, false, "", ""},
  };
  // Set for every row, so an online row would also fail if it picked up the local player's icon.
  PlayerSocial::Popular().CurrentPopSpriteName = "icon_local";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerCharacter* character = Make(c.online, c.online ? "u" : "me", "Name");
    Metadata record;
    record.IsGameMaster = c.gameMaster;
    record.IsCustomerService = c.customerService;
    record.Profile.Pop = c.profilePop;
    // The record goes in before the name plate is written, so the icon is chosen from this row's
    // flags.
    character->SetMetadata(record);
    character->SetNameText();
    EXPECT_EQ(character->PopImage(), c.expected);
    EXPECT_EQ(character->NameText(), "Name");
  }
}

TEST_F(PlayerCharacterTest, VisibilityChangesOnlyOnANewValueAndAGameMastersOwnGraphicsStay) {
  auto shown = [](PlayerCharacter* character) { return character->playerCanvasObject->activeSelf(); };
  PlayerCharacter* other = Make(true, "u", "Other");
  other->SetVisible(true);
  EXPECT_TRUE(shown(other));
  // The canvas is switched off behind the character's back. If the repeated true were applied, it
  // would come on again.
  other->playerCanvasObject->SetActive(false);
  other->SetVisible(true);
  EXPECT_FALSE(shown(other)) << "the current value changes nothing";
  // Going through false makes the next true a real change, which switches the canvas back on.
  other->SetVisible(false);
  other->SetVisible(true);
  EXPECT_TRUE(other->IsVisible);
  EXPECT_TRUE(shown(other));
  other->SetVisible(false);
  EXPECT_FALSE(other->IsVisible);
  EXPECT_FALSE(shown(other));

  PlayerData::Metadata.IsGameMaster = true;
  PlayerCharacter* me = Make(false, "me", "Me");
  me->SetVisible(false);
  // The flag and the drawing part ways here: the character counts as invisible while its canvas
  // stays active.
  EXPECT_FALSE(me->IsVisible);
  EXPECT_TRUE(shown(me)) << "a game master's own character stays drawn";
  // The exemption hangs on the character being the player's own, not on who is looking.
  PlayerCharacter* gameMastersView = Make(true, "v", "V");
  gameMastersView->SetVisible(false);
  EXPECT_FALSE(shown(gameMastersView)) << "other characters still hide";
}

TEST_F(PlayerCharacterTest, TheMoveEventsDriveTheAnimatorAndOnlyTheLocalPlayersStopIsHooked) {
  PlayerCharacter* me = Make(false, "me", "Me");
  PlayerCharacter* other = Make(true, "bo", "Bo");
  // The argument tells whether the online handlers are hooked, and it matches the template each
  // copy came from.
  me->AddEventMove(false);
  other->AddEventMove(true);
  EXPECT_EQ(me->HookedMoveEvents(), PlayerCharacter::MoveEvents::Local);
  EXPECT_EQ(other->HookedMoveEvents(), PlayerCharacter::MoveEvents::Online);
  EXPECT_EQ(me->StopSubscriberCount(), 1u);
  EXPECT_EQ(other->StopSubscriberCount(), 0u);
  other->TriggerOnMove("walk_back", FacingDirection::BackwardLeft);
  EXPECT_EQ(other->Animator()->GetFacingDirection(), FacingDirection::BackwardLeft) << "the walk turns the avatar";

  // The initialisation drops every handler before it hooks its own again.
  VoidTask init = me->InitAsync();
  ASSERT_TRUE(RunUntilCompleted(init));
  init.GetResult();
  // The hooks AddEventMove made above are gone: the stop count falls from 1 to 0 and the kind from
  // Local to None.
  EXPECT_EQ(me->MoveSubscriberCount(), 0u);
  EXPECT_EQ(me->StopSubscriberCount(), 0u);
  EXPECT_EQ(me->HookedMoveEvents(), PlayerCharacter::MoveEvents::None);
  EXPECT_EQ(me->GetExecuteType(), ExecuteType::OnMouseUpAsButton) << "a tap on it triggers it";
  EXPECT_EQ(me->Control()->GetCharacter(), me);
  EXPECT_TRUE(me->ExecuteInteraction());
}

TEST_F(PlayerCharacterTest, AnUnreadableRecordGivesNothingAndAnEmptyOneTheEmptyRecord) {
  EXPECT_FALSE(PlayerCharacter::ReadMetadataText("u", "{not json").has_value());
  // Empty text is not a failure: it yields a record, while text that cannot be parsed yields no
  // value.
  ASSERT_TRUE(PlayerCharacter::ReadMetadataText("u", "").has_value());
  const auto read = PlayerCharacter::ReadMetadataText("u", R"({"isGameMaster":true,"avatar":{"skin":"s1"}})");
  ASSERT_TRUE(read.has_value());
  EXPECT_TRUE(read->IsGameMaster);
  // The avatar is held by pointer, so the test must stop here on null before reading the skin.
  ASSERT_NE(read->AvatarData, nullptr);
  EXPECT_EQ(read->AvatarData->skin, "s1");
}

}  // namespace
}  // namespace Lumaville
