// The emote panel on the embedded world: the tabs and buttons of the emotes the player owns, the
// floor sit that is always offered, the favourites kept in the local save (most recent first,
// limits, ids that resolve to nothing), the broadcast of what the local character plays to a
// second client, the states in which an action does nothing, and the save-avatar screen's avatar
// that plays without telling anyone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "avatar/emotes/favorite_emotion.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "services/analytics/local_analytics.hpp"
#include "data/item/raw_item_data.hpp"
#include "emote_fixture.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "support/game/recorded_navigator_features.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville::test {
namespace {

using ActionEmotion::EmotionExtension;
using ActionEmotion::EmotionMenuType;
using ActionEmotion::FavoriteEmotion;
using Strings = std::vector<std::string>;

// Adds nothing to EmoteFixture; the subclass only gives the panel tests a suite name of their own.
class EmotesTest : public EmoteFixture {};

// A plain TEST, since the mappings are static functions of their arguments and need neither a
// world nor a panel. The loop checks four pairs in both directions; the lines after it pin the
// values that do not come back to where they started.
TEST(EmotionExtensionTest, KindsAndSubtypesMapBothWays) {
  struct Case {
    ItemSubtype subtype;
    EmotionMenuType kind;
    bool chat;
  };
  for (const Case& c : {Case{ItemSubtype::action, EmotionMenuType::Action, false},
                        Case{ItemSubtype::emoticon, EmotionMenuType::FaceEmotion, false},
                        Case{ItemSubtype::sticker, EmotionMenuType::Sticker, true},
                        Case{ItemSubtype::symbol, EmotionMenuType::Symbol, true}}) {
    EXPECT_EQ(EmotionExtension::ToEmotionMenuType(c.subtype), c.kind);
    EXPECT_EQ(EmotionExtension::ToSubType(c.kind), c.subtype);
    EXPECT_EQ(EmotionExtension::IsChatType(c.subtype), c.chat);
  }
  // A subtype that has no emote kind answers Unkmown instead of failing.
  EXPECT_EQ(EmotionExtension::ToEmotionMenuType(ItemSubtype::hat), EmotionMenuType::Unkmown);
  // ToSubType is not a strict inverse: Favorite has no subtype of its own and answers action, and
  // action maps back to Action, not to Favorite.
  EXPECT_EQ(EmotionExtension::ToSubType(EmotionMenuType::Favorite), ItemSubtype::action);
  // The keys are easy to swap: the one with "unknown" in it belongs to Favorite, while the kind
  // Unkmown gets the action icon.
  EXPECT_EQ(ActionEmotion::EmotionMenuToggle::GetIconKey(EmotionMenuType::Favorite), "icon_etc_unknown_all");
  EXPECT_EQ(ActionEmotion::EmotionMenuToggle::GetIconKey(EmotionMenuType::FaceEmotion), "icon_etc_chat_emoticon");
  EXPECT_EQ(ActionEmotion::EmotionMenuToggle::GetIconKey(EmotionMenuType::Unkmown), "icon_etc_chat_action");
}

// Walks one panel through its tabs in a fixed order, because each check depends on the tab chosen
// before it: Favorite on opening, then Action, then FaceEmotion.
TEST_F(EmotesTest, AFirstOpeningShowsAnEmptyFavouritesTabAndTheActionTabStartsWithTheFloorSit) {
  EmotionalPanel& panel = OpenPanel();
  EXPECT_TRUE(Shown().empty()) << "nothing saved yet";
  // A lambda rather than a stored bool, because the label is asked again after the tab changes.
  const auto saysEmpty = [&panel] { return panel.emptyText->gameObject()->activeSelf(); };
  EXPECT_TRUE(saysEmpty()) << "the empty favourites tab says so";
  ASSERT_NE(panel.emotionMenus->GetMenuToggle(EmotionMenuType::Favorite), nullptr);
  EXPECT_TRUE(panel.emotionMenus->GetMenuToggle(EmotionMenuType::Favorite)->IsOn());
  EXPECT_EQ(panel.emotionMenus->ShownKinds(),
            (std::vector<EmotionMenuType>{EmotionMenuType::Favorite, EmotionMenuType::Action, EmotionMenuType::FaceEmotion}))
      << "stickers and symbols only while the chat panel is open";

  panel.ShowItemByType(EmotionMenuType::Action);
  // The floor sit leads although its number is the highest of the four, so the row is not sorted
  // by id.
  EXPECT_EQ(Shown(), (Strings{"eca00123__", "eca00001__", "eca00002__", "eca00003__"}));
  EXPECT_FALSE(saysEmpty());
  EXPECT_TRUE(panel.emotionMenus->GetMenuToggle(EmotionMenuType::Action)->IsOn());
  EXPECT_FALSE(panel.emotionMenus->GetMenuToggle(EmotionMenuType::Favorite)->IsOn()) << "one tab on at a time";
  panel.ShowItemByType(EmotionMenuType::FaceEmotion);
  EXPECT_EQ(Shown(), (Strings{"ece00001__", "ece00002__", "ece00003__"}));

  // A second opening of the same panel neither fails nor shows a tab twice.
  OpenPanel();
  // Still three, as after the first opening; tabs added anew by each opening would give six.
  EXPECT_EQ(panel.emotionMenus->ShownKinds().size(), 3u);

  // The sheet hides the HUD's buttons it stands over.
  lv::engine::Transform* sheet = panel.transform()->Find("Sheet");
  ASSERT_NE(sheet, nullptr);
  // Alpha 1 is full opacity; anything lower would let the buttons below shine through.
  EXPECT_EQ(sheet->gameObject()->GetComponent<lv::engine::ui::Image>()->color().a, 1.f);
}

// Every tab shows its kind's icon, the one shown and the others alike (the chosen one is marked by
// a frame of its own), and an emote's button is named by the emote's name alone.
TEST_F(EmotesTest, EveryTabShowsItsKindsIconOnOrOffAndAButtonItsEmotesName) {
  EmotionalPanel& panel = OpenPanel();
  // With Action chosen, the loop below meets one tab that is on and two that are off, so both
  // states of the mark are covered.
  panel.ShowItemByType(EmotionMenuType::Action);
  const std::vector<EmotionMenuType> kinds = panel.emotionMenus->ShownKinds();
  ASSERT_EQ(kinds.size(), 3u);
  for (EmotionMenuType kind : kinds) {
    ActionEmotion::EmotionMenuToggle* tab = panel.emotionMenus->GetMenuToggle(kind);
    ASSERT_NE(tab, nullptr);
    // Adds the icon key and the on or off state to a failure inside the loop, which would
    // otherwise name the line but not the tab.
    SCOPED_TRACE(ActionEmotion::EmotionMenuToggle::GetIconKey(kind) + (tab->IsOn() ? " on" : " off"));
    // The sprite's name is the icon key wrapped in "Subtype[...]", so the Favorite tab carries
    // Subtype[icon_etc_unknown_all].
    EXPECT_EQ(tab->icon->sprite(), "Subtype[" + ActionEmotion::EmotionMenuToggle::GetIconKey(kind) + "]");
    // What a tab shows: the pictures whose alpha the toggle leaves up.
    const auto shows = [](const lv::engine::ui::Graphic* graphic) {
      // Both halves are needed: a graphic can be active and still be invisible because its alpha
      // is 0.
      return graphic->IsActive() && graphic->canvasRendererAlpha() > 0;
    };
    EXPECT_TRUE(shows(tab->icon.Get()));
    ASSERT_NE(tab->toggle->graphic(), nullptr);
    // Comparing with IsOn() checks both directions at once: the chosen tab must show its mark and
    // the other two must not.
    EXPECT_EQ(shows(tab->toggle->graphic()), tab->IsOn()) << "the mark of the chosen tab";
    const auto* rect = tab->GetComponent<lv::engine::RectTransform>();
    EXPECT_EQ(rect->sizeDelta(), (lv::engine::Vector2{ActionEmotion::TabWidth, ActionEmotion::TabHeight}));
  }
  const auto& buttons = panel.emotionalButtons->Buttons();
  // The floor sit and the three owned actions. The assert also keeps the loop below within names,
  // which has four entries.
  ASSERT_EQ(buttons.size(), 4u);
  const char* names[] = {"Sit on the floor", "Wave", "Dance", "Bow"};
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    // Passing true searches inactive children too, so a hidden label is still found and fails on
    // the activeSelf check rather than as a missing label.
    const auto* label = buttons[i]->GetComponentInChildren<lv::engine::ui::Text>(true);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), names[i]);
    EXPECT_TRUE(label->gameObject()->activeSelf());
  }
}

