/*
 * Shows the board games as boxes and turns a tap on a play button into a match of the chosen type.
 * Requests travel upwards through callbacks: a box calls its onRequestPlay, which its owner, the
 * collection or a variants' sub-panel, sets each time it opens. A box with a sub-panel passes its
 * own callback on to it, so the variant picked there still ends in the collection's
 * OnElementPlayRequest. The callbacks hold Ref handles and do nothing once their target is gone.
 * The template is built in code and registered under the node's panel address.
 */
#include "games/board/board_game_collection_panel.hpp"

#include <utility>

#include "games/board/board_game_town.hpp"
#include "world/match/main_game_match_manager.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "games/board/board_game_match_controller.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/node.hpp"
#include "ui/sound/sound_manager.hpp"
#include "ui/widgets/rect_of.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville {

namespace ui = lv::engine::ui;

namespace {

// The sound of the running client's sound manager (none is made for it).
void PlaySfx(const char* name) {
  // Without a running sound manager the call is silent and creates nothing.
  if (SoundManager* sound = SoundManager::GetExitInstance()) sound->PlayOneShotSFX(name);
}

using lv::engine::Vector2;

constexpr Vector2 kCollectionSheetSize{1000, 620};
// Two boxes of this width centred at -200 and 200 reach from -370 to -30 and from 30 to 370, which
// leaves 60 between them on the 1000 wide sheet.
constexpr Vector2 kCollectionBoxSize{340, 420};
constexpr lv::engine::Color kCollectionBoxColor{0.26f, 0.31f, 0.45f, 1};
constexpr lv::engine::Color kCollectionPlayColor{0.35f, 0.68f, 0.42f, 1};
constexpr lv::engine::Color kCollectionOptionColor{0.16f, 0.19f, 0.28f, 0.97f};

ui::Text* CollectionText(const std::string& name, lv::engine::Transform* parent, Vector2 anchor, Vector2 offset,
                     Vector2 size, float fontSize) {
  ui::Text* text = setting_page::MakeText(name, parent);
  setting_page::Place(setting_page::RectOf(text), anchor, offset, size);
  text->SetFontSize(fontSize);
  text->SetAlignment(ui::TextAnchor::MiddleCenter);
  return text;
}

// A game's box: its picture (the content's icon of `picture`), its name and the play button with
// its label over it, on a tinted card.
BoardGameElementBox* MakeBox(const std::string& name, BoardGameType type, lv::engine::Transform* parent,
                             std::string_view titleKey, const std::string& picture) {
  // The box comes back without a callback or a sub-panel, and its texts are set only by
  // Initialize. The caller places it and adds it to an owner's elementBoxes, through which it gets
  // both.
  lv::engine::GameObject* object = lv::engine::GameObject::Create(name, parent);
  object->AddComponent<lv::engine::RectTransform>()->SetSizeDelta(kCollectionBoxSize);
  object->AddComponent<ui::Image>()->SetColor(kCollectionBoxColor);
  auto* box = object->AddComponent<BoardGameElementBox>();
  box->gameType = type;
  box->titleKey = std::string(titleKey);
  lv::engine::GameObject* iconObject = lv::engine::GameObject::Create("Picture", object->transform());
  setting_page::Place(iconObject->AddComponent<lv::engine::RectTransform>(), {0.5f, 1}, {0, -30}, {180, 180});
  ui::Image* icon = iconObject->AddComponent<ui::Image>();
  icon->SetSprite(picture);
  // The picture is only decoration, so it must not take touches.
  icon->SetRaycastTarget(false);
  // Measured from the top, the picture ends at 30 + 180 = 210, the title runs from 226 to 282, and
  // the button starts at 420 - 110 = 310.
  box->titleLabel = CollectionText("Title", object->transform(), {0.5f, 1}, {0, -226}, {kCollectionBoxSize.x - 40, 56}, 32);
  box->playButton = setting_page::MakeButton("Play", object->transform());
  setting_page::Place(setting_page::RectOf(box->playButton.Get()), {0.5f, 0}, {0, 30}, {220, 80});
  // This relies on MakeButton putting an Image on the button's own object.
  box->playButton->GetComponent<ui::Image>()->SetColor(kCollectionPlayColor);
  box->playLabel = setting_page::MakeText("PlayLabel", box->playButton->transform());
  setting_page::Fill(setting_page::RectOf(box->playLabel.Get()));
  box->playLabel->SetFontSize(30);
  box->playLabel->SetAlignment(ui::TextAnchor::MiddleCenter);
  return box;
}

}  // namespace

