// The character previews as the running client shows them over the world's content: the wardrobe,
// the party-game board, the character data's avatar page and the work board's running job each
// show the player's figure in the parts the player wears, inside its frame and over none of the
// screen's buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/main_scene/main_game_controller.hpp"
#include "avatar/ui/avatar_ui_manager.hpp"
#include "avatar/wardrobe/change_costume_panel.hpp"
#include "base/json/enum_names.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/screen.hpp"
#include "engine/skeleton/attachment.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/transform.hpp"
#include "localization/localization_system.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "road_fixture.hpp"
#include "data/records/avatar_data.hpp"
#include "player/account_records.hpp"
#include "player/player_data.hpp"
#include "social/profile/character_data.hpp"
#include "ui/items/sub_menu_buttons.hpp"
#include "ui/items/usable_item_button.hpp"
#include "social/profile/target_profile_data.hpp"
#include "support/game/screen_layout_check.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/navigation_node.hpp"
#include "ui/navigation/navigation_scene.hpp"
#include "ui/navigation/node_data.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"
#include "data/game_database.hpp"
#include "data/records/work_records.hpp"
#include "data/work_master_data_container.hpp"
#include "work/board/working_graphic.hpp"
#include "work/work_board.hpp"
#include "work/work_town.hpp"

namespace Lumaville::preview_figures_test {
namespace {

namespace sk = lv::engine::skeleton;
using ::Orvenic::Hollowmere::Avatar::AvatarUiManager;

using Box = test::ScreenRect;
using test::ScreenBox;

// The slots whose part shows a picture of its item.
std::vector<std::string> PicturedSlots(const sk::SkeletonGraphic& figure) {
  std::vector<std::string> slots;
  const sk::Skeleton* skeleton = figure.skeleton();
  if (skeleton == nullptr) return slots;
  for (const sk::Slot& slot : skeleton->slots()) {
    const auto* part = dynamic_cast<const sk::RenderableAttachment*>(slot.attachment.get());
    if (part != nullptr && part->region && part->region->texture) slots.push_back(slot.name());
  }
  return slots;
}

// The parts the player wears show on the figure, and the figure lies inside the frame its
// interface avatar was made in, at least `fill` of the frame's height tall.
void ExpectWornInsideItsFrame(const sk::SkeletonGraphic& figure, float fill) {
  const std::vector<std::string> pictured = PicturedSlots(figure);
  for (const char* slot : {"app_hair_01", "cos_shirt_upper", "cos_lower"}) {
    EXPECT_NE(std::find(pictured.begin(), pictured.end(), slot), pictured.end()) << slot << " is not worn";
  }
  const auto* avatar = figure.GetComponentInParent<AvatarUiManager>();
  ASSERT_NE(avatar, nullptr);
  const auto* frame = dynamic_cast<const lv::engine::RectTransform*>(avatar->transform()->parent());
  ASSERT_NE(frame, nullptr);
  const Box inner = ScreenBox(figure.rectTransform());
  const Box outer = ScreenBox(frame);
  EXPECT_GT(inner.right - inner.left, 1) << "a figure of no size";
  EXPECT_TRUE(inner.left >= outer.left - 1 && inner.right <= outer.right + 1 && inner.bottom >= outer.bottom - 1 &&
              inner.top <= outer.top + 1)
      << "the figure " << inner.left << "," << inner.bottom << " to " << inner.right << "," << inner.top
      << " passes its frame " << outer.left << "," << outer.bottom << " to " << outer.right << "," << outer.top;
  EXPECT_GE(inner.top - inner.bottom, fill * (outer.top - outer.bottom))
      << "the figure " << inner.top - inner.bottom << " tall in a frame " << outer.top - outer.bottom << " tall";
}

class PreviewFiguresTest : public test::ClientRunFixture {
 protected:
  // The opened screen's root: a panel's or a scene's.
  static lv::engine::GameObject* RootOf(const NodeData& record) {
    if (record.nodeObject != nullptr) return record.nodeObject->gameObject();
    if (record.navigationScene != nullptr) return record.navigationScene->gameObject();
    return nullptr;
  }
  static bool TopIs(Node node) {
    SceneNavigator* navigator = SceneNavigator::Instance();
    return !navigator->IsStackEmpty() && navigator->GetCurrentNode().node == node &&
           RootOf(navigator->GetCurrentNode()) != nullptr;
  }
  static bool Settled() {
    return !NavigatorState::IsAlphaOverlayShown() && !NavigatorState::IsClearOverlayShown() &&
           !NavigatorState::IsClearOverlayNetworkShown() && !NavigatorState::IsLoadingShown();
  }
};

TEST_F(PreviewFiguresTest, EachPreviewShowsThePlayersLookInsideItsFrameAndClearOfTheButtons) {
  struct Preview {
    Node node;
    // What the screen is opened on: the profile shown, the player's own.
    std::function<void()> before;
    // What a player taps on the opened screen to see the figure.
    std::function<void(lv::engine::GameObject* root)> show;
    // The shop the screen sells from.
    std::string shopId;
    // The least part of its frame's height the figure stands.
    float fill = 0;
  };
  // The profile of the player's own account, as the HUD's card opens it.
  const auto ownProfile = [] {
    TargetProfileData::Reset();
    TargetProfileData::SetData(AccountBulk::GetSelfAccount(), nullptr);
    // The look the world's metadata of the account carries: the player's own.
    if (!TargetProfileData::Metadata.AvatarData && PlayerData::AvatarData) {
      TargetProfileData::Metadata.AvatarData = std::make_shared<AvatarData>(*PlayerData::AvatarData);
    }
  };
  const Preview previews[] = {
      {Node::Costume, {}, {}},
      {Node::PrivateGameBoard, {}, {}},
      {Node::CharacterData, ownProfile,
       [](lv::engine::GameObject* root) {
         auto* screen = root->GetComponent<CharacterData>();
         ASSERT_NE(screen, nullptr);
         screen->showAvatarButton->button->onClick.Invoke();
       }},
      // The try-on figure of an item shop, sized to its frame as the wardrobe's is.
      {Node::Shop, {}, {}, "shop_general_00001", 0.6f},
  };
  Start();
  ASSERT_TRUE(RunRoad()) << Lines();
  ASSERT_EQ(MainGameController::StartupOutcome(), true) << Lines();
  const lv::engine::Vector2 screenSize{static_cast<float>(lv::engine::Screen::width()),
                                       static_cast<float>(lv::engine::Screen::height())};
  for (const Preview& preview : previews) {
    SCOPED_TRACE(std::string(NodeName(preview.node)));
    SceneNavigator* navigator = SceneNavigator::Instance();
    if (preview.before) preview.before();
    if (preview.shopId.empty()) {
      navigator->GoTo(preview.node);
    } else {
      navigator->GoTo(preview.node, SceneNavigator::ShopParameters(preview.shopId));
    }
    ASSERT_TRUE(Frames([&] { return TopIs(preview.node); }, 600)) << Lines();
    Frames(&Settled, 6000);
    lv::engine::GameObject* root = RootOf(navigator->GetCurrentNode());
    if (preview.show) preview.show(root);
    // The look is built over a few frames once asked for.
    Frames(
        [root] {
          for (const auto* figure : root->GetComponentsInChildren<sk::SkeletonGraphic>()) {
            if (PicturedSlots(*figure).empty()) return false;
          }
          return true;
        },
        600);
    int shown = 0;
    for (const auto* figure : root->GetComponentsInChildren<sk::SkeletonGraphic>()) {
      if (!figure->gameObject()->activeInHierarchy() || figure->skeleton() == nullptr) continue;
      ++shown;
      ExpectWornInsideItsFrame(*figure, preview.fill);
    }
    EXPECT_GT(shown, 0) << "no figure shown";
    for (const test::LayoutFinding& finding : test::CheckLayout(root, screenSize)) {
      EXPECT_NE(finding.fault, test::LayoutFault::FigureOverButton) << finding.path << ": " << finding.detail;
    }
    navigator->HideAllPopups();
    for (int tries = 0; tries < 5 && !navigator->IsStackEmpty() && navigator->GetCurrentNode().node != Node::MainGame;
         ++tries) {
      navigator->Back();
      Frames([navigator] { return navigator->IsStackEmpty() || navigator->GetCurrentNode().node == Node::MainGame; },
             300);
    }
  }
}

// The wardrobe as a designer lays it out: its title at the top left, the close in the top right
// corner, the figure on its frame with the turn buttons on it, the grid's scroll view on its own
// panel, and the share and confirm buttons at the bottom right, none of them over another.
TEST_F(PreviewFiguresTest, TheWardrobeShowsItsTitleTheCloseInItsCornerAndTheActionsAtTheBottom) {
  Start();
  ASSERT_TRUE(RunRoad()) << Lines();
  ASSERT_EQ(MainGameController::StartupOutcome(), true) << Lines();
  SceneNavigator* navigator = SceneNavigator::Instance();
  navigator->GoTo(Node::Costume);
  ASSERT_TRUE(Frames([] { return TopIs(Node::Costume); }, 600)) << Lines();
  Frames(&Settled, 6000);
  lv::engine::GameObject* root = RootOf(navigator->GetCurrentNode());
  auto* wardrobe = root->GetComponent<ChangeCostumePanel>();
  ASSERT_NE(wardrobe, nullptr);
  const float width = static_cast<float>(lv::engine::Screen::width());
  const float height = static_cast<float>(lv::engine::Screen::height());
  const auto box = [](const lv::engine::Component* part) {
    return ScreenBox(part->GetComponent<lv::engine::RectTransform>());
  };

  const lv::engine::Transform* titleAt = root->transform()->Find("Title");
  ASSERT_NE(titleAt, nullptr);
  const auto* title = titleAt->GetComponent<lv::engine::ui::Text>();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), LocalizationSystem::GetText(ChangeCostumePanel::kTitleKey));
  const Box titleBox = box(title);
  EXPECT_TRUE(titleBox.left < width / 4 && titleBox.top > height * 0.85f) << "the title at the top left";

