#pragma once
// ReviewGame: the panel (Node::ReviewGame) that asks the player once how much he likes the game.
// It opens with five stars chosen; four or five stars send him to the game's store page, one to
// three open the comment window, whose comment goes to the server with the rating. Nothing is kept
// by the panel; the once-only rule belongs to the level display that opens it.
#include <array>
#include <string>

#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "ui/navigation/navigation_node.hpp"

namespace Lumaville {

class ReviewGame : public NavigationNode {
 public:
  // Four stars and more go to the store.
  static constexpr int kStoreThreshold = 4;

  lv::engine::Color selectedColor{1, 1, 1, 1};
  lv::engine::Color unSelectedColor{0.5f, 0.3f, 0.1f, 1};
  lv::engine::Ref<lv::engine::ui::InputField> reviewInput;
  lv::engine::Ref<lv::engine::ui::Button> sendStarButton;
  lv::engine::Ref<lv::engine::ui::Button> cancelButton;
  lv::engine::Ref<lv::engine::ui::Button> reviewButton;
  std::array<lv::engine::Ref<lv::engine::ui::Button>, 5> starButtons;
  lv::engine::Ref<lv::engine::GameObject> starWindow;
  lv::engine::Ref<lv::engine::GameObject> reviewWindow;
  int starCount = 5;

  void WhenOpen() override;
  // Stars 1..selectStar take the selected tint, the others the unselected one; the loop stops at
  // the first star without an image.
  void SelectStar(int selectStar);
  void SetupDefault() { SelectStar(5); }
  void ShowStarWindow();
  void ShowReviewWindow();
  void SendToStoreReview();
  void RedirectToStore();
  // Sends the rating and the comment behind the overlay, then closes whatever the answer.
  lv::engine::Task<void> SendReviewAsync();

  static lv::engine::GameObject* BuildTemplate();
  static void RegisterTemplate();
};

}  // namespace Lumaville
