/*
 * Builds the launcher panel, starts a game from each of its buttons and puts the main interface
 * back once the game has gone. One table ties the button fields to the game ids and serves both
 * binding and lookup. A press goes through Play, which records what it switches off, to RunPlay,
 * which waits for the launcher; OnUnLoadedGame then undoes what was recorded. The panel's
 * callbacks hold a Ref and test it when they run, since a game may end after the panel is
 * destroyed.
 */
#include "games/arcade/arcade_launcher_panel.hpp"

#include <cstddef>
#include <utility>

#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic_raycaster.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "games/arcade/arcade_game_launcher.hpp"
#include "games/arcade/arcade_town.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/labelled_button.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville {

namespace ui = lv::engine::ui;

namespace {

// The panel's buttons with their games.
constexpr std::pair<lv::engine::Ref<ui::Button> ArcadeGameLauncherPanel::*, const char*> kLauncherGames[] = {
    {&ArcadeGameLauncherPanel::bunnyHitPlayButton, "ard00001"},
    {&ArcadeGameLauncherPanel::meowBoPlayButton, "ard00002"},
    {&ArcadeGameLauncherPanel::hitTheDuckiePlayButton, "ard00003"},
    {&ArcadeGameLauncherPanel::goldenfishScoopingPlayButton, "ard00004"},
    {&ArcadeGameLauncherPanel::tossTheGoosePlayButton, "ard00005"},
    {&ArcadeGameLauncherPanel::circusTaoKaiPlayButton, "ard00006"}};

}  // namespace

// Null stands for two cases: an id that is not in the table, and a listed id whose button
// reference is empty.
ui::Button* ArcadeGameLauncherPanel::PlayButtonOf(std::string_view gameId) const {
  for (const auto& [button, id] : kLauncherGames) {
    if (gameId == id) return (this->*button).Get();
  }
  return nullptr;
}

// Runs on each open, so a button's old listeners go before the new one is added; otherwise a
// second open would make one press call Play twice. Listeners that other code put on these buttons
// go too.
void ArcadeGameLauncherPanel::BindButtons() {
  lv::engine::Ref<ArcadeGameLauncherPanel> self(this);
  for (const auto& [button, gameId] : kLauncherGames) {
    ui::Button* b = (this->*button).Get();
    if (b == nullptr) continue;
    b->onClick.RemoveAllListeners();
    // The listener owns this string and hands Play a copy, so the id is still there for the next
    // press.
    const std::string id = gameId;
    b->onClick.AddListener([self, id] {
      if (ArcadeGameLauncherPanel* panel = self.Get()) panel->Play(id);
    });
  }
}

void ArcadeGameLauncherPanel::WhenOpen() {
  NavigationNode::WhenOpen();
  BindButtons();
  unloaded_.Disconnect();
  lv::engine::Ref<ArcadeGameLauncherPanel> self(this);
  unloaded_ = ArcadeGameLauncher::AddOnUnloadedGameCallback([self](bool isAutoClose) {
    if (ArcadeGameLauncherPanel* panel = self.Get()) panel->OnUnLoadedGame(isAutoClose);
  });
}

// Ends only the general subscription. The callback that RunPlay gave to the launcher is separate
// and can still reach OnUnLoadedGame while the panel exists.
void ArcadeGameLauncherPanel::OnClose() {
  unloaded_.Disconnect();
  NavigationNode::OnClose();
}

// Reached from the subscription, from RunPlay's callback and from a failed start. Clearing
// hiddenForGame_ turns IsHiddenForGame false, and the close comes last, when the parts are active
// again.
void ArcadeGameLauncherPanel::OnUnLoadedGame(bool isAutoClose) {
  for (const lv::engine::Ref<ui::GraphicRaycaster>& raycaster : mainGameRaycaster) {
    if (ui::GraphicRaycaster* r = raycaster.Get()) r->SetEnabled(true);
  }
  for (const lv::engine::Ref<lv::engine::GameObject>& part : hiddenForGame_) {
    if (lv::engine::GameObject* object = part.Get()) object->SetActive(true);
  }
  hiddenForGame_.clear();
  if (isAutoClose) TriggerOnClose();
}

void ArcadeGameLauncherPanel::Play(std::string gameId) {
  mainGameRaycaster.clear();
  for (ui::GraphicRaycaster* raycaster : lv::engine::Object::FindObjectsOfType<ui::GraphicRaycaster>()) {
    // Only raycasters that are on now are recorded, so the restore does not switch on one that was
    // off before the game. The loop over the panel's parts below keeps the same rule.
    if (!raycaster->isActiveAndEnabled()) continue;
    raycaster->SetEnabled(false);
    mainGameRaycaster.emplace_back(raycaster);
  }
  // The panel's sheet would cover the game's scene, which the main scene's cameras draw under the
  // navigator's canvas.
  lv::engine::Transform* at = transform();
  for (int i = 0; i < at->childCount(); ++i) {
    lv::engine::GameObject* part = at->GetChild(i)->gameObject();
    if (!part->activeSelf()) continue;
    part->SetActive(false);
    hiddenForGame_.emplace_back(part);
  }
  RunPlay(lv::engine::Ref<ArcadeGameLauncherPanel>(this), std::move(gameId)).Forget();
}