  const Box close = box(wardrobe->closeButton);
  EXPECT_TRUE(close.right > width * 0.9f && close.top > height * 0.85f) << "the close in the top right corner";
  for (const lv::engine::ui::Button* action : {wardrobe->confirmButton.Get(), wardrobe->shareAvatarButton.Get()}) {
    ASSERT_NE(action, nullptr);
    const Box at = box(action);
    EXPECT_TRUE(at.top < height * 0.25f && at.left > width / 2)
        << action->gameObject()->name() << " at the bottom right";
  }

  const lv::engine::Transform* frameAt = root->transform()->Find("FigureFrame");
  ASSERT_NE(frameAt, nullptr);
  const Box frame = ScreenBox(dynamic_cast<const lv::engine::RectTransform*>(frameAt));
  for (const lv::engine::ui::Button* turn : {wardrobe->rotateLButton.Get(), wardrobe->rotateRButton.Get()}) {
    ASSERT_NE(turn, nullptr);
    const Box at = box(turn);
    EXPECT_TRUE(at.left >= frame.left && at.right <= frame.right && at.bottom >= frame.bottom && at.top <= frame.top)
        << turn->gameObject()->name() << " on the figure's frame";
  }
  ASSERT_NE(wardrobe->loopScrollRect.Get(), nullptr);
  EXPECT_NE(wardrobe->loopScrollRect->GetComponent<lv::engine::ui::Image>(), nullptr) << "the grid on its panel";
  const Box grid = box(wardrobe->loopScrollRect.Get());
  EXPECT_TRUE(grid.left >= frame.right) << "the grid beside the figure's frame";

