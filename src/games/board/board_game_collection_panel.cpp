#include "games/board/board_game_collection_panel.hpp"

#include <utility>

#include "app/match/main_game_match_manager.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "games/board/board_game_match_controller.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/node.hpp"
#include "ui/sound/sound_manager.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville {

namespace ui = lv::engine::ui;

namespace {

// The sound of the running client's sound manager (none is made for it).
void PlaySfx(const char* name) {
  if (SoundManager* sound = SoundManager::GetExitInstance()) sound->PlayOneShotSFX(name);
}

BoardGameElementBox* MakeBox(const std::string& name, BoardGameType type, lv::engine::Transform* parent) {
  lv::engine::GameObject* object = lv::engine::GameObject::Create(name, parent);
  object->AddComponent<lv::engine::RectTransform>();
  auto* box = object->AddComponent<BoardGameElementBox>();
  box->gameType = type;
  box->playLabel = setting_page::MakeText("PlayLabel", object->transform());
  box->playButton = setting_page::MakeButton("Play", object->transform());
  return box;
}

}  // namespace

void BoardGameElementBox::Initialize() {
  if (playLabel) playLabel->SetText(LocalizationSystem::GetBoardGameGeneralLocalized(BoardGameLocalizedKey::PlayGame));
  if (!playButton) return;
  playButton->onClick.RemoveAllListeners();
  lv::engine::Ref<BoardGameElementBox> self(this);
  playButton->onClick.AddListener([self] {
    if (BoardGameElementBox* box = self.Get()) box->OnRequestPlay();
  });
}

void BoardGameElementBox::OnRequestPlay() {
  if (BoardGamePlayOption* option = playOption.Get()) {
    option->onReuqestPlay = onRequestPlay;
    option->Open();
    return;
  }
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

void BoardGamePlayOption::Close() {
  PlaySfx("cancel");
  ExternalPanel::Close();
}

void BoardGamePlayOption::Initialize() {
  lv::engine::Ref<BoardGamePlayOption> self(this);
  for (const lv::engine::Ref<BoardGameElementBox>& box : elementBoxes) {
    if (!box) continue;
    box->Initialize();
    box->onRequestPlay = [self](BoardGameType type) {
      if (BoardGamePlayOption* option = self.Get()) option->OnElementPlayRequest(type);
    };
  }
}

void BoardGamePlayOption::OnElementPlayRequest(BoardGameType gameType) {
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

void BoardGameCollectionPanel::OnElementPlayRequest(BoardGameType gameType) {
  lv::engine::Debug::Log("Request to play : <" + lv::EnumToString(gameType) + ">");
  MainGameMatchManager* matches = MainGameMatchManager::Current();
  if (matches == nullptr) return;
  matches->BoardGameMatchController().Play(gameType).Forget();
}

lv::engine::GameObject* BoardGameCollectionPanel::BuildTemplate() {
  lv::engine::GameObject* root = lv::engine::GameObject::Create(std::string(NodeName(Node::BoardGameCollection)));
  root->AddComponent<lv::engine::RectTransform>();
  auto* panel = root->AddComponent<BoardGameCollectionPanel>();
  lv::engine::Transform* at = root->transform();
  panel->popup = root->GetComponent<lv::engine::RectTransform>();
  panel->closeButton = setting_page::MakeButton("Close", at);
  panel->headerLabel = setting_page::MakeText("Header", at);
  BoardGameElementBox* spyfall = MakeBox("Spyfall", BoardGameType::SpyfallTextMode, at);
  // The variants' sub-panel, closed until the box opens it.
  lv::engine::GameObject* optionObject = lv::engine::GameObject::Create("SpyfallPlayOption", at);
  optionObject->AddComponent<lv::engine::RectTransform>();
  optionObject->SetActive(false);
  auto* option = optionObject->AddComponent<BoardGamePlayOption>();
  option->localizeKey = "Spyfall_Play_Option_Title";
  option->headerTitle = setting_page::MakeText("Title", optionObject->transform());
  option->closeButton = setting_page::MakeButton("Close", optionObject->transform());
  option->elementBoxes.emplace_back(MakeBox("SpyfallTextMode", BoardGameType::SpyfallTextMode, optionObject->transform()));
  option->elementBoxes.emplace_back(MakeBox("SpyfallVoiceMode", BoardGameType::SpyfallVoiceMode, optionObject->transform()));
  spyfall->playOption = option;
  panel->elementBoxes.emplace_back(spyfall);
  return root;
}

void BoardGameCollectionPanel::RegisterTemplate() {
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::BoardGameCollection), &BoardGameCollectionPanel::BuildTemplate);
}

}  // namespace Lumaville
