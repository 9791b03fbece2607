// The save-avatar panel is reached from the wardrobe through the navigator: the share button opens
// it, and its close button goes back.
#include <gtest/gtest.h>

#include "avatar/wardrobe/change_costume_panel.hpp"
#include "avatar/wardrobe/save_avatar_panel.hpp"
#include "engine/ui/button.hpp"
#include "tests/world/photo/photo_fixture.hpp"

namespace Lumaville::test {
namespace {

// The navigation tests need both panels' templates registered before the first GoTo, so the
// constructor does it ahead of any test body.
class SaveAvatarNavigationTest : public PhotoFixture {
 protected:
  SaveAvatarNavigationTest() {
    ChangeCostumePanel::RegisterTemplate();
    SaveAvatarPanel::RegisterTemplate();
  }
  // Null stands for a node that is not on screen; the waits below rely on that.
  static NavigationNode* Shown(Node node) { return SceneNavigator::Instance()->Record(node).nodeObject; }
};

TEST_F(SaveAvatarNavigationTest, TheWardrobesShareButtonOpensThePanelAndItsCloseGoesBack) {
  SceneNavigator::Instance()->GoTo(Node::Costume);
  auto* wardrobe = dynamic_cast<ChangeCostumePanel*>(Shown(Node::Costume));
  ASSERT_NE(wardrobe, nullptr);
  ASSERT_NE(wardrobe->shareAvatarButton.Get(), nullptr);
  ASSERT_TRUE(wardrobe->shareAvatarButton->Click());
  // The click may not show the panel at once, so the test ticks until the node holds one and only
  // then reads the pointer.
  ASSERT_TRUE(TickUntilReal([] { return dynamic_cast<SaveAvatarPanel*>(Shown(Node::SaveAvatar)) != nullptr; }));
  auto* panel = dynamic_cast<SaveAvatarPanel*>(Shown(Node::SaveAvatar));
  ASSERT_NE(panel->closeButton, nullptr);
  ASSERT_TRUE(panel->closeButton->Click());
  EXPECT_TRUE(TickUntilReal([] { return Shown(Node::SaveAvatar) == nullptr; })) << "the close goes back";
  EXPECT_NE(Shown(Node::Costume), nullptr) << "back in the wardrobe";
  // Zero shows that the panel gave back its capture camera's target on the way out.
  EXPECT_EQ(lv::engine::RenderTexture::temporaryInUseCount(), 0);
}

}  // namespace
}  // namespace Lumaville::test