  for (const test::LayoutFinding& finding : test::CheckLayout(root, {width, height})) {
    EXPECT_NE(finding.fault, test::LayoutFault::Overlap) << finding.path << ": " << finding.detail;
    EXPECT_NE(finding.fault, test::LayoutFault::OffScreen) << finding.path << ": " << finding.detail;
  }
}

// The wardrobe after the bag, whose subtype tabs are of another size and go back to the same pool:
// its tabs keep the wardrobe's size, its grid shows a tile with a picture for each costume of the
// tab, and a tap on one puts it on the figure's look that the save sends.
TEST_F(PreviewFiguresTest, TheWardrobesGridDressesTheFigureAfterTheBagLentItsTabs) {
  Start();
  ASSERT_TRUE(RunRoad()) << Lines();
  ASSERT_EQ(MainGameController::StartupOutcome(), true) << Lines();
  SceneNavigator* navigator = SceneNavigator::Instance();
  navigator->GoTo(Node::Bag);
  ASSERT_TRUE(Frames([] { return TopIs(Node::Bag); }, 600)) << Lines();
  Frames(&Settled, 6000);
  navigator->Back();
  ASSERT_TRUE(Frames(
      [navigator] { return navigator->IsStackEmpty() || navigator->GetCurrentNode().node == Node::MainGame; }, 300));

  navigator->GoTo(Node::Costume);
  ASSERT_TRUE(Frames([] { return TopIs(Node::Costume); }, 600)) << Lines();
  Frames(&Settled, 6000);
  auto* wardrobe = RootOf(navigator->GetCurrentNode())->GetComponent<ChangeCostumePanel>();
  ASSERT_NE(wardrobe, nullptr);
  const auto& tabs = wardrobe->CurrentSubtypeButtonList();
  ASSERT_FALSE(tabs.empty());
  const lv::engine::Vector2 tabSize =
      wardrobe->subtypeButtonPrefab->GetComponent<lv::engine::RectTransform>()->sizeDelta();
  for (const auto& tab : tabs) {
    ASSERT_TRUE(tab);
    const lv::engine::Vector2 size = tab->GetComponent<lv::engine::RectTransform>()->sizeDelta();
    EXPECT_TRUE(size.x == tabSize.x && size.y == tabSize.y) << "a tab of " << size.x << " x " << size.y;
  }

  // Each tab's tiles; the first costume that is not worn yet is tapped on.
  lv::engine::ui::LoopScrollRect* grid = wardrobe->startInfiniteLoop.loopScrollRect();
  ASSERT_NE(grid, nullptr) << "the wardrobe has its grid";
  std::string picked;
  CategoryData pickedTab{ItemCategory::unknown, ItemType::unknown, ItemSubtype::unknown};
  for (const auto& tab : tabs) {
    tab->button->onClick.Invoke();
    Frames(&Settled, 600);
    Tick();
    const ChangeCostumePanel::SubtypeItems* worn = wardrobe->equipItemByCategoryDataDict.Find(ItemType::costume);
    const std::string* current = worn != nullptr ? worn->Find(tab->CategoryData().subtype) : nullptr;
    std::vector<BaseUsableItemButton*> tiles;
    lv::engine::Transform* content = grid->content()->transform();
    for (int i = 0; i < content->childCount(); ++i) {
      lv::engine::GameObject* cell = content->GetChild(i)->gameObject();
      auto* tile = cell->GetComponent<BaseUsableItemButton>();
      if (cell->activeSelf() && tile != nullptr && tile->ItemButtonData()) tiles.push_back(tile);
    }
    EXPECT_FALSE(tiles.empty()) << "the tab " << lv::EnumName(tab->CategoryData().subtype) << " shows no tile";
    for (BaseUsableItemButton* tile : tiles) {
      const UsableItemButtonDataPtr& data = tile->ItemButtonData();
      EXPECT_TRUE(data->RawItemData) << data->ItemId << " shows no item";
      if (picked.empty() && (current == nullptr || *current != data->ItemId)) {
        picked = data->ItemId;
        pickedTab = tab->CategoryData();
        ASSERT_TRUE(tile->itemButton->Click());
      }
    }
    if (!picked.empty()) break;
  }
  ASSERT_FALSE(picked.empty()) << "no costume to try on";
  const AvatarData look = wardrobe->SavedLook();
  const std::string* on = look.costumes.Find(pickedTab.subtype);
  ASSERT_NE(on, nullptr);
  EXPECT_EQ(*on, picked) << "the tap puts the costume on";
  navigator->Back();
}