// Runs at every opening of the owner, so the texts are fetched afresh each time. An empty title
// key leaves the label as it is.
void BoardGameElementBox::Initialize() {
  if (playLabel) playLabel->SetText(LocalizationSystem::GetBoardGameGeneralLocalized(BoardGameLocalizedKey::PlayGame));
  if (titleLabel && !titleKey.empty()) titleLabel->SetText(LocalizationSystem::GetBoardGameGeneralLocalized(titleKey));
  if (!playButton) return;
  // Without this, each reopening would add another listener, and on the third opening one tap
  // would ask for the game three times.
  playButton->onClick.RemoveAllListeners();
  lv::engine::Ref<BoardGameElementBox> self(this);
  playButton->onClick.AddListener([self] {
    if (BoardGameElementBox* box = self.Get()) box->OnRequestPlay();
  });
}

void BoardGameElementBox::OnRequestPlay() {
  if (BoardGamePlayOption* option = playOption.Get()) {
    // With a sub-panel the box's own gameType is not used: the collection's callback is lent to
    // the sub-panel, which calls it with the variant's type. It is handed over before Open so that
    // it is in place when the variants become tappable.
    option->onReuqestPlay = onRequestPlay;
    option->Open();
    return;
  }
  // A box without a sub-panel ends here, as the variants' boxes do.
  PlaySfx("confirm");
  if (onRequestPlay) onRequestPlay(gameType);
}

void BoardGamePlayOption::Open() {
  ExternalPanel::Open();
  PlaySfx("openMenu");
  if (headerTitle) headerTitle->SetText(LocalizationSystem::GetBoardGameGeneralLocalized(localizeKey));
  if (closeButton) {
    closeButton->onClick.RemoveAllListeners();
    lv::engine::Ref<BoardGamePlayOption> self(this);
    closeButton->onClick.AddListener([self] {
      if (BoardGamePlayOption* option = self.Get()) option->Close();
    });
  }
  Initialize();
}

// Runs for the close button and also when a variant has been picked.
void BoardGamePlayOption::Close() {
  PlaySfx("cancel");
  ExternalPanel::Close();
}

void BoardGamePlayOption::Initialize() {
  lv::engine::Ref<BoardGamePlayOption> self(this);
  for (const lv::engine::Ref<BoardGameElementBox>& box : elementBoxes) {
    if (!box) continue;
    box->Initialize();
    // Assigned and not added, so reopening replaces the callback. The button's listener reads it
    // at the tap, which is why it may be set after the box's Initialize.
    box->onRequestPlay = [self](BoardGameType type) {
      if (BoardGamePlayOption* option = self.Get()) option->OnElementPlayRequest(type);
    };
  }
}

void BoardGamePlayOption::OnElementPlayRequest(BoardGameType gameType) {
  // The sub-panel closes before the request goes on. The callback is read after Close, so Close
  // may hide this object but must not destroy it.
  Close();
  if (onReuqestPlay) onReuqestPlay(gameType);
}

void BoardGameCollectionPanel::WhenOpen() {
  NavigationNode::WhenOpen();
  if (headerLabel) {
    headerLabel->SetText(LocalizationSystem::GetBoardGameGeneralLocalized(BoardGameLocalizedKey::CollectionHeaderTitle));
  }
  Initialize();
}

void BoardGameCollectionPanel::Initialize() {
  lv::engine::Ref<BoardGameCollectionPanel> self(this);
  for (const lv::engine::Ref<BoardGameElementBox>& box : elementBoxes) {
    if (!box) continue;
    box->Initialize();
    box->onRequestPlay = [self](BoardGameType type) {
      if (BoardGameCollectionPanel* panel = self.Get()) panel->OnElementPlayRequest(type);
    };
  }
}

