#include "driver/client_road.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "driver/client_text_view.hpp"
#include "driver/script_actions.hpp"
#include "app/client_scenes.hpp"
#include "app/game_database_app_hooks.hpp"
#include "app/hud/handle_navigator_button.hpp"
#include "app/hud/ui_main_game.hpp"
#include "app/hud/ui_maingame_map_zone.hpp"
#include "app/main_scene/check_prompt_game_start.hpp"
#include "app/main_scene/main_game_controller.hpp"
#include "app/splash_scene_manager.hpp"
#include "app/title_scene_manager.hpp"
#include "avatar/creation/create_character_panel.hpp"
#include "base/exception_text.hpp"
#include "data/item/raw_item_data.hpp"
#include "dialog/tutorial_controller.hpp"
#include "driver/script_tutorial_actions.hpp"
#include "town/beginner_guide_events.hpp"
#include "dialog/ui_guide_popup.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "data/game_database.hpp"
#include "engine/application.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/image.hpp"
#include "mail/noti_point_controller.hpp"
#include "mail/notice_banner_panel.hpp"
#include "engine/scene_manager.hpp"
#include "net/realtime/network_service.hpp"
#include "social/club/club_manager.hpp"
#include "world/travel_controller.hpp"
#include "social/community/friend_suggestion.hpp"
#include "room/buildmode/room_editor.hpp"
#include "services/content/content_system.hpp"
#include "ui/navigation/image_fader.hpp"
#include "ui/navigation/navigator_canvas.hpp"
#include "ui/navigation/node_data.hpp"
#include "ui/navigation/navigation_scene.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace {

// Whether the navigator's fade between scenes is running or still covers the screen.
bool SceneFadeCovers(SceneNavigator& navigator) {
  NavigatorCanvas* canvas = navigator.GetNavigatorCanvas();
  const ImageFader* fader = canvas != nullptr ? canvas->SceneFader() : nullptr;
  if (fader == nullptr || fader->image == nullptr) return false;
  if (!fader->image->enabled() || !fader->image->gameObject()->activeInHierarchy()) return false;
  return fader->IsFading() || fader->Alpha() > 0;
}

template <typename T>
T* Find() {
  return lv::engine::Object::FindObjectOfType<T>();
}

// The scenes' own parts are looked for only while their scene is loaded: the road asks each frame.
// The part found is kept (each road its own) and looked for again only once it is destroyed,
// inactive or of another scene manager, so a frame asks no search of scenes whose objects change
// every frame.
template <typename T>
T* FindIn(std::string_view scene, lv::engine::Ref<T>& kept) {
  lv::engine::SceneManager* scenes = lv::engine::SceneManager::Current();
  if (scenes == nullptr || scenes->GetSceneByName(scene) == nullptr) return nullptr;
  if (T* found = kept.Get(); found != nullptr) {
    const lv::engine::GameObject* object = found->gameObject();
    if (object != nullptr && object->manager() == scenes && object->activeInHierarchy()) return found;
  }
  T* found = Find<T>();
  kept = found;
  return found;
}

constexpr std::string_view kCreationScene = ClientScenes::kCreationScene;

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lowered;
}

bool SameText(std::string_view a, std::string_view b) { return Lowered(a) == Lowered(b); }
constexpr std::string_view kMainScene = ClientScenes::kMainScene;

}  // namespace

