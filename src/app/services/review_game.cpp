/*
 * Runs a two-step rating panel and builds its widget tree in code. Opening shows the star window
 * with five stars set; a star tap rewrites starCount and the tints, and the send button reads
 * starCount to choose between the store page and the comment window. The comment window's button
 * sends rating and text to the server in a coroutine, then closes the panel. BuildTemplate creates
 * the tree and fills the widget refs that the other methods use, and RegisterTemplate hands it to
 * the prefab registry under the panel's address.
 */
#include "app/services/review_game.hpp"

#include <exception>
#include <string>
#include <utility>

#include "ui/widgets/button_binding.hpp"
#include "ui/widgets/labelled_button.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "base/json/json.hpp"
#include "core/config.hpp"
#include "engine/application.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "net/network_api.hpp"
#include "net/realtime/network_service.hpp"
#include "protocol/settings_records.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace {


}  // namespace

void ReviewGame::WhenOpen() {
  NavigationNode::WhenOpen();
  ShowStarWindow();
  // Resets starCount to 5 along with the tints, so a rating picked in an earlier opening does not
  // carry over.
  SetupDefault();
  // The handlers hold a Ref, not a bare this, and test it on each tap, so a tap that arrives once
  // the panel is gone does nothing.
  const lv::engine::Ref<ReviewGame> self(this);
  BindOnlyClick(cancelButton.Get(), [self] {
    if (ReviewGame* panel = self.Get()) panel->OnClose();
  });
  BindOnlyClick(sendStarButton.Get(), [self] {
    if (ReviewGame* panel = self.Get()) panel->SendToStoreReview();
  });
  BindOnlyClick(reviewButton.Get(), [self] {
    if (ReviewGame* panel = self.Get()) panel->SendReviewAsync().Forget();
  });
  for (int star = 1; star <= static_cast<int>(starButtons.size()); ++star) {
    // star is captured by value: each handler keeps its own number from 1 to 5, while the array
    // index is one lower.
    BindOnlyClick(starButtons[static_cast<std::size_t>(star - 1)].Get(), [self, star] {
      if (ReviewGame* panel = self.Get()) panel->SelectStar(star);
    });
  }
}

void ReviewGame::SelectStar(int selectStar) {
  // Stored before the tints, so the rating stands even if the loop stops early. With selectStar 3,
  // stars 1 to 3 get selectedColor, 4 and 5 unSelectedColor.
  starCount = selectStar;
  for (int i = 1; i <= static_cast<int>(starButtons.size()); ++i) {
    lv::engine::ui::Button* button = starButtons[static_cast<std::size_t>(i - 1)].Get();
    auto* image = button ? button->GetComponent<lv::engine::ui::Image>() : nullptr;
    if (image == nullptr) break;
    image->SetColor(i <= selectStar ? selectedColor : unSelectedColor);
  }
}

void ReviewGame::ShowStarWindow() {
  if (auto* stars = starWindow.Get()) stars->SetActive(true);
  if (auto* review = reviewWindow.Get()) review->SetActive(false);
}

void ReviewGame::ShowReviewWindow() {
  if (auto* stars = starWindow.Get()) stars->SetActive(false);
  if (auto* review = reviewWindow.Get()) review->SetActive(true);
}

void ReviewGame::SendToStoreReview() {
  // Three stars open the comment window, four go to the store. The store branch sends no rating to
  // the server.
  if (starCount < kStoreThreshold) {
    ShowReviewWindow();
  } else {
    RedirectToStore();
  }
}

void ReviewGame::RedirectToStore() {
  lv::engine::Application::OpenURL(Config::StoreUrl());
  OnClose();
}

lv::engine::Task<void> ReviewGame::SendReviewAsync() {
  NavigatorState::ShowAlphaOverlay();
  ReviewRequest request;
  request.rating = starCount;
  if (auto* input = reviewInput.Get()) request.comment = input->text();
  // Taken before the await, because the panel may be gone when the answer arrives. The request is
  // already filled from the panel's fields, so nothing after the await has to read them.
  const lv::engine::Ref<ReviewGame> self(this);
  std::exception_ptr error;
  try {
    // The answer is not applied: a refusal is the request layer's to report.
    co_await NetworkService::SendRpcAsync<ReviewRequest>(eNetworkApi::RpcSendReview, std::move(request));
  } catch (...) {
    // The exception is kept for later, so a failed send still hides the overlay and closes the
    // panel before the error is thrown on to the task.
    error = std::current_exception();
  }
  NavigatorState::HideAlphaOverlay();
  if (ReviewGame* panel = self.Get()) panel->OnClose();
  if (error) std::rethrow_exception(error);
}