TEST_F(EmotesTest, AKindThePlayerOwnsNothingOfShowsNoButtonsAndLeavesTheTabsAlone) {
  // The empty map goes in before the panel opens, so that the panel never sees an owned emote in
  // this test.
  PlayerData::Inventory.Init(std::make_shared<ItemInstanceMap>(), nullptr);
  EmotionalPanel& panel = OpenPanel();
  panel.ShowItemByType(EmotionMenuType::Action);
  EXPECT_EQ(Shown(), (Strings{"eca00123__"})) << "the floor sit is offered without being owned";
  // The buttons changed but the toggles did not: Favorite is still on from the opening, although
  // the row now holds what Action offers.
  EXPECT_TRUE(panel.emotionMenus->GetMenuToggle(EmotionMenuType::Favorite)->IsOn());
  EXPECT_FALSE(panel.emotionMenus->GetMenuToggle(EmotionMenuType::Action)->IsOn()) << "no list: no toggle change";
  EXPECT_FALSE(panel.emptyText->gameObject()->activeSelf()) << "the floor sit stands in the row";
  panel.ShowItemByType(EmotionMenuType::FaceEmotion);
  // Unlike Action, this kind has no entry that is offered without being owned, so its row is
  // really empty and the text appears.
  EXPECT_TRUE(Shown().empty());
  EXPECT_TRUE(panel.emptyText->gameObject()->activeSelf()) << "a kind owned nothing of says so";
}