ClientRoad::ClientRoad(Output output)
    : output_(std::move(output)),
      nameSeed_(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {
  KeepStartBundles();
}

void ClientRoad::KeepStartBundles() {
  if (auto* content = lv::services::content::ContentSystem::Current()) startKeep_ = content->KeepReleasedBundles();
}

ClientRoad::~ClientRoad() = default;

bool ClientRoad::Quit() {
  Print("> quit");
  lv::engine::Application::Quit();
  return true;
}

std::string ClientRoad::GeneratedName(std::uint32_t seed) { return "Player" + std::to_string(100000 + seed % 900000); }

namespace {
// A button's label, or its name while the label is not set.
std::string LabelOf(const TitleButton& button, const char* name) { return button.label.empty() ? name : button.label; }
}  // namespace

void ClientRoad::ShowTitleLabels(const TitleSceneManager& title) {
  if (title.signinStatusLog != status_) {
    status_ = title.signinStatusLog;
    if (!status_.empty()) Print("Title: " + status_);
  }
  const std::string_view loading =
      title.masterdataStatusVisible ? std::string_view(title.masterdataStatus) : std::string_view();
  if (loading != loadingLabel_) {
    loadingLabel_.assign(loading);
    if (!loadingLabel_.empty()) Print("Loading: " + loadingLabel_);
  }
}

void ClientRoad::ShowMainScene() {
  MainGameController* controller = FindIn<MainGameController>(kMainScene, keptMain_);
  if (controller == nullptr) {
    mainLoadingLabel_.clear();
    // Back at the splash or the title (a lost connection, a restart): the script's actions wait for
    // the next main scene, whose start-up is shown again.
    if (outcomeShown_ && (FindIn<SplashSceneManager>(GameDatabaseAppHooks::kSplashScene, keptSplash_) != nullptr ||
                          FindIn<TitleSceneManager>(SplashSceneManager::StartSceneName, keptTitle_) != nullptr)) {
      outcomeShown_ = false;
      promptsShown_ = 0;
      KeepStartBundles();
    }
    return;
  }
  const auto& started = CheckPromptGameStart::StartedSteps();
  // The loading label is shown until the first prompt starts; after that it is not made again.
  if (started.empty()) {
    std::string label = MainGameController::LoadingLabelText();
    if (label != mainLoadingLabel_) {
      mainLoadingLabel_ = std::move(label);
      Print("Loading: " + mainLoadingLabel_);
    }
  }
  for (; promptsShown_ < started.size(); ++promptsShown_) {
    Print("Prompt: " + std::string(PromptStateName(started[promptsShown_])));
  }
  const std::optional<bool> outcome = MainGameController::StartupOutcome();
  if (!outcome || outcomeShown_) return;
  outcomeShown_ = true;
  startKeep_.Reset();
  if (!*outcome) {
    Print("Start-up failed at the main scene's step " +
          std::string(MainGameController::StepName(controller->CurrentStep())));
    return;
  }
  std::size_t containers = 0;
  for (const auto& group : GameDatabase::Instance().containerList()) containers += group.size();
  Print("Start-up complete: " + NetworkService::GetMainPlayerUserName() + " signed in, socket " +
        (NetworkService::IsSocketConnected() ? "connected" : "not connected") + ", " + std::to_string(containers) +
        " containers, player loaded");
}

ClientRoad::StartupEnd ClientRoad::RunStartup(const std::function<void()>& frame,
                                              std::chrono::steady_clock::duration limit,
                                              std::chrono::steady_clock::duration stoppingAlertWait) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::optional<std::chrono::steady_clock::time_point> stoppedSince;
  bool stopped = false;
  while (!MainGameController::StartupOutcome() && !lv::engine::Application::IsQuitRequested() &&
         std::chrono::steady_clock::now() < deadline) {
    frame();
    // An alert without a button that stays is a stopping alert: the road ends there.
    const AlertPopupState& alert = NavigatorState::AlertPopup();
    if (alert.IsShowing() && !alert.IsConfirmVisible() && !alert.IsCancelVisible() && !alert.IsCloseVisible()) {
      if (!stoppedSince) stoppedSince = std::chrono::steady_clock::now();
      if (std::chrono::steady_clock::now() - *stoppedSince > stoppingAlertWait) {
        stopped = true;
        break;
      }
    } else {
      stoppedSince.reset();
    }
  }
  ShowMainScene();
  startKeep_.Reset();  // however the start-up ended
  if (stopped) return StartupEnd::Stopped;
  const std::optional<bool> outcome = MainGameController::StartupOutcome();
  if (!outcome) return lv::engine::Application::IsQuitRequested() ? StartupEnd::Left : StartupEnd::TimedOut;
  return *outcome ? StartupEnd::Started : StartupEnd::Failed;
}

bool ClientRoad::AskToClose(const std::string& label, NavigationNode& panel, ScriptReader& reader, bool actionFirst) {
  return AskToClose(label, [&panel] { panel.OnClose(); }, reader, actionFirst);
}

bool ClientRoad::AskToClose(const std::string& label, const std::function<void()>& close, ScriptReader& reader,
                            bool actionFirst) {
  Print(label + ": [close]");
  if (reader.NextChoice({"close"}, actionFirst).Quits()) return Quit();
  // An action line runs first, the panel still open; the panel is offered again after it.
  if (actionFirst && reader.HasHeldAction()) return true;
  Print("> close");
  close();
  return true;
}

