/*
 * Builds the play interface of RuDiruDivove as one tree of panels and keeps it in step with the
 * game. Register names the templates from which Build takes its tiles and rows, so it has to come
 * first. Initialize then connects the panels to the root's data and requests. Follow compares the
 * game with what was last shown and passes on the differences in a fixed order: main state, roles
 * and scores, deaths, phase. Button presses go the other way, as requests to the root that wait
 * for their answer.
 */
#include "games/rudirudivove/mtf_ui_manager.hpp"

#include <algorithm>
#include <utility>

#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic_raycaster.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui_animation.hpp"
#include "games/party/party_game_lobby_view.hpp"
#include "games/rudirudivove/mtf_announcement_panel.hpp"
#include "games/rudirudivove/mtf_character_interaction_panel.hpp"
#include "games/rudirudivove/mtf_character_skill_control_panel.hpp"
#include "games/rudirudivove/mtf_dead_alert_panel.hpp"
#include "games/rudirudivove/mtf_game_play_menu_selection_panel.hpp"
#include "games/rudirudivove/mtf_game_root.hpp"
#include "games/rudirudivove/mtf_loading_panel.hpp"
#include "games/rudirudivove/mtf_match_info_panel.hpp"
#include "games/rudirudivove/mtf_match_round_present_panel.hpp"
#include "games/rudirudivove/mtf_option_panel.hpp"
#include "games/rudirudivove/mtf_panel.hpp"
#include "games/rudirudivove/mtf_parse_present_panel.hpp"
#include "games/rudirudivove/mtf_player_display_slot.hpp"
#include "games/rudirudivove/mtf_player_out_panel.hpp"
#include "games/rudirudivove/mtf_player_profile_panel.hpp"
#include "games/rudirudivove/mtf_player_ranking_panel.hpp"
#include "games/rudirudivove/mtf_reward_panel.hpp"
#include "games/rudirudivove/mtf_show_role_panel.hpp"
#include "games/rudirudivove/mtf_ui_parts.hpp"
#include "games/rudirudivove/mtf_wait_for_player_hide_panel.hpp"
#include "player/player_data.hpp"