// Three taps (eca00002__, ece00001__, eca00003__) feed four results checked in turn: the
// character's animation, the messages, the analytics events and the saved list. Messages keep the
// order of the taps; the saved list reverses it.
TEST_F(EmotesTest, UsedEmotesPlayOnTheCharacterReachTheOtherClientAndComeFirstInTheSavedFavourites) {
  lv::services::analytics::LocalAnalytics analytics;
  // Registered before the first tap, so that all three uses are counted.
  FirebaseAnalyticsManager::SetService(&analytics);
  EmotionalPanel& panel = OpenPanel();
  panel.ShowItemByType(EmotionMenuType::Action);
  Tap("eca00002__");
  EXPECT_EQ(Playing(me), "eca00002") << "a loop, named by its master item id";
  EXPECT_EQ(me->Animator()->GetCharacterAnimationState(), CharacterAnimationState::Action);
  panel.ShowItemByType(EmotionMenuType::FaceEmotion);
  Tap("ece00001__");
  panel.ShowItemByType(EmotionMenuType::Action);
  Tap("eca00003__");
  // Messages take time to reach the other client. Until waits for the three expected ones, and
  // Settle then leaves room for a surplus one, which the exact count below would catch.
  ASSERT_TRUE(Until([this] { return Emotes().size() >= 3; }));
  Settle();
  const std::vector<MessageStateData> emotes = Emotes();
  ASSERT_EQ(emotes.size(), 3u);
  // State tells the two kinds apart, "Action" for an action and "Emotion" for a face emote. Value1
  // carries the id without its trailing underscores: eca00002__ is sent as eca00002.
  EXPECT_EQ(emotes[0].data.at(OperationHashKey::State).Text(), "Action");
  EXPECT_EQ(emotes[0].data.at(OperationHashKey::Value1).Text(), "eca00002");
  EXPECT_EQ(emotes[1].data.at(OperationHashKey::State).Text(), "Emotion");
  EXPECT_EQ(emotes[1].data.at(OperationHashKey::Value1).Text(), "ece00001");
  EXPECT_EQ(emotes[2].data.at(OperationHashKey::Value1).Text(), "eca00003");
  // AsBool gives an optional, so a value that is absent cannot pass for the expected true.
  EXPECT_EQ(emotes[2].data.at(OperationHashKey::Value3).AsBool(), std::optional<bool>(true)) << "a trigger plays once";
  for (const MessageStateData& body : emotes) EXPECT_EQ(body.TargetToExecuteUserId, session.UserId);
  // Of the three taps two were actions and one was a face emote, and each kind is logged under its
  // own event name.
  EXPECT_EQ(analytics.EventsNamed("Action").size(), 2u);
  EXPECT_EQ(analytics.EventsNamed("Face_emote").size(), 1u);
  // The registered service is a local of this test, so it is taken out again while the object
  // still exists.
  FirebaseAnalyticsManager::SetService(nullptr);

  EXPECT_EQ(SavedFavourites(), (Strings{"eca00003__", "ece00001__", "eca00002__"}));
  panel.ShowItemByType(EmotionMenuType::Favorite);
  EXPECT_EQ(Shown(), (Strings{"eca00003__", "ece00001__", "eca00002__"})) << "the favourites tab follows at once";

  // Using one already there moves it to the front; both lists keep their lengths.
  Tap("eca00002__");
  // The list was 3, 1, 2 by last digit. Tapping 2 takes it from the end and puts it in front,
  // giving 2, 3, 1; inserting without removing would leave four entries.
  EXPECT_EQ(SavedFavourites(), (Strings{"eca00002__", "eca00003__", "ece00001__"}));
  EXPECT_EQ(panel.favoriteEmotion->FavoriteEmoteDatas->size(), 3u);

  // A new opening reads them back from the local save.
  OpenPanel();
  EXPECT_EQ(Shown(), (Strings{"eca00002__", "eca00003__", "ece00001__"}));
}