bool ClientRoad::AnswerPromptScreen(ScriptReader& reader) {
  // A tutorial step of the start-up waits for the player: the answer taps its next button, or the
  // element its guide points at. Past the start-up the tutorial is the script's actions'.
  if (!(outcomeShown_ && actionLast_)) {
    const TutorialPanel::View& step = TutorialPanel::CurrentView();
    const bool next = step.nextTutorialButton && step.nextTutorialInteractable;
    const bool piece = BeginnerGuideEvents::ObjectGuideMode();
    if (step.shown && step.messageBox && (next || step.nextGuideButton || UiGuidePopup::IsShown() || piece)) {
      // Over the room editor the build guide's pointed button has opened, an action line runs
      // first, the step still waiting: the player places there what the step asks for.
      SceneNavigator* shown = SceneNavigator::GetExitInstance();
      const bool overEditor =
          shown != nullptr && !shown->IsStackEmpty() && shown->GetCurrentNode().node == Node::RoomEditor;
      if (actions_ != nullptr && actions_->Busy()) return false;
      lv::engine::GameObject* target = UiGuidePopup::IsShown() ? UiGuidePopup::Target() : nullptr;
      const std::string offered = next                          ? "next"
                                  : step.nextGuideButton        ? "next guide"
                                  : target != nullptr || !piece ? "tap the guide"
                                                                : "tap the piece";
      // A step that points at an element and goes on with the next-guide button also lets the
      // element be tapped (the build guide's room editor button opens the editor); the default
      // stays the next-guide button.
      const bool tapToo = step.nextGuideButton && !next && target != nullptr;
      Print("Tutorial " + step.key + " " + step.messageId + ": " + step.text + (tapToo ? " [tap the guide]" : "") +
            " [" + offered + "]");
      std::vector<std::string> labels{offered};
      if (tapToo) labels.emplace_back("tap the guide");
      const ScriptReader::Choice choice = reader.NextChoice(labels, overEditor);
      if (choice.Quits()) return Quit();
      if (overEditor && actions_ != nullptr && reader.HasHeldAction()) {
        actions_->Start(*reader.TakeAction());
        return true;
      }
      const bool tap = tapToo && choice.label == std::optional<std::size_t>(1);
      if (next) {
        Print("> next");
        TapTutorialNext();
      } else if (step.nextGuideButton && !tap) {
        Print("> next guide");
        TapTutorialNextGuide();
      } else if (target == nullptr && piece) {
        Print("> " + TapGuidedPiece());
      } else {
        Print("> " + (target != nullptr ? target->name() : std::string("guide")));
        lv::engine::ui::Button* button = target ? target->GetComponent<lv::engine::ui::Button>() : nullptr;
        if (button != nullptr) {
          button->onClick.Invoke();
        } else {
          UiGuidePopup::ClickButton();
        }
      }
      return true;
    }
  }
  SceneNavigator* navigator = SceneNavigator::GetExitInstance();
  if (navigator == nullptr || navigator->IsStackEmpty()) return false;
  NodeData& top = navigator->GetCurrentNode();
  if (top.node == Node::NoticeBanner || top.node == Node::DailyTarot) {
    if (top.nodeObject == nullptr) return false;
    // A panel moving on to its next page of banners is asked again once it is there.
    if (NavigatorState::IsAlphaOverlayShown()) return false;
    // Past the start-up, banners or the tarot an action opened are that action's panel.
    if (outcomeShown_ && actionLast_) return false;
    // The player closes what he sees: not while the fade between scenes still covers the screen,
    // nor banners whose pages are not made yet.
    if (SceneFadeCovers(*navigator)) return false;
    if (const auto* banners = dynamic_cast<const NoticeBannerPanel*>(top.nodeObject);
        banners != nullptr && !banners->BannersShown()) {
      return false;
    }
    if (top.node == Node::DailyTarot) return AskToClose("Daily tarot", *top.nodeObject, reader);
    // As the banners' close cross does: the next group, or the panel closed after the last one.
    NavigationNode* banners = top.nodeObject;
    return AskToClose("Notice banners", [banners] { banners->TriggerOnClose(); }, reader, false);
  }
  if (top.node == Node::FriendSuggestion) {
    auto* suggestion = top.GetSceneRootComponent<FriendSuggestion>();
    if (suggestion == nullptr) return false;
    Print("Friend suggestion: [close] [skip today]");
    const ScriptReader::Choice answer = reader.NextChoice({"close", "skip today"});
    if (answer.Quits()) return Quit();
    const bool skip = answer.label ? *answer.label == 1 : answer.answer == ScriptReader::Answer::Cancel;
    Print(skip ? "> skip today" : "> close");
    suggestion->Close(skip);
    return true;
  }
  return false;
}