// For the voice variant the call arrives here from its box through the sub-panel and the Spyfall
// box's callback, with SpyfallVoiceMode. Without a match manager the request ends after the log
// line.
void BoardGameCollectionPanel::OnElementPlayRequest(BoardGameType gameType) {
  lv::engine::Debug::Log("Request to play : <" + lv::EnumToString(gameType) + ">");
  MainGameMatchManager* matches = BoardGameTown::Match();
  if (matches == nullptr) return;
  // The task is not awaited, so this returns before the match has started.
  matches->BoardGameMatchController().Play(gameType).Forget();
}

lv::engine::GameObject* BoardGameCollectionPanel::BuildTemplate() {
  lv::engine::GameObject* root = lv::engine::GameObject::Create(std::string(NodeName(Node::BoardGameCollection)));
  root->AddComponent<lv::engine::RectTransform>()->SetSizeDelta(kCollectionSheetSize);
  auto* panel = root->AddComponent<BoardGameCollectionPanel>();
  lv::engine::Transform* at = root->transform();
  panel->popup = root->GetComponent<lv::engine::RectTransform>();
  panel->closeButton = setting_page::MakeButton("Close", at);
  setting_page::Place(setting_page::RectOf(panel->closeButton), {1, 1}, {-20, -20}, {80, 80});
  panel->headerLabel = CollectionText("Header", at, {0.5f, 1}, {0, -30}, {600, 70}, 44);
  BoardGameElementBox* spyfall =
      MakeBox("Spyfall", BoardGameType::SpyfallTextMode, at, BoardGameLocalizedKey::SpyfallTitle, "boardgame_spyfall");
  setting_page::Place(setting_page::RectOf(spyfall), {0.5f, 0}, {0, 40}, kCollectionBoxSize);
  // The variants' sub-panel over the collection, closed until the box opens it.
  lv::engine::GameObject* optionObject = lv::engine::GameObject::Create("SpyfallPlayOption", at);
  setting_page::Fill(optionObject->AddComponent<lv::engine::RectTransform>());
  optionObject->AddComponent<ui::Image>()->SetColor(kCollectionOptionColor);
  // The object is switched off before the panel component is added, so the sub-panel joins an
  // object that is already closed.
  optionObject->SetActive(false);
  auto* option = optionObject->AddComponent<BoardGamePlayOption>();
  lv::engine::Transform* over = optionObject->transform();
  option->localizeKey = "Spyfall_Play_Option_Title";
  option->headerTitle = CollectionText("Title", over, {0.5f, 1}, {0, -30}, {700, 70}, 40);
  option->closeButton = setting_page::MakeButton("Close", over);
  setting_page::Place(setting_page::RectOf(option->closeButton.Get()), {1, 1}, {-20, -20}, {80, 80});
  BoardGameElementBox* text = MakeBox("SpyfallTextMode", BoardGameType::SpyfallTextMode, over,
                                      BoardGameLocalizedKey::SpyfallTextModeTitle, "boardgame_spyfall_text");
  setting_page::Place(setting_page::RectOf(text), {0.5f, 0}, {-200, 40}, kCollectionBoxSize);
  BoardGameElementBox* voice = MakeBox("SpyfallVoiceMode", BoardGameType::SpyfallVoiceMode, over,
                                       BoardGameLocalizedKey::SpyfallVoiceModeTitle, "boardgame_spyfall_voice");
  setting_page::Place(setting_page::RectOf(voice), {0.5f, 0}, {200, 40}, kCollectionBoxSize);
  // The variants belong to the sub-panel's list and not to the collection's. In the collection's
  // list its Initialize would replace their callback, and a pick would no longer close the
  // sub-panel.
  option->elementBoxes.emplace_back(text);
  option->elementBoxes.emplace_back(voice);
  // This link is what makes the Spyfall box open the variants instead of starting a game.
  spyfall->playOption = option;
  panel->elementBoxes.emplace_back(spyfall);
  return root;
}

void BoardGameCollectionPanel::RegisterTemplate() {
  // The builder function is registered, not a finished object.
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::BoardGameCollection), &BoardGameCollectionPanel::BuildTemplate);
}

}  // namespace Lumaville
