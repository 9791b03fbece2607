// The small buttons that call features, on the HUD fixture's world: the go-to-node button's tap,
// its handlers in order and its lock; the emote button's forwarding; the character button's name,
// tap and picture.
#include "app/detail/small_buttons.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/item_data_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/detail/detail_fixture.hpp"
#include "tests/avatar/avatar_fixture.hpp"

namespace Lumaville {
namespace {

using lv::engine::GameObject;

class SmallFeatureButtonsTest : public test::DetailFixture {
 protected:
  // The parts are added before the component under test, so the button and image already exist on
  // the object when that component is added or initialised.
  template <class T>
  T* MakeButton(const std::string& name) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<lv::engine::RectTransform>();
    go->AddComponent<lv::engine::ui::Image>();
    go->AddComponent<lv::engine::ui::Button>();
    return go->AddComponent<T>();
  }
};

TEST_F(SmallFeatureButtonsTest, TheRoomEditorAndUnknownNodesGetNoTap) {
  // For these two nodes Init must leave the button without a listener, so a press does nothing,
  // and must still report it as released.
  for (Node node : {Node::RoomEditor, Node::Unknown}) {
    auto* go = MakeButton<GoToNavigationNodeButton>("GoTo");
    go->button = go->gameObject()->GetComponent<lv::engine::ui::Button>();
    go->node = node;
    go->Init();
    EXPECT_EQ(go->button->onClick.GetListenerCount(), 0u) << NodeName(node);
    EXPECT_TRUE(go->isReleased) << NodeName(node);
  }
}

TEST_F(SmallFeatureButtonsTest, OpeningANodeClosesTheMenuFirstThenHidesTheHud) {
  UiMainGame* hud = MakeHud();
  ASSERT_NE(hud, nullptr);
  hud->OpenMenuPanel();
  // Checked beforehand, so that the closed menu after the click is a change made by the click.
  ASSERT_TRUE(hud->closeMenuPanelButton->gameObject()->activeSelf());
  auto* go = MakeButton<GoToNavigationNodeButton>("GoTo");
  go->button = go->gameObject()->GetComponent<lv::engine::ui::Button>();
  go->node = Node::CommonDetail;
  // Both options are on, to show that they work together: the menu is closed through the HUD,
  // which therefore has to be visible still and may be hidden only afterwards.
  go->hideExtraPanel = true;
  go->hideMainUI = true;
  go->Init();
  ASSERT_TRUE(go->button->Click());
  EXPECT_NE(SceneNavigator::Instance()->Record(Node::CommonDetail).nodeObject, nullptr) << "the node opened";
  EXPECT_FALSE(hud->closeMenuPanelButton->gameObject()->activeSelf()) << "the menu closed while the HUD showed";
  EXPECT_FALSE(hud->gameObject()->activeSelf()) << "then the HUD hid";
  // No tick has run since the click, so the opening, the closing and the release of the overlay
  // all happen within it.
  EXPECT_FALSE(NavigatorState::IsClearOverlayShown());
}

TEST_F(SmallFeatureButtonsTest, UnlockingGivesBackOnlyWhatTheButtonHadAtInit) {
  // With true the unlock makes the button usable again; with false it must stay disabled. An
  // unlock that simply enabled the button would pass the first round and fail the second.
  for (bool interactableAtInit : {true, false}) {
    auto* go = MakeButton<GoToNavigationNodeButton>("GoTo");
    go->button = go->gameObject()->GetComponent<lv::engine::ui::Button>();
    go->node = Node::CommonDetail;
    // Set before Init, which is when the button remembers the state that an unlock gives back.
    go->button->SetInteractable(interactableAtInit);
    go->Init();
    go->LockButton();
    EXPECT_FALSE(go->button->interactable());
    go->UnlockButton();
    EXPECT_EQ(go->button->interactable(), interactableAtInit);
  }
}

TEST_F(SmallFeatureButtonsTest, AnEmoteButtonForwardsWhatItWasGiven) {
  auto* emote = MakeButton<EmotionalButton>("Emote");
  const auto record = GameDatabase::Instance().ItemDataContainer().GetItemDataByItemId("eis00001__");
  ASSERT_NE(record, nullptr);
  std::vector<std::string> taps;
  // The callback gets the item record itself and notes its id, or "none" for a null pointer.
  emote->Init(record, [&taps](std::shared_ptr<const RawItemData> item) { taps.push_back(item ? item->itemId : "none"); });
  ASSERT_TRUE(emote->button->Click());
  // The second overload forwards a pair of names in place of a record, on the same button object.
  emote->Init("front01", "back01", [&taps](const std::string& front, const std::string& back) {
    taps.push_back(front + "/" + back);
  });
  ASSERT_TRUE(emote->button->Click());
  // Two presses, two entries. If the second Init had kept the first listener, the second press
  // would have added the item's id once more.
  EXPECT_EQ(taps, (std::vector<std::string>{"eis00001__", "front01/back01"})) << "a new init replaces the tap";
}

TEST_F(SmallFeatureButtonsTest, ACharacterButtonShowsTheNameAndKeepsThePictureOfAPlayerWithoutAvatar) {
  auto* character = MakeButton<CharacterSelectButton>("Character");
  character->username = GameObject::Create("Name", character->transform())->AddComponent<lv::engine::ui::Text>();
  character->playerImage =
      GameObject::Create("Picture", character->transform())->AddComponent<lv::engine::ui::RawImage>();
  character->playerImage->SetTexture("placeholder");
  // Hidden first, so the check after Initialize shows that it turns the object on by itself.
  character->gameObject()->SetActive(false);
  character->Initialize("no-such-player", "Somsri", Metadata{});
  EXPECT_TRUE(character->gameObject()->activeSelf());
  EXPECT_EQ(character->username->text(), "Somsri");
  ASSERT_NE(character->button.Get(), nullptr) << "the button of its own object";
  EXPECT_EQ(character->button->onClick.GetListenerCount(), 1u);
  EXPECT_TRUE(character->HasLoadAction());
  // The avatar lookup for this unknown player goes over the network. The five extra ticks give a
  // late answer the chance to change the picture before it is checked.
  ASSERT_TRUE(TickUntilReal([] { return !NavigatorState::IsClearOverlayNetworkShown(); }));
  Ticks(5);
  EXPECT_EQ(character->playerImage->texture(), "placeholder") << "no avatar data: the picture stays";
  character->Hide();
  EXPECT_FALSE(character->gameObject()->activeSelf());
}

// The picture comes from the avatar's static icons: a second initialisation returns the first
// picture to the icon cache and clears the element before its own load shows the picture again.
TEST_F(SmallFeatureButtonsTest, ACharacterButtonGivesBackItsPictureBeforeItLoadsTheNextOne) {
  using namespace ::Orvenic::Hollowmere::Avatar;
  auto images = std::make_shared<MapImages>();
  auto skeleton = lv::engine::skeleton::SkeletonData::Parse(TemplateJson());
  // The button takes its picture from the loader reached through Instance(), so the loader has to
  // exist and be the current one before Initialize runs.
  auto* loader = GameObject::Create("AvatarSkinBuilder")->AddComponent<AvatarSkinLoadController>();
  loader->Initialize(skeleton, lv::engine::Material("Spine/Skeleton"),
                     std::make_shared<lv::engine::Material>(std::string(MaskPartAvatar::kBlitShaderName)), {}, images);
  ASSERT_EQ(AvatarSkinLoadController::Instance(), loader);
  // Gives the player avatar data with a skin; without it the button would keep its old picture, as
  // in the test above.
  EditRecord([](boost::json::object& info) { info["avatar"] = boost::json::object{{"skin", "skin01"}}; });

  auto* character = MakeButton<CharacterSelectButton>("Character");
  character->playerImage =
      GameObject::Create("Picture", character->transform())->AddComponent<lv::engine::ui::RawImage>();
  const lv::engine::Color grey(0.5f, 0.5f, 0.5f, 1);
  const lv::engine::Color white(1, 1, 1, 1);
  // A colour the loaded picture does not have. Turning white is then proof that a picture was
  // shown and not the state it began with.
  character->playerImage->SetColor(grey);
  character->Initialize(session.UserId, "Me", Metadata{});
  ASSERT_TRUE(TickUntilReal([&] { return character->playerImage->color() == white; })) << "the picture shows opaque";
  EXPECT_EQ(character->playerImage->color(), white);

  character->Initialize(session.UserId, "Me", Metadata{});
  // The next load may find its picture in the icon cache and show it at once; while it loads, the
  // first picture is already gone.
  if (character->playerImage->color() != white) {
    // Transparent and without a texture, so the element does not go on drawing a picture it has
    // already returned to the cache.
    EXPECT_EQ(character->playerImage->color(), lv::engine::Color(0, 0, 0, 0)) << "the first picture went back at once";
    EXPECT_TRUE(character->playerImage->texture().empty());
  }
  ASSERT_TRUE(TickUntilReal([&] { return character->playerImage->color() == white; })) << "the next one shows";
  // Destroyed at once and not at the end of a tick, so that no later test finds this loader
  // through Instance().
  lv::engine::Object::DestroyImmediate(loader->gameObject());
}

}  // namespace
}  // namespace Lumaville