bool ClientRoad::AnswerHud(ScriptReader& reader) {
  // Only a script (or a terminal) drives the HUD, once the start-up is complete; its end stops it.
  if (!outcomeShown_ || hudEnded_ || !reader.HasInput()) return false;
  if (actions_ != nullptr && actions_->Busy()) return false;
  if (reader.Ended()) return false;
  if (actions_ != nullptr && reader.HasHeldAction()) {
    actions_->Start(*reader.TakeAction());
    actionLast_ = true;
    return true;
  }
  SceneNavigator* navigator = SceneNavigator::GetExitInstance();
  // The HUD is hidden while some screens are open (the photo mode): it is still the HUD.
  UiMainGame* hud = UiMainGame::Current();
  if (navigator == nullptr || hud == nullptr || navigator->IsStackEmpty()) return false;
  if (clubAnswer_) {
    if (!clubAnswer_->IsCompleted()) return false;
    std::exception_ptr error;
    try {
      clubAnswer_->GetResult();
    } catch (...) {
      error = std::current_exception();
    }
    clubAnswer_.reset();
    if (error) Print("The club answer failed: " + lv::DescribeException(error, "unknown error"));
    if (clubSeen_.empty()) {
      PrintClub();
    } else {
      Print(clubSeen_);
      clubSeen_.clear();
    }
    return true;
  }
  if (navigator->GetCurrentNode().node != Node::MainGame) {
    hudWaitPolls_ = 0;
    NodeData& top = navigator->GetCurrentNode();
    // The panel's opening runs behind the dimming overlay. The work board, which the work actions
    // open, and the room editor, which the build guide opens, are offered like a panel of a HUD
    // button.
    if ((top.node == hudNode_ || top.node == Node::WorkBoard || top.node == Node::RoomEditor) &&
        top.nodeObject != nullptr && !NavigatorState::IsAlphaOverlayShown()) {
      hudOpenPolls_ = 0;
      std::string label(NodeName(top.node));
      if (auto* editor = dynamic_cast<RoomEditor*>(top.nodeObject)) {
        if (!editor->IsInitData() || editor->IsExiting()) return false;  // still loading, or leaving
        label += " (" + editor->furnitureCountText->text() + " pieces, " + std::to_string(editor->ShownItems().size()) +
                 " items in the tab)";
      }
      return AskToClose(label, *top.nodeObject, reader, true);
    }
    // A button's screen that is a scene of its own (the manual) is offered the same way.
    if (top.node == hudNode_ && top.nodeObject == nullptr && top.navigationScene != nullptr &&
        !NavigatorState::IsAlphaOverlayShown()) {
      hudOpenPolls_ = 0;
      NavigationScene* scene = top.navigationScene;
      return AskToClose(
          std::string(NodeName(top.node)), [scene] { scene->OnClose(); }, reader, true);
    }
    // A panel an action left open (a conversation, the sticker book, the leaderboards) is offered
    // the same way: the next action line is meant for it and runs with the panel open.
    if (actionLast_ && !NavigatorState::IsAlphaOverlayShown()) {
      const std::string label(NodeName(top.node));
      if (top.nodeObject != nullptr) {
        hudOpenPolls_ = 0;
        return AskToClose(label, *top.nodeObject, reader, true);
      }
      if (NavigationScene* scene = top.navigationScene) {
        hudOpenPolls_ = 0;
        return AskToClose(label, [scene] { scene->OnClose(); }, reader, true);
      }
    }
    // A screen the script cannot close (a scene, or one still opening after many frames) ends the
    // script's turn at the HUD rather than leaving the client waiting for an answer nobody asks.
    if (++hudOpenPolls_ < kHudWaitPolls) return false;
    hudOpenPolls_ = 0;
    // At the terminal the player is offered the way back, as the device's back button takes it.
    if (reader.AtTerminal()) {
      return AskToClose(
          std::string(NodeName(top.node)), [navigator] { navigator->Back(); }, reader, true);
    }
    hudEnded_ = true;
    Print(std::string(NodeName(top.node)) + " is open; the script cannot close it");
    return true;
  }
  // Back at the HUD from a screen that fades out (a scene's or the room editor's), the player sees
  // the HUD once the fade has cleared it: nothing is pressed under the cover.
  if (hudWaitPolls_ == 0 && SceneFadeCovers(*navigator)) return false;
  if (hudWaitPolls_ > 0) {
    // The pressed button's node opens over the next frames, unless the button answered with a
    // toast or a popup instead (a feature not open to the player yet): the HUD is offered again.
    if (NavigatorState::Notices().size() != noticesAtPress_ || popupSincePress_) {
      hudWaitPolls_ = 0;
      popupSincePress_ = false;
      Print(std::string(NodeName(hudNode_)) + " did not open");
      return true;
    }
    if (--hudWaitPolls_ > 0) return false;
    Print(std::string(NodeName(hudNode_)) + " did not open");
    return true;
  }
  std::string offered;
  for (const auto& button : hud->HandleNavigatorButtons().featureButtons) {
    // A button whose red dot shows is marked "*".
    if (button && button->IsInteractable()) {
      offered += " [" + std::string(NodeName(button->GetNode())) + (button->IsBadgeShown() ? "*" : "") + "]";
    }
  }
  // The build button, where the player may arrange the room.
  lv::engine::ui::Button* build = hud->roomEditorUiButton ? hud->roomEditorUiButton->roomEditorButton.Get() : nullptr;
  const bool buildShown = build != nullptr && build->gameObject()->activeInHierarchy();
  if (buildShown) offered += " [" + std::string(NodeName(Node::RoomEditor)) + "]";
  // The player card, which opens the own profile.
  lv::engine::ui::Button* card = hud->characterInfo ? hud->characterInfo->openUserProfilePanelButton.Get() : nullptr;
  const bool cardShown = card != nullptr && card->gameObject()->activeInHierarchy() && card->IsInteractable();
  if (cardShown) offered += " [" + std::string(NodeName(Node::UserProfile)) + "]";
  Print("HUD:" + offered + " [club]" + (reader.AtTerminal() ? " (or an action; quit leaves)" : ""));
  const std::optional<std::string> answer = reader.NextText();
  // The buttons by their names as shown, else in any case.
  std::vector<std::pair<Node, std::function<void()>>> pressable;
  for (const auto& button : hud->HandleNavigatorButtons().featureButtons) {
    if (!button || !button->IsInteractable() || !button->button) continue;
    GoToNavigationNodeButton* feature = button.Get();
    pressable.emplace_back(feature->GetNode(), [feature] { feature->button->onClick.Invoke(); });
  }
  if (buildShown) pressable.emplace_back(Node::RoomEditor, [build] { build->onClick.Invoke(); });
  if (cardShown) pressable.emplace_back(Node::UserProfile, [card] { card->onClick.Invoke(); });
  const auto pressed = [&]() -> const std::pair<Node, std::function<void()>>* {
    if (!answer || answer->empty()) return nullptr;
    for (const auto& entry : pressable) {
      if (NodeName(entry.first) == *answer) return &entry;
    }
    // "club" is the club's own answer; the club button is "Club".
    if (*answer == "club" || answer->rfind("club ", 0) == 0) return nullptr;
    for (const auto& entry : pressable) {
      if (SameText(NodeName(entry.first), *answer)) return &entry;
    }
    return nullptr;
  }();
  // A script's action line is held by the reader; the terminal's is read as it was typed, once it
  // names no button of the HUD.
  std::optional<std::string> action;
  if (reader.HasHeldAction()) {
    action = reader.TakeAction();
  } else if (answer && pressed == nullptr && ScriptReader::IsActionLine(*answer)) {
    action = answer;
  }
  if (action && actions_ != nullptr) {
    actions_->Start(*action);
    actionLast_ = true;
    return true;
  }
  actionLast_ = false;
  if (answer && ScriptReader::ParseAnswer(*answer) == ScriptReader::Answer::Quit) {
    hudEnded_ = true;
    return Quit();
  }
  if (!answer || answer->empty()) {
    // At the terminal an empty line asks again; a script's ends its turn at the HUD.
    if (answer && reader.AtTerminal()) return true;
    hudEnded_ = true;
    Print("> default");
    return true;
  }
  if (pressed != nullptr) {
    Print("> " + std::string(NodeName(pressed->first)));
    hudNode_ = pressed->first;
    hudWaitPolls_ = kHudWaitPolls;
    noticesAtPress_ = NavigatorState::Notices().size();
    popupSincePress_ = false;
    pressed->second();
    return true;
  }
  const std::string lowered = Lowered(*answer);
  if (lowered == "club" || lowered.rfind("club ", 0) == 0) {
    // The answer's words after "club" keep their case (a club's or a player's name).
    const std::string command = "club" + answer->substr(4);
    Print("> " + command);
    clubAnswer_.emplace(RunClubAnswer(command));
    return true;
  }
  Print("Not on the HUD: " + *answer + " (the HUD offers:" + offered + " [club]" +
        (actions_ != nullptr ? ", an action" : "") + ", quit)");
  return true;
}

