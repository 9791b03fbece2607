// The profile editor over the world's master data and content: which choices each field offers and
// which are locked with what requirement, the previews it asks the profile to show, what closing
// puts back and what it sends, and the world refusing a frame the player does not own.
#include "social/profile/profile_editor.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/pin_asset.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "inventory/item_detail.hpp"
#include "profile_editor_fixture.hpp"
#include "player/profile_update_request.hpp"
#include "social/profile/update_profile.hpp"
#include "support/log_capture.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville::profile_test {
namespace {

namespace P = Profile;
using C = Profile::ProfileComponentValue;
using Strings = std::vector<std::string>;
using Loader = Orvenic::Hollowmere::Addressable::InstantiateAsset<P::ProfileEditor>;

// Drives the profile editor as a player would: a test sets the items held, opens the editor,
// switches fields, taps choices and closes it. The noted look in
// TargetProfileData::EditorComponents ties the steps together, as previews change it and closing
// decides from it what to put back and what to send. HoldItems and SaveDefaultLook have to run
// before Open, which shows the profile and builds the choices from that state. The callbacks given
// to the editor record closes and rerender requests, and the results are compared with the update
// calls and the profile stored in the world.
class ProfileEditorTest : public ProfileEditorFixture {
 protected:
  void SetUp() override {
    ProfileEditorFixture::SetUp();
    // Parent for the editor instances, standing where the profile screen would be.
    root = lv::engine::GameObject::Create("UserProfile");
    root->AddComponent<lv::engine::RectTransform>();
  }
  void TearDown() override {
    // The editor goes first, then the loader that made it, then the parent, and the world last.
    // The reference is empty when a close has already released the instance, so it is tested
    // before use.
    if (editor.Get()) editor->Dispose();
    if (loader) loader->Dispose();
    if (root) lv::engine::Object::DestroyImmediate(root);
    ProfileEditorFixture::TearDown();
  }

  // The look saved as the defaults and the first header colour.
  void SaveDefaultLook() {
    // Starts from the player's current data, so the fields not set here are sent as they are.
    UpdateProfileRequest request = UpdateProfileRequest::ClonePlayerData();
    request.FrameLevel = "efl00000__";
    request.FrameAvatar = "efa00000__";
    request.AvatarBackground = "eba00000__";
    request.Background = "ebf00000__";
    request.HeaderBarColor = "color_default";
    request.HeaderBarFrontColor = "color_default";
    // The first member of the result tells whether the update succeeded.
    ASSERT_TRUE(Await(P::UpdateProfile::SendRequestUpdateProfile(request)).first);
  }
  // The own profile shown, the editor made from its template and opened on the level frames.
  P::ProfileEditor* Open() {
    // The profile is shown first because ShowLook reads the saved values from the target data this
    // sets.
    ShowProfile(session.UserId);
    ShowLook();
    // A test may open the editor several times; the loader is made once and reused.
    if (!loader) {
      auto location = Loader::LoadLocationAsync(P::ProfileEditor::ProfileEditorKey);
      EXPECT_TRUE(Completed(location));
      loader = location.GetResult();
    }
    if (!loader) return nullptr;
    auto made = loader->InstantiateAsync(root->transform());
    EXPECT_TRUE(Completed(made));
    editor = lv::engine::Ref<P::ProfileEditor>(made.GetResult());
    if (!editor.Get()) return nullptr;
    // The close callback holds its own share of the loader, so releasing the instances does not
    // depend on the fixture's member.
    const std::shared_ptr<Loader> held = loader;
    auto init = editor->Initialize([this, held] {
      // Counts the close and releases the instance. Afterwards a test must call Open again before
      // it touches the editor.
      ++closes;
      held->ReleaseInstances();
    }, [this](std::vector<C> components) { rerenders.push_back(components); });
    EXPECT_TRUE(Completed(init));
    init.GetResult();
    // Opening runs under the overlay; the choices are read only after it has gone.
    Settle();
    return editor.Get();
  }
  // What the look components note when they show the profile: the saved values, or the defaults.
  static void ShowLook() {
    const PlayerProfileInfo& saved = TargetProfileData::Metadata.Profile;
    // An empty saved value is noted as the default, so each of the six fields has a value to
    // compare with on closing. An account with no saved level frame, for example, gets efl00000__.
    const auto note = [](C component, const std::string& value, const char* fallback) {
      TargetProfileData::EditorComponents[component] = value.empty() ? std::string(fallback) : value;
    };
    note(C::FrameLevel, saved.FrameLevel, "efl00000__");
    note(C::FrameAvatar, saved.FrameAvatar, "efa00000__");
    note(C::BackgroundAvatar, saved.AvatarBackground, "eba00000__");
    note(C::BackgroundProfile, saved.Background, "ebf00000__");
    note(C::HeaderFontColor, saved.HeaderBarFontColor, "color_default");
    note(C::HeaderBarColor, saved.HeaderBarColor, "color_default");
  }
  // Fails the test on a timeout, but the assertion returns from this helper alone, so a caller
  // still runs on.
  void Settle() { ASSERT_TRUE(TickUntilReal([] { return !NavigatorState::IsAlphaOverlayShown(); })); }
  void ShowField(std::size_t index) {
    // The index is the position in the menu: 0 level frame, 1 avatar frame, 2 avatar background, 3
    // profile background, 4 header text colour, 5 header bar colour. The choices are rebuilt for
    // the field, so nodes found earlier must be looked up again.
    editor->menuToggles.SetToggleOn(index);
    Settle();
  }
  Strings Shown() const {
    Strings ids;
    // A destroyed node appears as "?" so that it breaks a comparison and does not drop out of the
    // list unnoticed.
    for (const auto& node : editor->itemNodes.selectionNodes) ids.push_back(node.Get() ? node->ItemId : "?");
    return ids;
  }
  // Returns the first node with the id, or null. Colours carry an empty id and cannot be told
  // apart this way; ChooseAt picks them by position.
  P::SelectionEditorItem* Node(const std::string& id) const {
    for (const auto& node : editor->itemNodes.selectionNodes) {
      if (node.Get() && node->ItemId == id) return node.Get();
    }
    return nullptr;
  }
  void Choose(const std::string& id) {
    P::SelectionEditorItem* node = Node(id);
    ASSERT_NE(node, nullptr) << id;
    ASSERT_TRUE(node->Button->Click());
  }
  void ChooseAt(std::size_t index) {
    ASSERT_LT(index, editor->itemNodes.selectionNodes.size());
    ASSERT_TRUE(editor->itemNodes.selectionNodes[index]->Button->Click());
  }
  void Close() {
    ASSERT_TRUE(editor->closeButton->Click());
    Settle();
  }
  static std::string ShownValue(C component) {
    const auto found = TargetProfileData::EditorComponents.find(component);
    return found == TargetProfileData::EditorComponents.end() ? "<none>" : found->second;
  }