namespace Lumaville {

namespace ui = lv::engine::ui;
using lv::engine::Color;
using lv::engine::GameObject;
using lv::engine::Ref;
using lv::engine::Task;
using lv::engine::Transform;

namespace {

using mtf_ui::Rect;
using mtf_ui::kMtfWhite;
using mtf_ui::kMtfShade;
using mtf_ui::kMtfGold;
using mtf_ui::MtfText;
using mtf_ui::MtfFormat;

// Waits until the local player's last request was answered or given up (the root's own 5 s).
Task<void> MtfAwaitAnswer(Ref<MTFGameRoot> root) {
  while (root.Get() != nullptr && root.Get()->HasPending()) co_await lv::engine::NextFrame();
}

// One button makes three requests, chosen by the local player's role and hiding place: a seeker
// attacks, a player whose hiddenIn is not 0 leaves the bush, and anyone else hides. The raw
// pointer is used only before the wait; during the wait the Ref is asked again each frame, because
// the root may be destroyed while the answer is outstanding.
Task<void> MtfTriggerAction(Ref<MTFGameRoot> root) {
  MTFGameRoot* game = root.Get();
  if (game == nullptr || !game->gameManager) co_return;
  const eMTFPlayerRole role = game->gameManager->RoleOf(PlayerData::UserId);
  if (role == eMTFPlayerRole::RoleSeeker) {
    game->Attack(std::nullopt);
  } else if (game->characterManager.Local() != nullptr && game->characterManager.Local()->hiddenIn != 0) {
    game->Unhide();
  } else {
    game->Hide(std::nullopt);
  }
  co_await MtfAwaitAnswer(root);
}

// The id is taken by value so that it lives in the coroutine's own frame however late the task
// runs. The task ends when the root has nothing pending, at once if the request left nothing
// pending, so its end does not tell whether the skill succeeded.
Task<void> MtfUseSkill(Ref<MTFGameRoot> root, std::string skillId) {
  MTFGameRoot* game = root.Get();
  if (game == nullptr) co_return;
  game->UseSkill(skillId, std::nullopt);
  co_await MtfAwaitAnswer(root);
}

}  // namespace

// ---- the manager

namespace {

// T must be a component with an animation member. The panel's box, component and 0.2 s animation
// are tied together here, so a caller adds only the content. The shaded back goes in before the
// caller's own children and is therefore the first child.
template <class T>
T* MtfPanelOf(const std::string& name, Transform* parent, Rect area, bool shaded) {
  GameObject* object = mtf_ui::Box(name, parent, area, false);
  auto* panel = object->AddComponent<T>();
  auto* effect = object->AddComponent<lv::engine::UIAnimation>();
  effect->duration = 0.2f;
  panel->animation = effect;
  if (shaded) mtf_ui::Fill("Back", object->transform(), {0, 0, 1, 1}, kMtfShade);
  return panel;
}

}  // namespace

// Each entry gives the registry a builder that makes its template without a parent. Build asks for
// the player tile, ranking row and announcement line by these same keys, so a key changed here has
// to stay the one used there.
void MTFTemplates::Register() {
  using lv::engine::PrefabRegistry;
  PrefabRegistry::Register(kPlayerTile, [] { return MTFPlayerDisplaySlot::Build(nullptr)->gameObject(); });
  PrefabRegistry::Register(kRankingRow, [] { return MTFPlayerRankingSlot::Build(nullptr)->gameObject(); });
  PrefabRegistry::Register(kAnnouncementLine, [] { return MTFAnnouncementSlot::Build(nullptr)->gameObject(); });
  // The owner's reward row and the plain one share slot type and object name; only the last flag
  // differs, which is why they need two keys.
  PrefabRegistry::Register(kRewardOwnerRow,
                           [] { return MTFRewardPlayerSlot::Build(nullptr, "MTFRewardPlayerSlot", true)->gameObject(); });
  PrefabRegistry::Register(kRewardRow,
                           [] { return MTFRewardPlayerSlot::Build(nullptr, "MTFRewardPlayerSlot", false)->gameObject(); });
  PrefabRegistry::Register(kRewardCard, [] { return MTFRewardSlot::Build(nullptr, "Card", 0, 1)->gameObject(); });
}

// Creates the whole tree under parent and returns the manager that refers to its panels. A null
// root still gives a complete tree, since the callbacks look the root up when they run. Data
// sources and most button actions are missing until Initialize.
MTFUIManager* MTFUIManager::Build(Transform* parent, MTFGameRoot* root) {
  GameObject* object = mtf_ui::Box("MTFUIManager", parent, {0, 0, 1, 1}, true);
  auto* manager = object->AddComponent<MTFUIManager>();
  manager->root = root;
  manager->inGameOnlyCanvas = object->AddComponent<ui::Canvas>();
  object->AddComponent<ui::GraphicRaycaster>();
  Transform* at = object->transform();

  // The lobby down the right of the screen: a row for each player a room takes, no room settings.
  const std::size_t rows = root != nullptr && root->lobby
                               ? static_cast<std::size_t>(std::max(root->lobby->MaxPlayerCount(), 1))
                               : MTFUIManager::kLobbyRows;
  // The number of rows is fixed when the tree is built: a lobby for 8 gives 8 rows, a lobby that
  // reports 0 still gives 1, and without a root or lobby kLobbyRows is used. The lower limit of 1
  // is applied before the cast, so a negative count cannot turn into a huge unsigned one.
  PartyGameLobbyView* lobby = PartyGameLobbyView::Build("Lobby", at, rows, false);
  // The lobby, the interaction button, the skills and the menu each get a canvas of their own.
  // These are the same four panels that SetActivePlayCanvases switches, so a panel added to that
  // list needs a canvas here too.
  lobby->canvas = lobby->gameObject()->AddComponent<ui::Canvas>();
  manager->lobbyView = lobby;

  // The match and round, the phase's seconds.
  auto* info = MtfPanelOf<MTFMatchInfoPanel>("MTFMatchInfoPanel", at, {0.34f, 0.9f, 0.66f, 0.99f}, true);
  Transform* iat = info->transform();
  // The match and round texts are children of this box, while the countdown hangs beside it under
  // the panel. Switching the box off therefore leaves the seconds on screen.
  info->roundElement = mtf_ui::Box("Round", iat, {0, 0, 1, 1}, true);
  info->textMatch = mtf_ui::Label("Match", info->roundElement->transform(), {0.02f, 0, 0.36f, 1}, 24, kMtfWhite,
                                  ui::TextAnchor::MiddleCenter);
  info->textRound = mtf_ui::Label("RoundText", info->roundElement->transform(), {0.36f, 0, 0.7f, 1}, 24, kMtfWhite,
                                  ui::TextAnchor::MiddleCenter);
  info->textParseCountdown = mtf_ui::Label("Countdown", iat, {0.72f, 0, 0.98f, 1}, 30, kMtfGold, ui::TextAnchor::MiddleCenter);
  manager->matchInfoPanel = info;

  // The local player's tile with score and rank.
  auto* profile = MtfPanelOf<MTFPlayerProfilePanel>("MTFPlayerProfilePanel", at, {0.01f, 0.88f, 0.3f, 0.99f}, true);
  // The tile is a copy from the shared template, put into a box that reserves the left part of the
  // panel; score and rank take the rest.
  profile->displaySlot = mtf_ui::Take<MTFPlayerDisplaySlot>(
      MTFTemplates::kPlayerTile, mtf_ui::Box("Tile", profile->transform(), {0.02f, 0.1f, 0.62f, 0.9f}, true)->transform());
  profile->textScore = mtf_ui::Label("Score", profile->transform(), {0.64f, 0, 0.8f, 1}, 24, kMtfWhite, ui::TextAnchor::MiddleCenter);
  profile->textRank = mtf_ui::Label("Rank", profile->transform(), {0.8f, 0, 0.98f, 1}, 26, kMtfGold, ui::TextAnchor::MiddleCenter);
  profile->Clear();
  manager->playerProfilePanel = profile;

  // The ranking at the right edge, sliding out of the screen when hidden.
  auto* ranking = MtfPanelOf<MTFPlayerRankingPanel>("MTFPlayerRankingPanel", at, {0.7f, 0.2f, 0.99f, 0.87f}, false);
  Transform* rat = ranking->transform();
  GameObject* view = mtf_ui::Box("View", rat, {0, 0, 1, 1}, true);
  ranking->view = view->transform();
  mtf_ui::Fill("Back", view->transform(), {0, 0, 1, 1}, kMtfShade);
  ranking->textTitle = mtf_ui::Label("Title", view->transform(), {0, 0.92f, 1, 1}, 24, kMtfGold, ui::TextAnchor::MiddleCenter);
  ranking->container = mtf_ui::Box("Rows", view->transform(), {0.02f, 0.02f, 0.98f, 0.91f}, true)->transform();
  // This row is the pattern for the others. It is switched off so that it never shows as an entry,
  // and it hangs under the panel and not under Rows, so the container holds no pattern among its
  // entries. If the template cannot be taken, slotPrefab stays empty.
  if (MTFPlayerRankingSlot* row = mtf_ui::Take<MTFPlayerRankingSlot>(MTFTemplates::kRankingRow, rat)) {
    row->gameObject()->SetActive(false);
    ranking->slotPrefab = row;
  }
  // Both buttons use the same rectangle, and its negative x places them just left of the panel,
  // outside the view that slides away. Only one of them is meant to be visible; Show starts
  // switched off because the view starts open.
  ranking->showButton = mtf_ui::Press("Show", rat, {-0.14f, 0.45f, -0.01f, 0.55f}, "Rank", nullptr);
  ranking->hideButton = mtf_ui::Press("Hide", rat, {-0.14f, 0.45f, -0.01f, 0.55f}, "Hide", nullptr);
  mtf_ui::Active(ranking->showButton->gameObject(), false);
  // The two resting places of the view: 0 is its place in the panel, 400 shifts it to the right.
  ranking->viewShowPointX = 0;
  ranking->viewHidePointX = 400;
  manager->playerRankingPanel = ranking;
  // Shown from the start: the first show slides nothing.
  ranking->ShowView();

  // The round's end: who of the hiders is still there.
  auto* out = MtfPanelOf<MTFPlayerOutPanel>("MTFPlayerOutPanel", at, {0.3f, 0.06f, 0.7f, 0.54f}, true);
  out->textTitle = mtf_ui::Label("Title", out->transform(), {0, 0.9f, 1, 1}, 28, kMtfGold, ui::TextAnchor::MiddleCenter);
  out->content = mtf_ui::Box("Tiles", out->transform(), {0.05f, 0.03f, 0.95f, 0.88f}, true)->transform();
  if (MTFPlayerDisplaySlot* tile = mtf_ui::Take<MTFPlayerDisplaySlot>(MTFTemplates::kPlayerTile, out->transform())) {
    // The profile's tile comes from the same template, so this one gets a name of its own. It
    // stays switched off as the pattern for the round end's tiles and is placed as a full-width
    // strip a tenth of the panel high.
    tile->gameObject()->SetName("MTFPlayerOutTile");
    mtf_ui::Place(tile->gameObject(), {0, 0, 1, 0.1f});
    tile->gameObject()->SetActive(false);
    out->playerSlotPrefab = tile;
  }
  manager->playerOutPanel = out;

  // The phase and round titles, the role, the dead alert.
  auto* parse = MtfPanelOf<MTFParsePresnetPanel>("MTFParsePresnetPanel", at, {0.2f, 0.56f, 0.8f, 0.72f}, true);
  parse->textTitle = mtf_ui::Label("Title", parse->transform(), {0, 0.45f, 1, 1}, 38, kMtfGold, ui::TextAnchor::MiddleCenter);
  parse->textDescription =
      mtf_ui::Label("Description", parse->transform(), {0, 0, 1, 0.45f}, 24, kMtfWhite, ui::TextAnchor::MiddleCenter);
  manager->parsePresentPanel = parse;
  auto* round = MtfPanelOf<MTFMatchRoundPresentPanel>("MTFMatchRoundPresentPanel", at, {0.32f, 0.74f, 0.68f, 0.84f}, true);
  round->textTitle = mtf_ui::Label("Title", round->transform(), {0, 0, 1, 1}, 32, kMtfWhite, ui::TextAnchor::MiddleCenter);
  manager->matchRoundPresentPanel = round;
  auto* role = MtfPanelOf<MTFShowRolePanel>("MTFShowRolePanel", at, {0.25f, 0.42f, 0.75f, 0.54f}, true);
  role->roleText = mtf_ui::Label("Role", role->transform(), {0, 0, 1, 1}, 34, kMtfWhite, ui::TextAnchor::MiddleCenter);
  manager->showRolePanel = role;
  auto* dead = MtfPanelOf<MTFDeadAlertPanel>("MTFDeadAlertPanel", at, {0.3f, 0.3f, 0.7f, 0.4f}, true);
  dead->textAlert = mtf_ui::Label("Alert", dead->transform(), {0, 0, 1, 1}, 30, Color(1, 0.4f, 0.4f, 1), ui::TextAnchor::MiddleCenter);
  manager->deadAlartPanel = dead;

  // The announcements' lines, pooled.
  GameObject* lines = mtf_ui::Box("MTFAnnouncementPanel", at, {0.01f, 0.5f, 0.32f, 0.85f}, true);
  auto* announcements = lines->AddComponent<MTFAnnouncementPanel>();
  announcements->contain = mtf_ui::Box("Lines", lines->transform(), {0, 0, 1, 1}, true)->transform();
  announcements->slotPrefab = mtf_ui::Take<MTFAnnouncementSlot>(MTFTemplates::kAnnouncementLine, lines->transform());
  manager->announcementPanel = announcements;

  // The buttons of play.
  auto* interact = MtfPanelOf<MTFCharacterInteractionPanel>("MTFCharacterInteractionPanel", at, {0.84f, 0.03f, 0.98f, 0.17f}, false);
  ui::Text* label = nullptr;
  interact->interactButton = mtf_ui::Press("Interact", interact->transform(), {0, 0, 1, 1}, "Hide", &label);
  interact->textLabel = label;
  interact->imageIcon = mtf_ui::Fill("Icon", interact->transform(), {0.05f, 0.6f, 0.35f, 0.95f}, kMtfWhite);
  interact->imageDuration = mtf_ui::Fill("Cooldown", interact->transform(), {0, 0, 1, 0.08f}, Color(0.2f, 0.2f, 0.2f, 0.8f));
  // A filled image draws only the share given by its fill amount, so with 0 the cooldown strip is
  // invisible until a cooldown sets it.
  interact->imageDuration->SetType(ui::Image::Type::Filled);
  interact->imageDuration->SetFillAmount(0);
  interact->canvas = interact->gameObject()->AddComponent<ui::Canvas>();
  manager->characterInteractionPanel = interact;

  auto* skills = MtfPanelOf<MTFCharacterSkillControlPanel>("MTFCharacterSkillControlPanel", at, {0.36f, 0.02f, 0.8f, 0.15f}, false);
  skills->graphicRaycaster = skills->gameObject()->AddComponent<ui::GraphicRaycaster>();
  // Three slots side by side, each 0.31 wide with a gap of 0.03: they span 0 to 0.31, 0.34 to 0.65
  // and 0.68 to 0.99. A fourth slot would need a smaller step and width.
  for (int i = 0; i < 3; ++i) {
    const float x = 0.34f * static_cast<float>(i);
    GameObject* slotObject = mtf_ui::Box("Skill " + std::to_string(i + 1), skills->transform(), {x, 0, x + 0.31f, 1}, true);
    auto* slot = slotObject->AddComponent<MTFSkillControlSlot>();
    ui::Text* name = nullptr;
    slot->useButton = mtf_ui::Press("Use", slotObject->transform(), {0, 0, 1, 1}, "", &name);
    slot->textName = name;
    slot->imageIcon = mtf_ui::Fill("Icon", slotObject->transform(), {0.02f, 0.55f, 0.25f, 0.95f}, kMtfWhite);
    slot->textCount = mtf_ui::Label("Count", slotObject->transform(), {0.78f, 0.55f, 0.98f, 0.98f}, 20,
                                    Color(0.1f, 0.1f, 0.1f, 1), ui::TextAnchor::MiddleCenter);
    // The mask is a separate object with the shade inside it, so the whole slot can be greyed by
    // switching one object without touching the button or the texts.
    slot->interactableMask = mtf_ui::Box("Mask", slotObject->transform(), {0, 0, 1, 1}, false);
    mtf_ui::Fill("Shade", slot->interactableMask->transform(), {0, 0, 1, 1}, Color(0.2f, 0.2f, 0.2f, 0.65f));
    skills->skillControlSlots.emplace_back(slot);
  }
  skills->canvas = skills->gameObject()->AddComponent<ui::Canvas>();
  manager->characterSkillControlPanel = skills;

  auto* option = MtfPanelOf<MTFOptionPanel>("MTFOptionPanel", at, {0.3f, 0.3f, 0.7f, 0.7f}, true);
  Transform* oat = option->transform();
  option->headerText = mtf_ui::Label("Header", oat, {0, 0.75f, 1, 0.95f}, 32, kMtfGold, ui::TextAnchor::MiddleCenter);
  ui::Text* resume = nullptr;
  option->resumeButton = mtf_ui::Press("Resume", oat, {0.15f, 0.42f, 0.85f, 0.6f}, "", &resume);
  option->resumeText = resume;
  ui::Text* quit = nullptr;
  option->quitButton = mtf_ui::Press("Leave", oat, {0.15f, 0.15f, 0.85f, 0.33f}, "", &quit);
  option->quitText = quit;
  option->closeButton = mtf_ui::Press("Close", oat, {0.88f, 0.86f, 0.98f, 0.98f}, "X", nullptr);
  // The option panel keeps the callback below, which may run after the manager is gone. The Ref
  // then gives null and leaving does nothing, where a raw pointer would dangle.
  Ref<MTFUIManager> self(manager);
  option->onLeave = [self] {
    if (MTFUIManager* ui = self.Get(); ui != nullptr && ui->root) ui->root->BackToMainGame(std::nullopt);
  };
  manager->optionPanel = option;

  auto* menu = MtfPanelOf<MTFGamePlayMenuSelectionPanel>("MTFGamePlayMenuSelectionPanel", at, {0.92f, 0.9f, 0.99f, 0.99f}, false);
  menu->optionButton = mtf_ui::Press("Option", menu->transform(), {0, 0, 1, 1}, "Menu", nullptr);
  // The menu's button opens this panel, so the option panel has to be built before the menu.
  menu->optionPanel = option;
  menu->canvas = menu->gameObject()->AddComponent<ui::Canvas>();
  manager->gamePlayMenuSelectionPanel = menu;

  manager->rewardView = MTFRewardView::Build(at);

  auto* loading = MtfPanelOf<MTFLoadingPanel>("MTFLoadingPanel", at, {0, 0, 1, 1}, true);
  loading->TextTitle = mtf_ui::Label("Title", loading->transform(), {0, 0.4f, 1, 0.6f}, 36, kMtfWhite, ui::TextAnchor::MiddleCenter);
  loading->TextTitle->SetText("Loading...");
  manager->loadingPanel = loading;
  auto* wait = MtfPanelOf<MTFWaitForPlayerHidePanel>("MTFWaitForPlayerHidePanel", at, {0.25f, 0.45f, 0.75f, 0.6f}, true);
  wait->textTitle = mtf_ui::Label("Title", wait->transform(), {0, 0, 1, 1}, 32, kMtfWhite, ui::TextAnchor::MiddleCenter);
  manager->waitForPlayerHidePanel = wait;
  return manager;
}

// The argument true includes inactive children, so the manager is found while its object is
// switched off. The result is null when the root has no object or no manager below it.
MTFUIManager* MTFUIManager::Of(const MTFGameRoot& root) {
  return root.gameObject() != nullptr ? root.gameObject()->GetComponentInChildren<MTFUIManager>(true) : nullptr;
}

// Gives the lists their way to ask about a player by id at the moment they draw. The callbacks
// capture a Ref to the root and not the manager, so a list may keep its copy for as long as it
// likes. Without a root, the name falls back to the id itself.
MTFListSource MTFUIManager::Source() const {
  MTFListSource source;
  const Ref<MTFGameRoot> game = root;
  source.nameOf = [game](const std::string& id) {
    MTFGameRoot* r = game.Get();
    return r != nullptr ? r->UserName(id) : id;
  };
  source.isLocal = [](const std::string& id) { return id == PlayerData::UserId; };
  // Three answers are possible: alive, dead, or nothing when the player has no character. A list
  // can thus tell a missing character from a dead one.
  source.aliveOf = [game](const std::string& id) -> std::optional<bool> {
    MTFGameRoot* r = game.Get();
    const MTFCharacter* character = r != nullptr ? r->characterManager.Get(id) : nullptr;
    if (character == nullptr) return std::nullopt;
    return character->alive;
  };
  return source;
}

// Follow calls this once, on its first run with a root and a game manager; the flag set at the top
// stops a second call. The ranking gets its source, and the lobby view its lobby, before their own
// Initialize runs, so both can already use them there.
void MTFUIManager::Initialize() {
  initialized_ = true;
  const MTFListSource source = Source();
  if (playerRankingPanel) {
    playerRankingPanel->source = source;
    playerRankingPanel->Initialize();
  }
  if (PartyGameLobbyView* lobby = lobbyView.Get()) {
    if (root) lobby->lobby = root->lobby.Get();
    lobby->Initialize();
  }
  if (playerOutPanel) playerOutPanel->source = source;
  if (playerProfilePanel) playerProfilePanel->source = source;
  if (optionPanel) optionPanel->Initialize();
  if (gamePlayMenuSelectionPanel) gamePlayMenuSelectionPanel->Initialize();
  const Ref<MTFGameRoot> game = root;
  if (MTFCharacterSkillControlPanel* skills = characterSkillControlPanel.Get()) {
    skills->Initialize();
    // The callback returns the task itself, so the skill panel can wait until the request has been
    // answered.
    skills->requestUseSkill = [game](std::string skillId) { return MtfUseSkill(game, std::move(skillId)); };
    for (const Ref<MTFSkillControlSlot>& slot : skills->skillControlSlots) {
      if (!slot) continue;
      // Readiness is read from the game manager at each call and not from the slot's last display.
      // Without a root, a game manager or a record of the local player the answer is false.
      slot->isReady = [game](const std::string& skillId) {
        MTFGameRoot* r = game.Get();
        const std::optional<MTFPlayerRuntimeInfo> info =
            r != nullptr && r->gameManager ? r->gameManager->LocalPlayerInfo() : std::nullopt;
        return info && info->IsSkillReady(skillId);
      };
    }
  }
  if (MTFCharacterInteractionPanel* interact = characterInteractionPanel.Get()) {
    interact->requestTriggerAction = [game] { return MtfTriggerAction(game); };
    // The button works only when no request is pending, the local character lives and the phase
    // belongs to the player's role: a hider during ParseHide, a seeker during ParseSeek. A living
    // hider during ParseSeek gets false. MtfTriggerAction does not look at these conditions
    // itself.
    interact->isActionTriggerable = [game] {
      MTFGameRoot* r = game.Get();
      if (r == nullptr || !r->gameManager || r->HasPending()) return false;
      const MTFCharacter* local = r->characterManager.Local();
      const eMTFPlayerRole role = r->gameManager->RoleOf(PlayerData::UserId);
      const eMTFParseStateType parse = r->gameManager->CurrentPlayParse();
      return local != nullptr && local->alive &&
             ((role == eMTFPlayerRole::RoleHider && parse == eMTFParseStateType::ParseHide) ||
              (role == eMTFPlayerRole::RoleSeeker && parse == eMTFParseStateType::ParseSeek));
    };
  }
}

// Empties the lists and also forgets what was shown. With shownInfos_ empty, the next Follow in
// play takes each player as new and goes through OnRoles, which fills the lists again. With
// shownAlive_ empty, everyone counts as alive before the next comparison.
void MTFUIManager::ClearAll() {
  if (playerRankingPanel) playerRankingPanel->ClearPlayerDisplaySlotGroup();
  if (playerOutPanel) playerOutPanel->ClearPlayerSlots();
  if (playerProfilePanel) playerProfilePanel->Clear();
  shownInfos_.clear();
  shownAlive_.clear();
}

// Closes the panels that belong to a single phase or moment. Match info, profile, ranking, round
// end and announcements are not touched, so a caller that wants them gone closes them itself.
void MTFUIManager::CloseAllPlayPanel() {
  for (MTFPanel* panel : std::initializer_list<MTFPanel*>{characterInteractionPanel.Get(), characterSkillControlPanel.Get(),
                                                          matchRoundPresentPanel.Get(), showRolePanel.Get(),
                                                          deadAlartPanel.Get()}) {
    if (panel != nullptr) panel->Close();
  }
}

// Switches canvases only; which panels are open remains the business of Follow and OnPhase. The
// wish is recorded even when some of the panels do not exist.
void MTFUIManager::SetActivePlayCanvases(bool active) {
  playCanvasesActive_ = active;
  for (ExternalPanel* panel :
       std::initializer_list<ExternalPanel*>{lobbyView.Get(), characterInteractionPanel.Get(),
                                             characterSkillControlPanel.Get(), gamePlayMenuSelectionPanel.Get()}) {
    if (panel != nullptr) panel->SetActiveCanvas(active);
  }
}

// Only the canvas is disabled. Follow does not look at it and goes on updating the panels, so
// ShowAll brings back the present state and not the one at the time of hiding.
void MTFUIManager::HideAll() {
  if (inGameOnlyCanvas) inGameOnlyCanvas->SetEnabled(false);
}

void MTFUIManager::ShowAll() {
  if (inGameOnlyCanvas) inGameOnlyCanvas->SetEnabled(true);
}

// The order of the checks is the order of precedence: with the option menu open over the rewards
// the answer is Option, not Rewards. The result is empty until the join has succeeded, while the
// main canvas is disabled, and in a main state other than Playing or Lobby when no overlay is
// open.
std::string MTFUIManager::ShownScreen() const {
  if (!root || !root->gameManager || !root->gameManager->isJoinOrInitializeSuccess()) return {};
  if (inGameOnlyCanvas && !inGameOnlyCanvas->enabled()) return {};
  if (optionPanel && optionPanel->IsShowing()) return "Option";
  if (rewardView && rewardView->gameObject()->activeSelf()) return "Rewards";
  if (playerOutPanel && playerOutPanel->IsShowing()) return "RoundEnd";
  switch (root->gameManager->CurrentMainStateType()) {
    case eMTFMainStateType::Playing:
      return "Play";
    case eMTFMainStateType::Lobby:
      return "Lobby";
    default:
      return {};
  }
}

// Reads the texts back from the panels and not from the game, so the lines say what is really on
// display. Two ranked players A and B, the second one dead, come out as: Ranking: 1 A 30, 2 B 10
// (found).
std::vector<std::string> MTFUIManager::DescribePanels() const {
  std::vector<std::string> lines;
  if (matchInfoPanel && matchInfoPanel->IsShowing() && matchInfoPanel->textMatch) {
    lines.push_back("Match info: " + matchInfoPanel->textMatch->text() + " " + matchInfoPanel->textRound->text() + ", " +
                    matchInfoPanel->textParseCountdown->text() + " s");
  }
  if (playerProfilePanel && playerProfilePanel->IsShowing()) {
    lines.push_back("Profile: " + playerProfilePanel->textRank->text() + ", score " + playerProfilePanel->textScore->text());
  }
  if (playerRankingPanel && playerRankingPanel->IsShowing()) {
    std::string line = "Ranking:";
    bool first = true;
    for (const std::string& id : playerRankingPanel->RowOrder()) {
      // RowOrder must list only ids that have a slot in m_createdSlots, since at throws
      // std::out_of_range for any other.
      const MTFPlayerRankingSlot* row = playerRankingPanel->m_createdSlots.at(id).Get();
      line += std::string(first ? " " : ", ") + row->textRank->text() + " " +
              (row->playerDispaly && row->playerDispaly->textName ? row->playerDispaly->textName->text() : id) + " " +
              row->textScore->text();
      if (row->playerDispaly && !row->playerDispaly->isShowAsAlive()) line += " (found)";
      first = false;
    }
    lines.push_back(line);
  }
  if (playerOutPanel && playerOutPanel->IsShowing()) {
    std::string line = "Round end:";
    for (const auto& [id, tile] : playerOutPanel->playerSlots) {
      // Tiles that are switched off are passed over, so the line names only the players on
      // display.
      if (!tile || !tile->gameObject()->activeSelf()) continue;
      line += " " + (tile->textName ? tile->textName->text() : id) + (tile->isShowAsAlive() ? " alive" : " found");
      if (tile->disconnectedMark && tile->disconnectedMark->activeSelf()) line += " (left)";
    }
    lines.push_back(line);
  }
  if (characterSkillControlPanel && characterSkillControlPanel->IsShowing()) {
    std::string line = "Skills:";
    for (const Ref<MTFSkillControlSlot>& slot : characterSkillControlPanel->skillControlSlots) {
      if (slot) line += " " + slot->skillId + " " + (slot->textCount ? slot->textCount->text() : std::string());
    }
    lines.push_back(line);
  }
  if (characterInteractionPanel && characterInteractionPanel->IsShowing() && characterInteractionPanel->textLabel) {
    lines.push_back("Button: " + characterInteractionPanel->textLabel->text());
  }
  if (announcementPanel) {
    for (const std::string& line : announcementPanel->Lines()) lines.push_back("Announcement: " + line);
  }
  if (rewardView && rewardView->gameObject()->activeSelf()) {
    for (std::string& line : rewardView->Describe()) lines.push_back(std::move(line));
  }
  return lines;
}

// Fills the ranking and the round end for all players, then sets up the local player's profile,
// skills and role notice. The two lists are filled by tasks that nobody waits for, so they may
// still be at work when this returns. If the local id is not among the infos, the local panels
// keep what they had.
void MTFUIManager::OnRoles(const std::vector<MTFPlayerRuntimeInfo>& infos) {
  if (playerRankingPanel) playerRankingPanel->GeneratePlayersDisplaySlotGroup(infos, false).Forget();
  if (playerOutPanel) playerOutPanel->GeneraetePlayerSlot(infos).Forget();
  for (const MTFPlayerRuntimeInfo& info : infos) {
    if (info.id != PlayerData::UserId) continue;
    if (playerProfilePanel) playerProfilePanel->SetDisplay(info);
    if (characterSkillControlPanel) characterSkillControlPanel->SetDisplay(info);
    if (showRolePanel) {
      showRolePanel->Open();
      showRolePanel->SetDisplay(info, 2.0f);
    }
  }
}

// Runs once for each change of phase, match or round. Role and life are taken as they are at this
// moment. A null local gives RoleUnassign, which matches neither side, so the buttons of play
// close for someone without a record.
void MTFUIManager::OnPhase(eMTFParseStateType parse, std::int32_t match, std::int32_t round, const MTFPlayerRuntimeInfo* local) {
  if (matchInfoPanel) matchInfoPanel->SetDisplay(round, match);
  if (characterInteractionPanel) characterInteractionPanel->ResetInteract();
  const eMTFPlayerRole role = local != nullptr ? local->role : eMTFPlayerRole::RoleUnassign;
  const MTFCharacter* character = root ? root->characterManager.Local() : nullptr;
  const bool alive = character != nullptr && character->alive;
  const auto title = [this](const std::string& head, const std::string& text, float seconds) {
    if (MTFParsePresnetPanel* panel = parsePresentPanel.Get()) {
      panel->Open();
      panel->SetTitle(head, text, seconds);
    }
  };
  // Opens the buttons when the phase belongs to the local player's side and the character lives,
  // and closes them otherwise. During ParseSeek a living seeker gets both panels, while a hider or
  // a dead seeker gets neither. A death later in the phase is handled in Follow, which closes the
  // same two panels.
  const auto play = [this, role, alive](eMTFPlayerRole side) {
    MTFCharacterInteractionPanel* interact = characterInteractionPanel.Get();
    MTFCharacterSkillControlPanel* skills = characterSkillControlPanel.Get();
    const bool mine = role == side && alive;
    if (interact != nullptr) {
      if (mine) {
        interact->Open(role);
      } else {
        interact->Close();
      }
    }
    if (skills != nullptr) {
      if (mine) {
        skills->Open();
      } else {
        skills->Close();
      }
    }
  };
  switch (parse) {
    case eMTFParseStateType::ParseHide:
      title(MtfFormat("turn_title", MtfText("role_hider")), MtfText("Pharse_Hide_Enter_Log"), 3);
      if (matchRoundPresentPanel) {
        matchRoundPresentPanel->Open();
        matchRoundPresentPanel->SetTitle(round, match, 2);
      }
      // ParseRoundResult closes the ranking, so each hiding phase opens it again.
      if (playerRankingPanel) playerRankingPanel->Open();
      play(eMTFPlayerRole::RoleHider);
      break;
    case eMTFParseStateType::ParseSeek:
      title(MtfFormat("turn_title", MtfText("role_seeker")), MtfText("Pharse_Seek_Enter_Log"), 3);
      play(eMTFPlayerRole::RoleSeeker);
      break;
    case eMTFParseStateType::ParseRoundResult: {
      title(MtfText("end_round"), std::string(), 2);
      CloseAllPlayPanel();
      if (playerRankingPanel) playerRankingPanel->Close();
      // The round end opens after the play panels and the ranking have closed, with a fresh copy
      // of the infos, so its tiles show the state at the end of the round.
      if (playerOutPanel && root && root->gameManager) {
        playerOutPanel->Open(root->gameManager->PlayerInfosCopy());
        playerOutPanel->SetCloseDelay(3);
      }
      break;
    }
    case eMTFParseStateType::ParseMatchResult:
      // Matches count from 0, so the end of match 0 is announced as match 1.
      title(MtfFormat("end_match", std::to_string(match + 1)), std::string(), 3);
      CloseAllPlayPanel();
      break;
    default:
      CloseAllPlayPanel();
      break;
  }
}

// Made to be called again and again; apart from the countdown, panels change only when the game
// differs from what was last shown. The order matters: a new main state forgets the phase, roles
// and scores are handled before deaths, and the phase comes last so that OnPhase sees the current
// characters. Until the join has succeeded, only the loading cover is handled.
void MTFUIManager::Follow() {
  MTFGameRoot* game = root.Get();
  if (game == nullptr || !game->gameManager) return;
  if (!initialized_) Initialize();
  MTFGameManager& manager = *game->gameManager;
  // The loading cover until the join has completed.
  if (loadingPanel) {
    if (manager.isJoinOrInitializeSuccess()) {
      if (loadingPanel->IsShowing()) loadingPanel->Close();
    } else if (!loadingPanel->gameObject()->activeSelf()) {
      loadingPanel->Open();
    }
  }
  if (!manager.isJoinOrInitializeSuccess()) return;
  const eMTFMainStateType state = manager.CurrentMainStateType();
  if (state != shownState_) {
    shownState_ = state;
    // Without this, a new game that starts in the same phase, match and round as the last one
    // shown would look unchanged, and OnPhase would not run for it.
    shownParse_.reset();
    CloseAllPlayPanel();
    if (state == eMTFMainStateType::Playing) {
      if (matchInfoPanel) matchInfoPanel->Open();
      if (playerProfilePanel) playerProfilePanel->Open();
      if (gamePlayMenuSelectionPanel) gamePlayMenuSelectionPanel->Open();
    } else {
      for (MTFPanel* panel : std::initializer_list<MTFPanel*>{matchInfoPanel.Get(), playerProfilePanel.Get(),
                                                              playerRankingPanel.Get(), playerOutPanel.Get(),
                                                              parsePresentPanel.Get()}) {
        if (panel != nullptr) panel->Close();
      }
      // Back in the lobby, players and announcements are forgotten altogether and the menu closes.
      // Any other state outside play drops only the round end's tiles and keeps the records used
      // for comparison.
      if (state == eMTFMainStateType::Lobby) {
        ClearAll();
        if (announcementPanel) announcementPanel->ClearAll();
        if (gamePlayMenuSelectionPanel) gamePlayMenuSelectionPanel->Close();
      } else if (playerOutPanel) {
        playerOutPanel->ClearPlayerSlots();
      }
    }
  }
  // The lobby's panel with the lobby state.
  if (PartyGameLobbyView* lobby = lobbyView.Get()) {
    const bool inLobby = state == eMTFMainStateType::Lobby && game->lobby && game->lobby->isOpen;
    // The object stays active while the lobby closes, so isClosing is asked as well; otherwise
    // Close would be called again on each run until the closing ends.
    if (inLobby && !lobby->gameObject()->activeSelf()) {
      lobby->Open();
    } else if (!inLobby && lobby->gameObject()->activeSelf() && !lobby->isClosing()) {
      lobby->Close();
    }
  }
  // The world chat covers the round indicators.
  if (matchInfoPanel && chatShown_ != game->IsWorldChatOpen()) {
    chatShown_ = game->IsWorldChatOpen();
    if (chatShown_) {
      matchInfoPanel->HideRoundElement();
    } else {
      matchInfoPanel->ShowRoundElement();
    }
  }
  // The lobby panel and the world chat above are followed in every main state; the player records
  // below matter only in play.
  if (state != eMTFMainStateType::Playing) return;

  const std::vector<MTFPlayerRuntimeInfo> infos = manager.PlayerInfosCopy();
  // Set by a player not shown before or by a changed role. A player who has dropped out of the
  // list does not set it, because only the current infos are walked.
  bool rolesChanged = false;
  for (const MTFPlayerRuntimeInfo& info : infos) {
    const auto shown = shownInfos_.find(info.id);
    if (shown == shownInfos_.end() || shown->second.role != info.role) rolesChanged = true;
  }
  // Points into infos, so that vector must neither change nor end before OnPhase has received the
  // pointer below. It stays null when the local player is not in the list.
  const MTFPlayerRuntimeInfo* local = nullptr;
  for (const MTFPlayerRuntimeInfo& info : infos) {
    if (info.id == PlayerData::UserId) local = &info;
  }
  if (rolesChanged && !infos.empty()) {
    OnRoles(infos);
  } else {
    for (const MTFPlayerRuntimeInfo& info : infos) {
      // This branch runs only when no id is new, or with no infos at all, so the record exists and
      // at does not throw.
      const MTFPlayerRuntimeInfo& before = shownInfos_.at(info.id);
      bool skills = false;
      // Skills are compared place by place, and an empty place counts as not ready. When a skill
      // is used and isReady goes from true to false, the two values differ and the local player's
      // slots are updated below.
      for (std::size_t k = 0; k < info.skills.size(); ++k) {
        const bool now = info.skills[k] && info.skills[k]->isReady;
        const bool then = before.skills[k] && before.skills[k]->isReady;
        if (now != then) skills = true;
      }
      if (info.score != before.score || info.rank != before.rank || skills || info.isDisconnected != before.isDisconnected) {
        if (playerRankingPanel) playerRankingPanel->UpdatePlayerSlotDisplay(info);
        if (info.isDisconnected && playerRankingPanel) playerRankingPanel->MarkPlayerDisconnected(info.id);
        // Comparing addresses is enough to find the local player, since local points to an element
        // of the same vector.
        if (&info == local && playerProfilePanel) playerProfilePanel->UpdateScoreAndRank(info);
        if (&info == local && skills && characterSkillControlPanel) characterSkillControlPanel->UpdateDisplay(info);
      }
    }
  }
  // The records are made anew and not patched, so a player who has left the list counts as new on
  // returning. Each field compared above has to be copied here: one left out would keep its
  // default and could differ on every run.
  shownInfos_.clear();
  for (const MTFPlayerRuntimeInfo& info : infos) {
    // The skills are shared records: the copy keeps what they say now.
    MTFPlayerRuntimeInfo kept(info.id);
    kept.role = info.role;
    kept.score = info.score;
    kept.rank = info.rank;
    kept.isDisconnected = info.isDisconnected;
    for (std::size_t k = 0; k < info.skills.size(); ++k) {
      // Copies the skill itself. With only the pointer copied, the old and the new record would
      // read the same object and no change of readiness would ever show.
      if (info.skills[k]) kept.skills[k] = std::make_shared<MTFPlayerSkillInfo>(*info.skills[k]);
    }
    shownInfos_.insert_or_assign(info.id, std::move(kept));
  }

  // Deaths and revivals.
  for (const auto& [id, character] : game->characterManager.Characters()) {
    const auto shown = shownAlive_.find(id);
    // A character seen for the first time counts as having been alive. One that first appears
    // alive is therefore passed over, while one that first appears dead is reported as a death.
    const bool was = shown == shownAlive_.end() || shown->second;
    shownAlive_[id] = character.alive;
    if (was == character.alive) continue;
    const bool isLocal = id == PlayerData::UserId;
    if (!character.alive) {
      if (playerRankingPanel) playerRankingPanel->MarkPlayerDead(id);
      if (announcementPanel) announcementPanel->Push(MtfFormat("player_dead", game->UserName(id)));
      // The local player's own death also marks the profile, shows the alert and takes the buttons
      // away at once, without waiting for the next phase.
      if (isLocal) {
        if (playerProfilePanel) playerProfilePanel->MarkDead();
        if (deadAlartPanel) {
          deadAlartPanel->Open();
          deadAlartPanel->SetCloseDelay(2);
        }
        if (characterInteractionPanel) characterInteractionPanel->Close();
        if (characterSkillControlPanel) characterSkillControlPanel->Close();
      }
    } else {
      if (playerRankingPanel) playerRankingPanel->MarkPlayerAlive(id);
      if (announcementPanel) announcementPanel->Push(MtfFormat("player_revive", game->UserName(id)));
      // The buttons are not opened here; OnPhase does that when the next phase of the player's
      // side begins.
      if (isLocal && playerProfilePanel) playerProfilePanel->ResetDisplay();
    }
  }

  const eMTFParseStateType parse = manager.CurrentPlayParse();
  MTFPlayingState& playing = manager.PlayingState();
  const auto now = std::make_tuple(parse, playing.CurrentMatch(), playing.CurrentRound());
  // Phase, match and round are compared together, because consecutive rounds pass through the same
  // phases and only the numbers tell them apart. While there is no current phase nothing is
  // recorded, so the change is still noticed once one exists.
  if (playing.Current() != nullptr && shownParse_ != now) {
    shownParse_ = now;
    OnPhase(parse, playing.CurrentMatch(), playing.CurrentRound(), local);
  }
  if (matchInfoPanel) {
    // The seconds go to the panel on every run in play, since they move even when the phase does
    // not.
    if (const MTFParse* phase = playing.Current()) matchInfoPanel->SetParseCountdown(phase->currentDuration());
  }
}

}  // namespace Lumaville