namespace {

// How long a club answer that waits for the world (a club to appear, a request to arrive, a state
// to change) keeps looking, once a second.
constexpr int kClubAnswerTries = 90;

// The member or applicant of the player's club with that name; none when the holder lists none.
const ClubMemberData* ClubMemberNamed(const ClubData<ClubInfo>& club, const std::string& name, bool applicant) {
  if (!club.MembersDict) return nullptr;
  for (const auto& [state, list] : *club.MembersDict) {
    if ((state == ClubMemberState::JoinRequest) != applicant) continue;
    for (const ClubMemberData& member : list) {
      if (member.Name() == name) return &member;
    }
  }
  return nullptr;
}

// The id of the club of that id or name on the first page of the club list; "" when none.
lv::engine::Task<std::string> ClubIdNamed(std::string idOrName) {
  std::pair<std::vector<ClubMetadata>, std::string> page = co_await ClubManager::GetClubList(std::string());
  for (const ClubMetadata& club : page.first) {
    if (club.Id() == idOrName || club.Name() == idOrName) co_return club.Id();
  }
  co_return std::string();
}

}  // namespace

lv::engine::Task<void> ClientRoad::RunClubAnswer(std::string command) {
  if (command == "club list") {
    std::pair<std::vector<ClubMetadata>, std::string> page = co_await ClubManager::GetClubList(std::string());
    for (const ClubMetadata& club : page.first) {
      Print("Club: " + club.Name() + " (" + club.Id() + "), level " + std::to_string(club.clubLevel) + ", " +
            std::to_string(club.memberCount) + " members");
    }
    if (page.first.empty()) Print("Club: no clubs");
    co_return;
  }
  const std::string create = "club create ";
  const std::string join = "club join ";
  const std::string accept = "club accept ";
  const std::string promote = "club promote ";
  const std::string await = "club await ";
  ClubManager& clubs = ClubManager::Instance();
  if (command.rfind(create, 0) == 0) {
    if (!ClubManager::CheckPlayerLevelCanJoinOrCreate(true)) co_return;
    const std::pair<bool, std::string> allowed = ClubManager::CanCreateClub();
    if (!allowed.first) {
      Print("Club not created: " + allowed.second);
      co_return;
    }
    const bool created = co_await ClubManager::RequestCreateClub(command.substr(create.size()));
    // The creation screen's part: the clear overlay comes down whatever the answer.
    NavigatorState::HideClearOverlay();
    Print(created ? "Club created" : "Club not created");
  } else if (command.rfind(join, 0) == 0) {
    if (!ClubManager::CheckPlayerCanRequestJoinClub(true)) co_return;
    // By its id or its name, once the club is listed.
    std::string clubId;
    for (int i = 0; i < kClubAnswerTries && clubId.empty(); ++i) {
      if (i > 0) co_await lv::engine::Delay(1000, true);
      clubId = co_await ClubIdNamed(command.substr(join.size()));
    }
    if (clubId.empty()) {
      Print("No such club: " + command.substr(join.size()));
      co_return;
    }
    const bool asked = co_await ClubManager::RequestJoinClub(clubId);
    Print(asked ? "Join request sent" : "Join request not sent");
  } else if (command == "club leave") {
    const bool left = co_await ClubManager::RequestLeaveClub(clubs.MyClubId());
    if (left) co_await clubs.PlayerClub().RefreshAllClubData();
    Print(left ? "Left the club" : "Did not leave the club");
  } else if (command.rfind(accept, 0) == 0) {
    // The join request of that player, once it reached the club.
    const std::string name = command.substr(accept.size());
    std::string userId;
    for (int i = 0; i < kClubAnswerTries && userId.empty(); ++i) {
      if (i > 0) co_await lv::engine::Delay(1000, true);
      co_await ClubManager::RefreshMyClub();
      if (const ClubMemberData* applicant = ClubMemberNamed(clubs.PlayerClub(), name, true)) userId = applicant->UserId();
    }
    if (userId.empty()) {
      Print("No join request of " + name);
      co_return;
    }
    std::vector<std::string> ids{userId};
    const bool accepted = co_await ClubManager::RequestApprovePlayer(clubs.MyClubId(), ids);
    Print(accepted ? "Join request of " + name + " accepted" : "Join request of " + name + " not accepted");
  } else if (command.rfind(promote, 0) == 0) {
    const std::string name = command.substr(promote.size());
    co_await ClubManager::RefreshMyClub();
    const ClubMemberData* member = ClubMemberNamed(clubs.PlayerClub(), name, false);
    if (member == nullptr) {
      Print("No member named " + name);
      co_return;
    }
    const std::string userId = member->UserId();
    const ClubMemberState state = member->State;
    const bool promoted = co_await ClubManager::RequestPromotePlayer(userId, state, true);
    Print(promoted ? name + " promoted" : name + " not promoted");
  } else if (command.rfind(await, 0) == 0) {
    // Until the player's club, as the world has it, reads so.
    const std::string text = command.substr(await.size());
    bool seen = false;
    for (int i = 0; i < kClubAnswerTries && !seen; ++i) {
      if (i > 0) co_await lv::engine::Delay(1000, true);
      co_await ClubManager::RefreshMyClub();
      const std::string line = ClubLine();
      seen = line.find(text) != std::string::npos;
      if (seen) clubSeen_ = line;
    }
    if (!seen) Print("The club never read: " + text);
  } else if (command == "club room") {
    // The player's own club room, on its first floor.
    const std::string clubId = clubs.MyClubId();
    if (clubId.empty()) {
      Print("No club room: no club");
      co_return;
    }
    std::shared_ptr<ClubMetadata> meta;
    if (const std::shared_ptr<ClubInfo>& record = clubs.PlayerClub().ClubInfo) {
      meta = std::make_shared<ClubMetadata>();
      meta->CopyFrom(*record);
    }
    const bool travelled = co_await TravelController::GoToMyClub(clubId, 1, meta);
    if (!travelled) Print("The club room could not be reached");
  } else if (command == "club dot") {
    // Until the join requests' red dot lights by itself (the world's notification of a request),
    // without asking the world for the club.
    bool lit = false;
    for (int i = 0; i < kClubAnswerTries && !lit; ++i) {
      if (i > 0) co_await lv::engine::Delay(1000, true);
      lit = NotiPointController::Instance().HasNotificationNow(NotiCategory::clubRequest);
    }
    Print(std::string("Club request dot ") + (lit ? "on" : "off"));
  } else if (command == "club") {
    co_await ClubManager::RefreshMyClub();
  } else {
    Print("Not a club answer: " + command);
  }
}