  lv::engine::GameObject* root = nullptr;
  std::shared_ptr<Loader> loader;
  // Becomes empty once the instance is released, which TearDown relies on.
  lv::engine::Ref<P::ProfileEditor> editor;
  int closes = 0;
  // One entry for each time the editor asks the profile to redraw, holding the fields named in
  // that request.
  std::vector<std::vector<C>> rerenders;
};

TEST_F(ProfileEditorTest, EveryFieldOffersItsChoicesWithTheLockedOnesShowingTheirRequirement) {
  // One owned avatar frame is enough to show the three cases in a single field: default, owned and
  // locked.
  HoldItems({"efa00001__"});
  ASSERT_NE(Open(), nullptr);
  ASSERT_EQ(editor->menuToggles.editorMenuToggles.size(), 6u);
  EXPECT_TRUE(editor->menuToggles.editorMenuToggles[0].second->IsOn()) << "opened on the level frames";
  EXPECT_EQ(editor->menuToggles.editorMenuToggles[0].second->iconImage->sprite(), "icon_etc_profile_framelevel");
  EXPECT_EQ(editor->menuToggles.editorMenuToggles[5].second->iconImage->sprite(), "icon_etc_profile_barColor");

  EXPECT_EQ(Shown(), (Strings{"efl00000__", "efl00001__", "efl00002__"})) << "every level frame of the master data";
  EXPECT_FALSE(Node("efl00000__")->IsOverlayShown()) << "the default is always usable";
  EXPECT_TRUE(Node("efl00000__")->IsSelected()) << "the one shown";
  EXPECT_TRUE(Node("efl00001__")->IsOverlayShown()) << "not owned";
  // This frame and the next are both locked, but their requirement texts differ: empty here, an
  // achievement for efl00002__.
  const std::string plainLock = Node("efl00001__")->requireItemText->text();
  EXPECT_EQ(plainLock, "") << "a function of no requirement keeps the text";
  EXPECT_TRUE(Node("efl00002__")->IsOverlayShown());
  EXPECT_EQ(Node("efl00002__")->requireItemText->text(), "Unlocks with an achievement");

  ShowField(1);
  // Turning on the second toggle must turn the first one off.
  EXPECT_FALSE(editor->menuToggles.editorMenuToggles[0].second->IsOn()) << "one field at a time";
  EXPECT_EQ(Shown(), (Strings{"efa00000__", "efa00001__", "efa00002__"}));
  EXPECT_FALSE(Node("efa00001__")->IsOverlayShown()) << "owned";
  EXPECT_TRUE(Node("efa00002__")->IsOverlayShown());
  EXPECT_EQ(Node("efa00002__")->requireItemText->text(), "Unlocks at VIP 3") << "the function's first value";

  ShowField(3);
  EXPECT_EQ(Shown(), (Strings{"ebf00000__", "ebf00001__"}));
  EXPECT_EQ(Node("ebf00001__")->iconImage->sprite(), "ebf00001__") << "the icon of the item's atlas";

  // The colours: every entry of the table for the text; none for the bar whose second colour is
  // transparent black.
  ShowField(4);
  ASSERT_EQ(editor->itemNodes.selectionNodes.size(), 4u);
  EXPECT_EQ(Shown(), (Strings(4, ""))) << "colour choices carry no item";
  // Position 3 is the text colour that a later test saves as color_ink; position 1 of the bar
  // colours is color_sunset.
  EXPECT_EQ(editor->itemNodes.selectionNodes[3]->iconImage->color(),
            InGameColor::ColorConstExtension::ToColor("#1E2136"));
  // The look noted color_default for this field, and the first entry is the one marked.
  EXPECT_TRUE(editor->itemNodes.selectionNodes[0]->IsSelected());
  ShowField(5);
  ASSERT_EQ(editor->itemNodes.selectionNodes.size(), 3u);
  EXPECT_EQ(editor->itemNodes.selectionNodes[1]->iconImage->color(), InGameColor::ColorConstExtension::ToColor("#FFB23F"));
  // Colours need no ownership, so none of them is shown as locked.
  for (const auto& node : editor->itemNodes.selectionNodes) EXPECT_FALSE(node->IsOverlayShown());
}

TEST_F(ProfileEditorTest, APlayerWhoOwnsNothingMayUseOnlyTheDefaults) {
  // Writes an empty item list in place of the account's own, so a starting item cannot unlock a
  // choice.
  HoldItems({});
  ASSERT_NE(Open(), nullptr);
  const P::EditorDataController& data = *editor->itemNodes.editorDataController;
  for (const auto& [subtype, id] : P::EditorDataController::profileDefautItems()) {
    EXPECT_TRUE(data.IsUnlocked(subtype, id)) << id;
  }
  // The defaults count as held although the world's record lists no item: one each for the two
  // frames and the two backgrounds.
  EXPECT_EQ(data.GetInventoryItemDatas().size(), 4u) << "the four defaults only";
  EXPECT_FALSE(data.IsUnlocked(ItemSubtype::frameavatar, "efa00001__"));
  // A false here does not lock the colour in the editor; the field test above shows colours
  // without an overlay.
  EXPECT_FALSE(data.IsUnlocked(ItemSubtype::barColor, "color_default")) << "colours have no usable list";
  ShowField(2);
  EXPECT_EQ(Shown(), (Strings{"eba00000__", "eba00001__"}));
  EXPECT_FALSE(Node("eba00000__")->IsOverlayShown());
  EXPECT_TRUE(Node("eba00001__")->IsOverlayShown());
}

TEST_F(ProfileEditorTest, LockedPreviewsArePutBackOnCloseAndNothingIsSent) {
  HoldItems({"efa00001__"});
  SaveDefaultLook();
  ASSERT_NE(Open(), nullptr);
  ShowField(1);
  // Drops the requests made while opening and switching fields, so the next entry belongs to the
  // tap.
  rerenders.clear();
  // A locked choice can still be tapped: it is previewed, and the value it replaces is remembered
  // for closing.
  Choose("efa00002__");
  EXPECT_EQ(ShownValue(C::FrameAvatar), "efa00002__") << "previewed";
  ASSERT_EQ(rerenders.size(), 1u);
  EXPECT_EQ(rerenders[0], (std::vector<C>{C::FrameAvatar}));
  ShowField(0);
  // Two locked choices in a row. The first tap remembers efl00000__; the second must not overwrite
  // that with efl00001__, or closing would put back a frame the player does not own.
  Choose("efl00001__");
  Choose("efl00002__");
  EXPECT_EQ(ShownValue(C::FrameLevel), "efl00002__");
  EXPECT_EQ(editor->itemNodes.PreviousIds.at(C::FrameLevel), "efl00000__") << "the value before the first locked one";

  // Counted after SaveDefaultLook, whose own update would otherwise be included.
  const std::size_t sent = Calls("update_profile");
  rerenders.clear();
  Close();
  EXPECT_EQ(ShownValue(C::FrameAvatar), "efa00000__");
  EXPECT_EQ(ShownValue(C::FrameLevel), "efl00000__") << "the value before both locked previews";
  EXPECT_EQ(Calls("update_profile"), sent) << "nothing to save";
  EXPECT_EQ(closes, 1);
  ASSERT_FALSE(rerenders.empty());
  // Both fields come back in one request.
  EXPECT_EQ(rerenders[0], (std::vector<C>{C::FrameAvatar, C::FrameLevel})) << "the profile shows them again";
}

TEST_F(ProfileEditorTest, AUsableChoiceAfterALockedPreviewIsSentAndStored) {
  HoldItems({"efa00001__"});
  ASSERT_NE(Open(), nullptr);
  ShowField(1);
  // The locked preview comes first, so there is a remembered value that the usable choice has to
  // drop. If it stayed, closing would put the old frame back over the new one.
  Choose("efa00002__");
  Choose("efa00001__");
  EXPECT_TRUE(editor->itemNodes.PreviousIds.empty()) << "a usable choice forgets the locked preview";
  const std::size_t sent = Calls("update_profile");
  Close();
  EXPECT_EQ(Calls("update_profile"), sent + 1);
  // Checked in the world and in the client's own data, as a successful update has to reach both.
  EXPECT_EQ(StoredProfile(session.UserId).at("frameAvatar"), "efa00001__");
  EXPECT_EQ(PlayerData::Metadata.Profile.FrameAvatar, "efa00001__");
  EXPECT_EQ(closes, 1);
}

TEST_F(ProfileEditorTest, OnlyAChangedFieldSendsAnUpdate) {
  HoldItems({"efa00001__"});
  // Makes the stored values equal to the defaults ShowLook notes, so a difference found on closing
  // comes from a tap.
  SaveDefaultLook();
  ASSERT_NE(Open(), nullptr);
  // The saved choices again, and the marked choice tapped again: nothing to send.
  ShowField(1);
  Choose("efa00000__");
  // Position 0 is the same default frame, tapped this time by its place in the list.
  ChooseAt(0);
  rerenders.clear();
  Choose("efa00000__");
  EXPECT_TRUE(rerenders.empty()) << "the marked choice changes nothing";
  std::size_t sent = Calls("update_profile");
  Close();
  EXPECT_EQ(Calls("update_profile"), sent);
  EXPECT_EQ(closes, 1);

  // Only the header bar colour.
  ASSERT_NE(Open(), nullptr);
  ShowField(5);
  // Picked by position, because a colour node has no id to search for.
  ChooseAt(1);
  EXPECT_EQ(ShownValue(C::HeaderBarColor), "color_sunset");
  // Counted again for each opening, so the difference covers this one close.
  sent = Calls("update_profile");
  Close();
  EXPECT_EQ(Calls("update_profile"), sent + 1);
  EXPECT_EQ(StoredProfile(session.UserId).at("headerBarColor"), "color_sunset");
  // The field that was not touched keeps its stored value through the update.
  EXPECT_EQ(StoredProfile(session.UserId).at("frameAvatar"), "efa00000__");

  // Only the header text colour.
  ASSERT_NE(Open(), nullptr);
  ShowField(4);
  ChooseAt(3);
  sent = Calls("update_profile");
  Close();
  EXPECT_EQ(Calls("update_profile"), sent + 1);
  // The header text colour is stored under headerBarFrontColor, while the client's profile field
  // read by ShowLook is HeaderBarFontColor.
  EXPECT_EQ(StoredProfile(session.UserId).at("headerBarFrontColor"), "color_ink");
  EXPECT_EQ(closes, 3);
}

TEST_F(ProfileEditorTest, TheEditorClosesWhateverTheUpdateDid) {
  HoldItems({"efa00001__"});
  ASSERT_NE(Open(), nullptr);
  ShowField(1);
  Choose("efa00001__");
  // Taken after the preview and before closing, so it also shows that choosing alone stores
  // nothing.
  const boost::json::object before = StoredProfile(session.UserId);
  gs::Fault fault;
  // The fault is injected after the editor has opened and stays in place until ClearFaults below,
  // so asking for another try cannot succeed.
  fault.times = -1;
  server.InjectFault(gs::RpcOperation("update_profile"), fault);
  // Clicked directly and not through Close, which would wait for the overlay before the popups of
  // the failing update have been answered.
  ASSERT_TRUE(editor->closeButton->Click());
  // Each round waits for the close or for a popup and then declines it; an alert that cannot be
  // cancelled is dismissed. Five rounds at most, so an editor that never closes fails the count
  // below and does not loop for ever.
  for (int asked = 0; asked < 5 && closes == 0; ++asked) {
    TickUntilReal([this] { return closes > 0 || NavigatorState::IsPopupShowing(); });
    if (NavigatorState::IsPopupShowing() && !NavigatorState::CancelPopup()) DismissAlerts();
  }
  Settle();
  EXPECT_EQ(closes, 1) << "a failed update closes the editor";
  DismissAlerts();
  EXPECT_EQ(StoredProfile(session.UserId), before) << "nothing stored";

  // A field the profile noted no value for: nothing to compare, the editor still closes.
  server.ClearFaults();
  SaveDefaultLook();
  ASSERT_NE(Open(), nullptr);
  // Erased after Open, since opening notes a value for every field again.
  TargetProfileData::EditorComponents.erase(C::FrameLevel);
  TargetProfileData::EditorComponents.erase(C::HeaderBarColor);
  const std::size_t sent = Calls("update_profile");
  Close();
  EXPECT_EQ(closes, 2);
  EXPECT_EQ(Calls("update_profile"), sent);
}

TEST_F(ProfileEditorTest, HoldingAnItemShowsItsDetailAndAColourShowsNone) {
  // The detail view is built and registered before the editor opens, so there is a current one for
  // a held node to show. The test owns the object and destroys it at the end.
  lv::engine::GameObject* place = ItemDetail::Build(nullptr);
  ItemDetail::Register();
  HoldItems({});
  ASSERT_NE(Open(), nullptr);
  // The ticks run between press and release, so the hold is noticed while the pointer is still
  // down.
  const auto hold = [this](P::SelectionEditorItem* node) {
    lv::engine::ui::PointerEventData press;
    node->OnPointerDown(press);
    Ticks(60, 0.02);
    node->OnPointerUp(press);
  };
  hold(Node("efl00002__"));
  // Read after the release, so the detail must stay open when the pointer goes up.
  ASSERT_TRUE(ItemDetail::Current()->IsShowing());
  EXPECT_EQ(ItemDetail::Current()->Showing().id, "efl00002__");
  // Hidden again, so the check after the colour cannot see the detail of the frame.
  ItemDetail::Current()->Hide();
  ShowField(4);
  hold(editor->itemNodes.selectionNodes[0].Get());
  EXPECT_FALSE(ItemDetail::Current()->IsShowing());
  lv::engine::Object::DestroyImmediate(place);
}

TEST_F(ProfileEditorTest, TheWorldRefusesAFrameThePlayerDoesNotOwn) {
  HoldItems({"efa00001__"});
  ShowProfile(session.UserId);
  const boost::json::object before = StoredProfile(session.UserId);
  // The noted look is set by hand, without an editor that would put a locked frame back before
  // sending. The request therefore reaches the world, and the refusal is the world's own.
  TargetProfileData::EditorComponents = {{C::FrameAvatar, "efa00002__"}};
  EXPECT_FALSE(AwaitDecliningRetries(P::UpdateProfile::UpdateProfileFromEditor()));
  DismissAlerts();
  EXPECT_EQ(StoredProfile(session.UserId), before) << "nothing changed";
  // The level frame is not among the held items, yet the world accepts it as a default beside the
  // owned avatar frame.
  TargetProfileData::EditorComponents = {{C::FrameAvatar, "efa00001__"}, {C::FrameLevel, "efl00000__"}};
  EXPECT_TRUE(Await(P::UpdateProfile::UpdateProfileFromEditor())) << "owned, and a default";
  EXPECT_EQ(StoredProfile(session.UserId).at("frameAvatar"), "efa00001__");
}

}  // namespace
}  // namespace Lumaville::profile_test