// The work board's running job: the player's figure, in the parts the player wears, loops the
// job's work animation inside its place on the board, clear of the board's buttons.
TEST_F(PreviewFiguresTest, TheWorkBoardsFigurePerformsTheRunningJobInThePlayersLook) {
  Start();
  ASSERT_TRUE(RunRoad()) << Lines();
  ASSERT_EQ(MainGameController::StartupOutcome(), true) << Lines();
  SceneNavigator* navigator = SceneNavigator::Instance();
  navigator->GoTo(Node::WorkBoard);
  ASSERT_TRUE(Frames([] { return WorkBoard::Current() != nullptr; }, 600)) << Lines();
  Frames(&Settled, 6000);
  WorkBoard* board = WorkBoard::Current();
  const std::vector<const WorkBoardWorkData*> jobs = WorkBoard::JobsOf(board->ShownCareerId());
  ASSERT_FALSE(jobs.empty());
  const std::string job = jobs.front()->id;
  ASSERT_TRUE(board->OnClickCard(job));
  board->OnConfirmWork();
  board->OnConfirm();
  ASSERT_TRUE(Frames(
      [] { return WorkBoard::Current() != nullptr && WorkBoard::Current()->CurrentWorkState() == WorkState::Working; },
      1200))
      << Lines();
  board = WorkBoard::Current();
  WorkingGraphic& graphic = board->Graphic();
  const WorkAnimationData* work = WorkTown::Database().WorkMasterDataContainer().GetWorkAnimationData(job);
  ASSERT_NE(work, nullptr);
  ASSERT_TRUE(Frames(
      [&] {
        const AvatarUiManager* avatar = graphic.avatarManager.Get();
        const sk::SkeletonGraphic* figure = avatar != nullptr ? avatar->skeletonGraphic.Get() : nullptr;
        return figure != nullptr && !PicturedSlots(*figure).empty() && graphic.AnimationName() == work->action;
      },
      1200))
      << "the work animation " << work->action << ", shown " << graphic.AnimationName() << "\n"
      << Lines();
  const AvatarUiManager* avatar = graphic.avatarManager.Get();
  EXPECT_TRUE(avatar->gameObject()->activeInHierarchy());
  EXPECT_EQ(avatar->CurrentAnimationName(), work->action);
  ExpectWornInsideItsFrame(*avatar->skeletonGraphic.Get(), 0);
  // The career tier's cover and the end button's background come from the content.
  ASSERT_TRUE(Frames([&] { return !graphic.CoverName().empty(); }, 600)) << "no cover\n" << Lines();
  EXPECT_EQ(graphic.CoverName(), WorkingGraphic::CoverNameOf(work->careerTier));
  ASSERT_TRUE(graphic.coverImage);
  EXPECT_TRUE(graphic.coverImage->enabled());
  ASSERT_TRUE(graphic.endWorkingButtonImage);
  EXPECT_EQ(graphic.endWorkingButtonImage->sprite(), WorkingGraphic::kEndButtonSprite);
  const lv::engine::Vector2 screenSize{static_cast<float>(lv::engine::Screen::width()),
                                       static_cast<float>(lv::engine::Screen::height())};
  for (const test::LayoutFinding& finding : test::CheckLayout(board->gameObject(), screenSize)) {
    EXPECT_NE(finding.fault, test::LayoutFault::FigureOverButton) << finding.path << ": " << finding.detail;
  }
}

}  // namespace
}  // namespace Lumaville::preview_figures_test