std::string ClientRoad::ClubLine() {
  const ClubData<ClubInfo>& club = ClubManager::Instance().PlayerClub();
  if (!club.HasClub()) {
    std::string asked;
    if (club.userRequestJoinClubDict) {
      for (const auto& [id, summary] : *club.userRequestJoinClubDict) asked += " " + (summary ? summary->Name() : id);
    }
    return "Club: none" + (asked.empty() ? std::string() : ", asked to join:" + asked);
  }
  std::size_t members = 0;
  std::size_t requests = 0;
  if (club.MembersDict) {
    for (const auto& [state, list] : *club.MembersDict) (state == ClubMemberState::JoinRequest ? requests : members) += list.size();
  }
  return "Club: " + club.Name + " (" + std::string(lv::EnumName(club.MemberState)) + "), level " +
         std::to_string(club.ClubInfo ? club.ClubInfo->clubLevel : 0) + ", " + std::to_string(members) + " members, " +
         std::to_string(requests) + " join requests";
}

void ClientRoad::PrintClub() const { Print(ClubLine()); }

bool ClientRoad::AnswerCreation(CreateCharacter::CreateCharacterPanel& creation, ScriptReader& reader) {
  const lv::engine::ui::Button* confirm = creation.confirmButton.Get();
  if (!creation.IsReady() || creation.createCharacterSave.IsSaving() || confirm == nullptr || !confirm->interactable()) {
    return false;
  }
  // The preview's look is built behind the dimming overlay: the player sees the figure first.
  if (NavigatorState::IsAlphaOverlayShown()) return false;
  if (!creationGenderAsked_) {
    creationGenderAsked_ = true;
    Print("Character gender: [male] [female]");
    const ScriptReader::Choice answer = reader.NextChoice({"male", "female"});
    if (answer.Quits()) return Quit();
    const bool female = answer.label ? *answer.label == 1 : answer.answer == ScriptReader::Answer::Cancel;
    Print(female ? "> female" : "> male");
    if (female) creation.createCharacterGender.OnClickSwapGender();
    return true;
  }
  if (!creationPartsAsked_) {
    creationPartsAsked_ = true;
    std::string offered;
    for (const auto& item : creation.OfferedItems()) offered += " [" + item->itemId + "]";
    Print("Character parts:" + offered);
    const std::optional<std::string> answer = reader.NextText();
    if (answer && *answer == "quit") return Quit();
    std::string chosen;
    std::size_t start = 0;
    const std::string line = answer.value_or("");
    while (start < line.size()) {
      const std::size_t end = std::min(line.find(' ', start), line.size());
      const std::string id = line.substr(start, end - start);
      start = end + 1;
      if (id.empty()) continue;
      if (creation.ChooseItem(id)) {
        chosen += (chosen.empty() ? "" : " ") + id;
      } else {
        Print("Not offered: " + id);
      }
    }
    Print("> " + (chosen.empty() ? std::string("default") : chosen));
    return true;
  }
  lv::engine::ui::InputField* field = creation.createCharacterSave.characterNameInput.nameInputText.Get();
  if (field == nullptr) return false;
  Print("Character name:");
  // A name given at the start is the first answer; one the world refuses is asked for after it.
  std::optional<std::string> answer;
  if (!givenName_.empty()) {
    answer = std::exchange(givenName_, std::string());
  } else {
    answer = reader.NextText();
  }
  if (answer && *answer == "quit") return Quit();
  const std::string name = answer && !answer->empty() ? *answer : GeneratedName(nameSeed_++);
  Print("> " + name);
  field->SetText(name);
  creation.OnClickConfirm();
  return true;
}