// The floor sit is in no inventory, so both its playing and its way through the favourites are
// checked apart from the owned actions.
TEST_F(EmotesTest, TheFloorSitPlaysItsTwoViewsAndIsAFavouriteLikeAnOwnedAction) {
  EmotionalPanel& panel = OpenPanel();
  panel.ShowItemByType(EmotionMenuType::Action);
  Tap("eca00123__");
  // An owned loop plays under its plain id, but this one has a name for each view: the character
  // plays the "_front" one here, and the message carries the "_back" one in Value2.
  EXPECT_EQ(Playing(me), "eca00123_front");
  ASSERT_TRUE(Until([this] { return !Emotes().empty(); }));
  EXPECT_EQ(Emotes().back().data.at(OperationHashKey::Value2).Text(), "eca00123_back");
  EXPECT_EQ(SavedFavourites(), (Strings{"eca00123__"}));
  OpenPanel();
  EXPECT_EQ(Shown(), (Strings{"eca00123__"})) << "shown though not owned";
}

// A panel whose feature was not handed the world's characters (a screen built alone) reaches no
// character: its emotes are recorded, nothing plays and nothing is sent.
TEST_F(EmotesTest, WithoutTheWorldsCharactersHandedEmotesAreOnlyRecorded) {
  // Cleared before the panel opens, so the opening as well as the taps run without the characters.
  AvatarTown::Own().doors = nullptr;
  EmotionalPanel& panel = OpenPanel();
  panel.ShowItemByType(EmotionMenuType::Action);
  // A loop, a trigger and the floor sit, followed by a face emote below, so that no sort of emote
  // finds its own way to a character.
  for (const char* id : {"eca00002__", "eca00003__", "eca00123__"}) Tap(id);
  panel.ShowItemByType(EmotionMenuType::FaceEmotion);
  Tap("ece00001__");
  // Gives a message sent by mistake time to arrive; without the wait the check for none could pass
  // too early.
  Settle();
  EXPECT_TRUE(Emotes().empty());
  // Only rules out the tapped emotes; what the character plays instead is not the concern here.
  EXPECT_NE(Playing(me), "eca00002");
  EXPECT_NE(Playing(me), "eca00123_front");
  EXPECT_EQ(SavedFavourites(), (Strings{"ece00001__", "eca00123__", "eca00003__", "eca00002__"}));
}