lv::engine::GameObject* ReviewGame::BuildTemplate() {
  using lv::engine::GameObject;
  using lv::engine::ui::TextAnchor;
  const auto rectOf = [](lv::engine::Component* widget) {
    return widget->gameObject()->GetComponent<lv::engine::RectTransform>();
  };
  GameObject* root = GameObject::Create(std::string(NodeName(Node::ReviewGame)));
  auto* rect = root->AddComponent<lv::engine::RectTransform>();
  auto* panel = root->AddComponent<ReviewGame>();
  panel->popup = rect;
  // A dialog in the screen's middle: the question at its top; the five stars in a row and the
  // button that sends them, or the comment's field and the button that sends it; cancel at the
  // bottom left.
  lv::engine::ui::Text* title = setting_page::MakeKeyText("Title", "review_game_title", root->transform(), 40);
  title->SetAlignment(TextAnchor::MiddleCenter);
  setting_page::Place(rectOf(title), {0.5f, 0.5f}, {0, 200}, {900, 70});
  GameObject* stars = setting_page::MakePage("StarWindow", root->transform());
  setting_page::Fill(stars->GetComponent<lv::engine::RectTransform>());
  stars->SetActive(true);
  panel->starWindow = stars;
  constexpr float kStar = 110;
  constexpr float kStarStep = 140;
  for (std::size_t i = 0; i < panel->starButtons.size(); ++i) {
    lv::engine::ui::Button* star = setting_page::MakeButton("Star" + std::to_string(i + 1), stars->transform());
    // Each star shows the star icon, tinted by the choice.
    star->GetComponent<lv::engine::ui::Image>()->SetSprite("Star");
    // Centres the row on the third star: index 0 gives (0 - 2) * 140 = -280, index 2 gives 0 and
    // index 4 gives 280. Stars 110 wide leave 30 between neighbours.
    const float x = (static_cast<float>(i) - 2) * kStarStep;
    setting_page::Place(rectOf(star), {0.5f, 0.5f}, {x, 40}, {kStar, kStar});
    panel->starButtons[i] = star;
  }
  panel->sendStarButton = setting_page::MakeLabelledButton("SendStars", "review_game_send", stars->transform());
  setting_page::Place(rectOf(panel->sendStarButton.Get()), {0.5f, 0.5f}, {170, -170}, {280, 90});
  // Cancel hangs on the root, not on a window, so it stays through both steps. Each window has its
  // own send button at the same spot, mirrored from cancel.
  panel->cancelButton = setting_page::MakeLabelledButton("Cancel", "cancel", root->transform());
  setting_page::Place(rectOf(panel->cancelButton.Get()), {0.5f, 0.5f}, {-170, -170}, {280, 90});
  GameObject* review = setting_page::MakePage("ReviewWindow", root->transform());
  setting_page::Fill(review->GetComponent<lv::engine::RectTransform>());
  panel->reviewWindow = review;
  lv::engine::ui::Text* prompt = setting_page::MakeKeyText("Prompt", "review_game_comment", review->transform(), 30);
  prompt->SetAlignment(TextAnchor::MiddleCenter);
  setting_page::Place(rectOf(prompt), {0.5f, 0.5f}, {0, 120}, {900, 50});
  panel->reviewInput = setting_page::MakeInput("Comment", review->transform());
  setting_page::Place(rectOf(panel->reviewInput.Get()), {0.5f, 0.5f}, {0, -10}, {860, 160});
  panel->reviewButton = setting_page::MakeLabelledButton("SendReview", "review_game_send", review->transform());
  setting_page::Place(rectOf(panel->reviewButton.Get()), {0.5f, 0.5f}, {170, -170}, {280, 90});
  // Hidden only after its children are built; ShowReviewWindow turns it on when a low rating is
  // sent.
  review->SetActive(false);
  return root;
}

void ReviewGame::RegisterTemplate() {
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::ReviewGame), &ReviewGame::BuildTemplate);
}

}  // namespace Lumaville