// Static, with its arguments by value: the coroutine frame keeps both across the wait, and the
// panel, which may be destroyed by then, is reached only through the Ref.
lv::engine::Task<void> ArcadeGameLauncherPanel::RunPlay(lv::engine::Ref<ArcadeGameLauncherPanel> panel, std::string gameId) {
  std::function<void(bool)> onUnloaded = [panel](bool isAutoClose) {
    if (ArcadeGameLauncherPanel* self = panel.Get()) self->OnUnLoadedGame(isAutoClose);
  };
  const bool started = co_await ArcadeGameLauncher::Play(std::move(gameId), std::move(onUnloaded));
  // A game that did not start gives the input back at once.
  if (!started) {
    if (ArcadeGameLauncherPanel* self = panel.Get()) self->OnUnLoadedGame(false);
  }
}

lv::engine::GameObject* ArcadeGameLauncherPanel::BuildTemplate() {
  lv::engine::GameObject* root = lv::engine::GameObject::Create(std::string(NodeName(Node::ArcadeGameLauncher)));
  root->AddComponent<lv::engine::RectTransform>();
  auto* panel = root->AddComponent<ArcadeGameLauncherPanel>();
  lv::engine::Transform* at = root->transform();
  panel->popup = root->GetComponent<lv::engine::RectTransform>();
  // On the 1920 x 1080 canvas: a sheet in the middle with the title at its top left, the close
  // button in its top right corner and the six games' buttons, each with its game's name, in two
  // rows of three.
  lv::engine::GameObject* sheet = setting_page::MakePage("Sheet", at);
  sheet->SetActive(true);
  sheet->AddComponent<lv::engine::ui::Image>()->SetColor({0.13f, 0.16f, 0.23f, 0.96f});
  setting_page::Place(sheet->GetComponent<lv::engine::RectTransform>(), {0.5f, 0.5f}, {0, 0}, {1280, 760});
  lv::engine::Transform* on = sheet->transform();
  lv::engine::ui::Text* title = setting_page::MakeKeyText("Title", "arcade_launcher_title", on, 44);
  title->SetAlignment(lv::engine::ui::TextAnchor::MiddleLeft);
  setting_page::Place(title->GetComponent<lv::engine::RectTransform>(), {0, 1}, {48, -32}, {900, 70});
  panel->closeButton = setting_page::MakeButton("Close", on);
  setting_page::Place(panel->closeButton->GetComponent<lv::engine::RectTransform>(), {1, 1}, {-32, -28}, {90, 90});
  // The entries point at the panel's own fields, which the loop fills. Their order has to match
  // names below and the ids in kLauncherGames, or a button would show one game's name and start
  // another.
  const std::pair<lv::engine::Ref<lv::engine::ui::Button>*, const char*> games[] = {
      {&panel->bunnyHitPlayButton, "VedavAzu"},
      {&panel->meowBoPlayButton, "DazidaDuvEva"},
      {&panel->hitTheDuckiePlayButton, "RevaDaVo"},
      {&panel->goldenfishScoopingPlayButton, "RediZavUdidi"},
      {&panel->tossTheGoosePlayButton, "DidoruzeruZevudavu"},
      {&panel->circusTaoKaiPlayButton, "DuzUdaVireva"},
  };
  const char* names[] = {"arcade_game_ard00001", "arcade_game_ard00002", "arcade_game_ard00003",
                         "arcade_game_ard00004", "arcade_game_ard00005", "arcade_game_ard00006"};
  constexpr float kCellWidth = 360;
  constexpr float kCellHeight = 240;
  constexpr float kGap = 40;
  for (std::size_t i = 0; i < 6; ++i) {
    lv::engine::ui::Button* button = setting_page::MakeLabelledButton(games[i].second, names[i], on, 32);
    *games[i].first = button;
    const float column = static_cast<float>(i % 3);
    const float row = static_cast<float>(i / 3);
    // Column 1 is the middle, so x is -400, 0 or 400, and the rows stand at -150 and -430. For i =
    // 4, column and row are both 1, which gives x 0 and y -430.
    setting_page::Place(button->GetComponent<lv::engine::RectTransform>(), {0.5f, 1},
                        {(column - 1) * (kCellWidth + kGap), -150 - row * (kCellHeight + kGap)},
                        {kCellWidth, kCellHeight});
  }
  return root;
}

void ArcadeGameLauncherPanel::RegisterTemplate() {
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::ArcadeGameLauncher), &ArcadeGameLauncherPanel::BuildTemplate);
}

void ArcadesGameLauncherButton::Start() {
  ui::Button* button = openButton.Get();
  if (button == nullptr) return;
  // The navigator is looked up at the press, so it need not exist yet when Start runs; without one
  // the press does nothing.
  button->onClick.AddListener([] {
    if (SceneNavigator* navigator = ArcadeTown::Navigator()) navigator->GoTo(Node::ArcadeGameLauncher);
  });
}

}  // namespace Lumaville