TEST_F(EmotesTest, AnActionInAnotherStateOfTheGameDoesNothingAndIsNotRecorded) {
  EmotionalPanel& panel = OpenPanel();
  panel.ShowItemByType(EmotionMenuType::Action);
  // Each state is tried with an owned action and with the floor sit, as the latter is offered by
  // another rule and could miss the check of the state.
  for (MainGameMessage state : {MainGameMessage::LoadingSegment, MainGameMessage::Working}) {
    MainGameMessageState::SetCurrentMessage(state);
    Tap("eca00001__");
    Tap("eca00123__");
  }
  Settle();
  EXPECT_TRUE(Emotes().empty());
  EXPECT_TRUE(SavedFavourites().empty());
  EXPECT_NE(Playing(me), "eca00001");
  // The same panel and the same button now work, which shows that the state, and not the setup,
  // stopped the earlier taps.
  MainGameMessageState::SetCurrentMessage(MainGameMessage::CameraMode);
  Tap("eca00001__");
  EXPECT_EQ(SavedFavourites(), (Strings{"eca00001__"})) << "the camera mode may start an action";
}

// Two characters exist here: capture, whose animator is handed to the panel, and me in the world.
// Emotes must land on the first and leave the second and the network alone, while the favourites
// are recorded as usual.
TEST_F(EmotesTest, OnTheSaveAvatarScreensAvatarEmotesPlayThereAndNothingIsSent) {
  TestCharacter* capture = Build<LocalCharacterControl>("capture", false);
  ASSERT_EQ(capture->Animator()->GetPlayerCharacter(), nullptr);
  // Built from the template by hand instead of through OpenPanel, so that the close callback and
  // the animator are in place before WhenOpen runs.
  EmotionalPanel& panel = *EmotionalPanel::BuildTemplate()->GetComponent<EmotionalPanel>();
  panelObject = panel.gameObject();
  // The local reference hides the fixture's member of the same name, hence this->. Tap and Shown
  // take no panel argument, so the fixture has to know this one.
  this->panel = &panel;
  bool closed = false;
  panel.SetOnCloseEmotionPanel([&closed] { closed = true; });
  panel.SetCharacterAnimator(lv::engine::Ref<CharacterAnimator>(capture->Animator()));
  panel.WhenOpen();
  panel.ShowItemByType(EmotionMenuType::Action);
  Tap("eca00003__");
  EXPECT_EQ(Playing(capture), "eca00003") << "a trigger plays once on the screen's avatar";
  Tap("eca00002__");
  EXPECT_EQ(Playing(capture), "eca00002");
  panel.ShowItemByType(EmotionMenuType::FaceEmotion);
  Tap("ece00002__");
  Settle();
  EXPECT_TRUE(Emotes().empty()) << "nothing is sent to the other players";
  EXPECT_NE(Playing(me), "eca00002");
  EXPECT_EQ(SavedFavourites(), (Strings{"ece00002__", "eca00002__", "eca00003__"}));
  ASSERT_NE(panel.closeButton, nullptr);
  // Asserts that the click was accepted, so a failure of the next check points at the callback and
  // not at the button.
  ASSERT_TRUE(panel.closeButton->Click());
  EXPECT_TRUE(closed) << "closing calls the screen's own close";
  EXPECT_TRUE(Shown().empty()) << "the buttons went back to their pool";
}

TEST_F(EmotesTest, HoldingAnEmoteShowsItsItemDetailAndPlaysNothing) {
  // Stands ready before the panel opens, so that the detail request made by the hold is recorded
  // in itemDetails.
  lv::test::RecordedNavigatorFeatures features;
  SceneNavigator::Instance();
  EmotionalPanel& panel = OpenPanel();
  panel.ShowItemByType(EmotionMenuType::FaceEmotion);
  ASSERT_FALSE(panel.emotionalButtons->Buttons().empty());
  Lumaville::EmotionalButton* button = panel.emotionalButtons->Buttons().front().Get();
  lv::engine::ui::PointerEventData pointer;
  button->OnPointerDown(pointer);
  // The ticks between pressing and releasing are what make this a hold; a short tap would count as
  // a use and save the emote.
  Ticks(35);
  button->OnPointerUp(pointer);
  EXPECT_EQ(features.itemDetails, (Strings{"ece00001__"}));
  EXPECT_TRUE(SavedFavourites().empty()) << "a hold is no use";
}