bool ClientRoad::AnswerQuestion(ScriptReader& reader) {
  ShowMainScene();
  // The alert popup is the text view's to answer.
  if (NavigatorState::AlertPopup().IsShowing()) {
    if (hudWaitPolls_ > 0) popupSincePress_ = true;
    return false;
  }
  if (AnswerPromptScreen(reader)) return true;
  if (AnswerHud(reader)) return true;
  if (auto* splash = FindIn<SplashSceneManager>(GameDatabaseAppHooks::kSplashScene, keptSplash_);
      splash != nullptr && splash->languagePopup.IsActive()) {
    auto& configs = splash->languagePopup.languageButtonConfigs;
    if (configs.empty()) return false;
    std::string labels;
    for (const auto& config : configs) labels += " [" + config.button.label + "]";
    Print("Choose the language:" + labels);
    // A language by its label; confirm (or the default) takes English when offered, cancel the other one.
    std::vector<std::string> names;
    for (const auto& config : configs) names.push_back(config.button.label);
    const ScriptReader::Choice answer = reader.NextChoice(names);
    if (answer.Quits()) return Quit();
    const TitleButton* chosen = &configs.front().button;
    if (answer.label) {
      chosen = &configs[*answer.label].button;
    } else {
      for (const auto& config : configs) {
        const bool english = config.language == lv::engine::SystemLanguage::English;
        if (english == (answer.answer != ScriptReader::Answer::Cancel)) chosen = &config.button;
      }
    }
    Print("> " + chosen->label);
    chosen->Click();
    return true;
  }
  auto* title = FindIn<TitleSceneManager>(SplashSceneManager::StartSceneName, keptTitle_);
  if (title != nullptr) ShowTitleLabels(*title);
  if (title == nullptr) {
    termsShown_ = loginPressed_ = signInAnswered_ = startPressed_ = false;
  } else if (title->serviceAgreementPopup.serviceAgreementPanel) {
    const std::string accept = LabelOf(title->serviceAgreementPopup.acceptServiceButton, "Accept");
    Print("Terms: accept the terms of service and the privacy policy [" + accept + "]");
    // The button's label is the answer here, whatever the HUD's actions call "accept".
    if (reader.NextChoice({accept}).Quits()) return Quit();
    Print("> " + accept);
    title->serviceAgreementPopup.AcceptService();
    return true;
  } else if (title->titleSceneLoginPopup.signInOptionPopup) {
    if (signInAnswered_) return false;
    signInAnswered_ = true;
    // The shown providers by name; the guest's unless the answer names another.
    TitleSceneLoginPopup& popup = title->titleSceneLoginPopup;
    const std::pair<const char*, TitleButton*> providers[] = {{"Guest", &popup.guestSignInButton},
                                                               {"Facebook", &popup.facebookSignInButton},
                                                               {"Google", &popup.googleSignInButton},
                                                               {"Apple", &popup.appleSignInButton}};
    std::string offered;
    std::vector<std::string> names;
    std::vector<const std::pair<const char*, TitleButton*>*> shown;
    for (const auto& provider : providers) {
      if (!provider.second->visible) continue;
      offered += std::string(" [") + provider.first + "]";
      names.emplace_back(provider.first);
      shown.push_back(&provider);
    }
    Print("Sign in with:" + offered);
    const ScriptReader::Choice answer = reader.NextChoice(names);
    if (answer.Quits()) return Quit();
    const std::pair<const char*, TitleButton*>* chosen = answer.label ? shown[*answer.label] : &providers[0];
    Print(std::string("> ") + chosen->first);
    chosen->second->Click();
    return true;
  } else if (title->loginButton.visible && !loginPressed_ && !title->nextNode) {
    loginPressed_ = true;
    signInAnswered_ = false;
    Print("Title: [" + LabelOf(title->loginButton, "Login") + "]");
    Print("> " + LabelOf(title->loginButton, "Login"));
    return title->loginButton.Click();
  } else if (title->startGameButton.visible && !startPressed_ && !title->nextNode) {
    startPressed_ = true;
    Print("Title: [" + LabelOf(title->startGameButton, "Start") + "]");
    Print("> " + LabelOf(title->startGameButton, "Start"));
    return title->startGameButton.Click();
  } else if (!title->loginButton.visible) {
    loginPressed_ = false;
  }
  if (auto* creation = FindIn<CreateCharacter::CreateCharacterPanel>(kCreationScene, keptCreation_)) {
    return AnswerCreation(*creation, reader);
  }
  return false;
}

}  // namespace Lumaville