TEST_F(EmotesTest, LockedTabsLeaveTheFavouritesUntilThePanelCloses) {
  // Each save puts its id in front, so saving 00001 of the faces first leaves it last in the row
  // checked below.
  for (const char* id : {"ece00001__", "eca00001__", "eca00002__"}) FavoriteEmotion().SaveEmote(id);
  EmotionalPanel& panel = OpenPanel();
  EXPECT_EQ(Shown(), (Strings{"eca00002__", "eca00001__", "ece00001__"}));
  // The lock runs as a task, so its effect may be checked only once it has completed. Action is
  // the locked kind: both actions leave the Favorite row and the face emote remains.
  lv::engine::Task<void> lock = EmotionalPanel::LockMenuEmote(lv::engine::Ref<EmotionalPanel>(&panel), EmotionMenuType::Favorite,
                                                              {EmotionMenuType::Action});
  ASSERT_TRUE(Until([&lock] { return lock.IsCompleted(); }));
  EXPECT_EQ(Shown(), (Strings{"ece00001__"})) << "the actions left the favourites tab";
  EXPECT_FALSE(panel.emotionMenus->GetMenuToggle(EmotionMenuType::Action)->toggle->interactable());
  EXPECT_EQ(SavedFavourites().size(), 3u) << "the saved ids stay";
  panel.UnlockAllLockedToggle();
  EXPECT_TRUE(panel.emotionMenus->GetMenuToggle(EmotionMenuType::Action)->toggle->interactable());
}

// Two lists with separate limits are at work: the saved ids, which take any id, and the resolved
// entries behind the favourites tab, which take only ids that lead to an item.
TEST_F(EmotesTest, TheSavedIdsKeep150AndTheShownFavourites100AndAnIdThatResolvesToNothingIsOnlySaved) {
  Strings saved;
  // Makes eca91000__ to eca91149__, which resolve to nothing: the id list starts full while there
  // is no favourite to show.
  for (int i = 0; i < 150; ++i) saved.push_back("eca9" + std::to_string(1000 + i) + "__");
  LocalSaveManager::Instance().Save(ActionEmotion::FavoriteEmoteSaveKey, saved);
  // Reads the saved ids when constructed, so the save above has to come first.
  FavoriteEmotion favourites;
  ASSERT_EQ(favourites.FavoriteEmoteItemIds.size(), 150u);
  favourites.SaveEmote("eca00001__");
  EXPECT_EQ(favourites.FavoriteEmoteItemIds.size(), 150u);
  EXPECT_EQ(favourites.FavoriteEmoteItemIds.front(), "eca00001__");
  // The new id shifts the others back by one: saved[148] moves to the last position, 149, and
  // saved[149] falls off.
  EXPECT_EQ(favourites.FavoriteEmoteItemIds.back(), saved[148]) << "the oldest id went";

  favourites.SaveEmote("eca77777__");
  EXPECT_EQ(favourites.FavoriteEmoteItemIds.front(), "eca77777__") << "an unknown id is still recorded";
  // Two ids were saved since the construction, but only eca00001__ leads to an item.
  ASSERT_EQ(favourites.FavoriteEmoteDatas->size(), 1u) << "but never shown as an empty favourite";
  EXPECT_EQ(favourites.FavoriteEmoteDatas->front()->itemId, "eca00001__");
  EXPECT_EQ(SavedFavourites().front(), "eca77777__");

  // At 100 shown entries a new one drops the one at position 99.
  auto full = std::make_shared<ActionEmotion::EmoteItemList>();
  // Repeats two known emotes in turn, even positions the face and odd ones the action, to reach
  // the limit without needing 100 different items.
  for (int i = 0; i < 100; ++i) full->push_back(FavoriteEmotion::Resolve(i % 2 ? "eca00002__" : "ece00002__"));
  // Hands over the shared list itself, not a copy, so the test can read through full what
  // SaveEmote does to it.
  favourites.SetFavoriteEmoteDatas(full);
  favourites.SaveEmote("eca00003__");
  EXPECT_EQ(full->size(), 100u);
  EXPECT_EQ(full->front()->itemId, "eca00003__");

  EmotionalPanel& panel = OpenPanel();
  // The new panel starts from the saved ids, not from the list set by hand: of the 150, only the
  // two known ones resolve, the later use first.
  EXPECT_EQ(Shown(), (Strings{"eca00003__", "eca00001__"})) << "the unknown ids of the save are not shown";
  EXPECT_EQ(panel.favoriteEmotion->FavoriteEmoteItemIds.size(), 150u);
}

}  // namespace
}  // namespace Lumaville::test
