/*
 * Gives the town its access to the client: small adapter objects implement the town's door
 * interfaces and forward each call to the client's managers, panels and HUD. One constant table
 * lists the doors, and handing them over, taking them back and listing their slots all walk that
 * table, so a new row joins all three. The town is given plain pointers to objects of static
 * storage. The adapters defined here hold no state; those over the HUD or the main scene look it
 * up again on each call and answer null, false or nothing while it is absent.
 */
#include "app/client_doors.hpp"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/client_room_doors.hpp"
#include "app/client_world_doors.hpp"
#include "app/detail/common_detail_panel.hpp"
#include "app/hud/ui_main_game.hpp"
#include "app/hud/working_button.hpp"
#include "app/main_scene/main_game_controller.hpp"
#include "app/main_scene/module_controller.hpp"
#include "dialog/relationship/relationship.hpp"
#include "dialog/tutorial_controller.hpp"
#include "quest/achievement_progress.hpp"
#include "core/slot_list.hpp"
#include "social/club/club_manager.hpp"
#include "social/community/confirmation_notification_manager.hpp"
#include "avatar/build/avatar_skin_load_controller.hpp"
#include "work/effect_manager.hpp"
#include "world/match/match_player_manager.hpp"
#include "world/travel_controller.hpp"
#include "social/marriage/marriage_manager.hpp"
#include "social/profile/target_profile_data.hpp"
#include "social/profile/user_profile_navigator.hpp"
#include "town/character_creation_doors.hpp"
#include "town/chat_doors.hpp"
#include "town/confirmation_bar_doors.hpp"
#include "town/detail_sheet_doors.hpp"
#include "town/gift_doors.hpp"
#include "town/house_doors.hpp"
#include "town/main_scene_modules.hpp"
#include "town/profile_doors.hpp"
#include "town/request_row_doors.hpp"
#include "town/room_doors.hpp"
#include "town/town.hpp"
#include "town/working_button_doors.hpp"
#include "town/world_doors.hpp"

namespace Lumaville {

namespace {

// The active achievements of a category with their counted stats; the server-wide ones read again.
lv::engine::Task<std::vector<GiftPointsDoors::ExchangeStep>> ReadExchangeSteps(bool serverWide, AchievementCategory category) {
  // Only the server-wide manager is refreshed, and the refresh must finish before the loop or the
  // steps would carry the old counts. The event manager is read as it stands.
  if (serverWide) co_await AchievementManager::Server().RefeshData();
  AchievementManager& manager = serverWide ? AchievementManager::Server() : AchievementManager::Event();
  std::vector<GiftPointsDoors::ExchangeStep> steps;
  for (const AchievementManager::ActiveAchievement& active : manager.GetActiveAchievementProgressByCategory(category)) {
    GiftPointsDoors::ExchangeStep step;
    step.target = active.target;
    // The count is looked up by stat id, so achievements sharing a stat get the same count beside
    // their own targets: targets 10 and 50 on a stat standing at 12 give the steps (10, 12) and
    // (50, 12).
    step.stat = manager.GetStat(active.statId);
    steps.push_back(step);
  }
  co_return steps;
}

// An avatar's static icon from the avatar loader, none without one.
lv::engine::Task<std::shared_ptr<lv::engine::RenderTexture>> LoadStaticIcon(AvatarDataV2 key,
                                                                            lv::engine::CancellationToken token) {
  using ::Orvenic::Hollowmere::Avatar::AvatarSkinLoadController;
  AvatarSkinLoadController* loader = AvatarSkinLoadController::Instance();
  // Without a loader the task still completes, with a null texture, so callers must test the icon
  // before using it.
  if (loader == nullptr) co_return nullptr;
  // The key is a by-value parameter and lives in the coroutine's frame, so it stays valid while
  // the load is suspended, whatever the caller does with its own copy.
  std::shared_ptr<lv::engine::RenderTexture> icon = co_await loader->EnqueueLoadStaticIconAsync(key, token);
  co_return icon;
}

// The chat's doors over the match players' game mode, the last travel, the work's effects, the
// club and the avatar loader.
class ClientChatDoors final : public ChatDoors {
 public:
  bool SenderProfilesOpen() const override {
    const GameMode mode = MatchPlayerManager::gameMode;
    return mode == GameMode::MainGame || mode == GameMode::FeatureEventGame;
  }
  std::string PlaceOwnerId() const override { return TravelController::CurrentOwnerId(); }
  std::optional<ChatEffectData> ActiveChatEffect() const override {
    return EffectManager::Instance().ActiveChatEffectData();
  }
  lv::engine::Task<void> RefreshPlayerClub() override {
    return ClubManager::Instance().PlayerClub().RefreshAllClubData();
  }
  lv::engine::Task<std::shared_ptr<lv::engine::RenderTexture>> LoadStaticIcon(
      AvatarDataV2 key, lv::engine::CancellationToken token) override {
    // The qualification matters: inside the class the plain name finds this member first and the
    // call would recurse. With the namespace it reaches the free coroutine above.
    return Lumaville::LoadStaticIcon(std::move(key), token);
  }
  void ReturnStaticIcon(AvatarDataV2 key) override {
    using ::Orvenic::Hollowmere::Avatar::AvatarSkinLoadController;
    // Goes through Live() where loading uses Instance(). With no live loader the return does
    // nothing.
    if (AvatarSkinLoadController* live = AvatarSkinLoadController::Live()) live->ReturnStaticIcon(std::move(key));
  }
};

// The information sheet over CommonDetailPanel.
class ClientDetailSheets final : public DetailSheetDoors {
 public:
  void OpenDetailSheet(DetailSheet sheet, OpenNodeParameters parameters, std::function<void()> onClosed) override {
    CommonDetailPanel::Display(sheet, std::move(parameters), std::move(onClosed));
  }
};

// The profile over UserProfileNavigator; the closing hands back the user the profile showed.
class ClientProfiles final : public ProfileDoors {
 public:
  void ShowUserProfile(std::string userId, std::string name, Metadata metadata, OnProfileClosed onClose,
                       bool additive) override {
    // Stays empty when the caller gave no callback, so the navigator receives an empty function
    // rather than a wrapper that would throw std::bad_function_call on calling an empty onClose.
    TargetProfileData::OnCloseCallback closed;
    if (onClose) {
      closed = [onClose = std::move(onClose)](std::shared_ptr<const CommunityUI::CommunityActionData> action) {
        // The user is read when the profile closes, not when it opens, so the callback gets what
        // TargetProfileData holds at that moment, which need not belong to the userId passed in.
        onClose(std::move(action), TargetProfileData::Account.User);
      };
    }
    UserProfileNavigator::ShowUserProfilePopup(std::move(userId), std::move(name), std::move(metadata), std::move(closed),
                                               additive);
  }
};

// The running main scene's modules, its module controller's.
class ClientMainSceneModules final : public MainSceneModules {
 public:
  CouplePrivilegeManager* CouplePrivilege() const override {
    MainGameController* main = MainGameController::Instance();
    // Null while no main scene controller exists. The manager is reached through that controller,
    // so ask again at each use instead of keeping the pointer.
    return main != nullptr ? &main->GetModuleController().CouplePrivilege() : nullptr;
  }
};

// The confirmation bar of the running HUD.
class ClientConfirmationBar final : public ConfirmationBarDoors {
 public:
  UIConfirmationController* ConfirmationBar() const override {
    UiMainGame* hud = UiMainGame::Current();
    return hud != nullptr ? &hud->UiConfirmationController() : nullptr;
  }
};

// The confirmation bar's rows of a feature's requests, over the player-to-player confirmations.
class ClientRequestRows final : public RequestRowDoors {
 public:
  void ShowSentRequest(FeatureType feature, const std::string& targetId, const std::string& message,
                       float duration) override {
    // The row is filed under SendInvitation, the same keyword IsRequestPending and AcceptRequest
    // look under, so those two concern requests this player sent.
    ConfirmationNotificationManager::Instance().CreateUIWaittingResponse(
        RowProperty(ConfirmationType::SendInvitation, feature, targetId, message, duration), {feature});
  }
  void ShowReceivedRequest(FeatureType feature, const std::string& senderId, const std::string& message, float duration,
                           std::function<void()> onConfirm) override {
    // A received request is filed under SendConfirmation and is answered through onConfirm;
    // AcceptRequest, which names SendInvitation, does not address it.
    ConfirmationNotificationManager::Instance().CreateUIWaittingConfirm(
        RowProperty(ConfirmationType::SendConfirmation, feature, senderId, message, duration),
        [onConfirm = std::move(onConfirm)](UIConfirmationElement*) {
          // The row element the manager passes is dropped, as the door's callers know nothing of
          // the HUD's types. An empty onConfirm is allowed and then confirming calls nothing
          // further.
          if (onConfirm) onConfirm();
        },
        {feature});
  }
  bool IsRequestPending(FeatureType feature, const std::string& userId) const override {
    return ConfirmationNotificationManager::Instance().IsConfirmRequestPending(ConfirmationType::SendInvitation,
                                                                               feature, userId);
  }
  // Reports that the other player accepted: userId is the one the request went to, the id
  // ShowSentRequest took as targetId.
  void AcceptRequest(FeatureType feature, const std::string& userId) override {
    ConfirmationNotificationManager::Instance().OnReceiveRequestAccepted(ConfirmationType::SendInvitation, feature,
                                                                         userId);
  }

 private:
  // A row's property: a sent request's row names the player it went to, a received one's the
  // player who sent it.
  static UIConfirmProperty RowProperty(ConfirmationType keyword, FeatureType feature, const std::string& otherId,
                                       const std::string& message, float duration) {
    UIConfirmProperty property;
    property.keyword = keyword;
    property.featureType = feature;
    // Only one of the two ids is filled and the other keeps its default. SendInvitation with "u7"
    // sets targetId to "u7"; any other keyword takes the else branch and sets senderId, so a new
    // keyword would count as received.
    if (keyword == ConfirmationType::SendInvitation) {
      property.targetId = otherId;
    } else {
      property.senderId = otherId;
    }
    property.message = message;
    property.duration = duration;
    return property;
  }
};

// The club's and the couples' houses over the club and the marriage.
class ClientHouses final : public HouseDoors {
 public:
  std::string VisitingClubId() const override { return ClubManager::Instance().VisitingClubId(); }
  std::string VisitingClubName() const override { return ClubManager::Instance().VisitingClubName(); }
  // Hands on the manager's own task without awaiting it, so the result, including a null record or
  // an error, reaches the caller unchanged.
  lv::engine::Task<std::shared_ptr<BaseClubInfo>> ClubRecord(std::string clubId) override {
    return ClubManager::GetClubInfo(std::move(clubId));
  }
  lv::engine::Task<std::shared_ptr<MarryProfileInfo>> CoupleRecord(std::string marriageUid) override {
    return MarriageManager::GetMarryInfoAsync(std::move(marriageUid));
  }
  lv::engine::Task<std::string> CoupleName(std::string ownerId1, std::string ownerId2) override {
    return MarriageManager::GetCoupleNameAsync(std::move(ownerId1), std::move(ownerId2));
  }
};

// The gift screen's points over the NPCs' relationships and the achievement managers.
class ClientGiftPoints final : public GiftPointsDoors {
 public:
  std::int64_t RelationshipPoint(const std::string& relationshipId) const override {
    return Relationship::GetRelationshipPoint(relationshipId);
  }
  lv::engine::Task<std::vector<ExchangeStep>> ExchangeSteps(bool serverWide, AchievementCategory category) override {
    return ReadExchangeSteps(serverWide, category);
  }
};

// The work button of the running HUD.
class ClientWorkingButton final : public WorkingButtonDoors {
 public:
  // Tells that a button exists, not that it is visible; IsShown answers the latter.
  bool HasButton() const override { return Button() != nullptr; }
  void AddListener(std::function<void()> onClick) override {
    // Without a button the listener is dropped, not kept for later, so a caller has to add it
    // again once a HUD with a button is there.
    if (WorkingButton* button = Button()) button->AddListener(std::move(onClick));
  }
  void RemoveListener() override {
    if (WorkingButton* button = Button()) button->RemoveListener();
  }
  void Show() override {
    // Showing is a task that is let go here, so this returns without waiting for it to finish, and
    // IsShown right afterwards gives whatever the button reports at that moment.
    if (WorkingButton* button = Button()) button->Show().Forget();
  }
  void Hide() override {
    if (WorkingButton* button = Button()) button->Hide();
  }
  bool IsShown() const override {
    WorkingButton* button = Button();
    // False both for a hidden button and for none at all; HasButton tells the two apart.
    return button != nullptr && button->IsShow();
  }
  void SetInteractable(bool interactable) override {
    if (WorkingButton* button = Button()) button->SetInteractable(interactable);
  }
  void SetupOnStartAutoWorking() override {
    if (WorkingButton* button = Button()) button->SetupOnStartAutoWorking();
  }
  void SetOnEndAutoWorking() override {
    if (WorkingButton* button = Button()) button->SetOnEndAutoWorking();
  }

 private:
  // Null in two cases: no HUD is current, or the HUD's reference holds no button. Each method asks
  // again, because a kept pointer could outlive the HUD it came from.
  static WorkingButton* Button() {
    UiMainGame* hud = UiMainGame::Current();
    return hud != nullptr ? hud->workingButton.Get() : nullptr;
  }
};

// These are named objects at namespace scope because Door takes them as template reference
// arguments, which requires static storage duration. It also keeps the pointers given to the town
// valid after the handing function returns.
ClientDetailSheets detailSheets;
ClientGiftPoints giftPoints;
ClientHouses houses;
ClientConfirmationBar confirmationBar;
ClientRequestRows requestRows;
ClientMainSceneModules mainSceneModules;
ClientProfiles profiles;
ClientChatDoors chatDoors;
ClientWorkingButton workingButton;
// The world's doors into the client above it (the room's radio, the HUD's character button).
ClientWorldDoors worldDoors;
// The room's doors into the client above it (the radio, the HUD's onsen timer, the map zone's floor).
ClientRoomDoors roomDoors;
// The character creation's doors: the tutorial started again, the main scene's loading screen.
const CharacterCreationDoors creationDoors{&TutorialPanel::ResetTutorial, &MainGameController::BeginLoading,
                                           &MainGameController::OnUpdateLoadingPercent};

// A kind of door: its hand-off into the town, what the doors are over and the folder they serve.
struct ClientDoor {
  const char* doors;
  const char* folder;
  const char* over;
  // With given true this sets the door to the client's object, with false to null.
  void (*hand)(Town& town, bool given);
  // Checks only that some door of the type is set, not that it is the client's own object.
  bool (*held)(const Town& town);
};

// The target is a template argument, so the lambdas capture nothing and convert to the plain
// function pointers of ClientDoor. Doors is spelled out because the slot is chosen by the
// interface type, while the target's own type is usually a derived class; a const object needs a
// const Doors, as in the CharacterCreationDoors row.
template <class Doors, auto& target>
constexpr ClientDoor Door(const char* doors, const char* folder, const char* over) {
  return {doors, folder, over, [](Town& town, bool given) { town.SetDoor<Doors>(given ? &target : nullptr); },
          [](const Town& town) { return town.Door<Doors>() != nullptr; }};
}

// The doors of the client, one line each.
const ClientDoor kClientDoors[] = {
    Door<DetailSheetDoors, detailSheets>("DetailSheetDoors", "town", "the features' doors over the client"),
    Door<ProfileDoors, profiles>("ProfileDoors", "town", "the features' doors over the client"),
    Door<MainSceneModules, mainSceneModules>("MainSceneModules", "town", "the features' doors over the client"),
    Door<ConfirmationBarDoors, confirmationBar>("ConfirmationBarDoors", "town", "the features' doors over the client"),
    Door<HouseDoors, houses>("HouseDoors", "town", "the features' doors over the client"),
    Door<RequestRowDoors, requestRows>("RequestRowDoors", "games/arcade",
                                       "the confirmation bar's request rows, `ClientRequestRows`"),
    Door<GiftPointsDoors, giftPoints>("GiftPointsDoors", "town", "the features' doors over the client"),
    Door<ChatDoors, chatDoors>(
        "ChatDoors", "social/chat",
        "the chat's doors over the game mode, the travel, the effects, the club and the avatar icons"),
    Door<WorldDoors, worldDoors>("WorldDoors", "world",
                                 "the world's doors over the radio and the HUD, `ClientWorldDoors`"),
    Door<const CharacterCreationDoors, creationDoors>("CharacterCreationDoors", "avatar",
                                                      "the tutorial's reset and the main scene's loading screen"),
    Door<WorkingButtonDoors, workingButton>("WorkingButtonDoors", "work", "the HUD's work button"),
    Door<RoomDoors, roomDoors>(
        "RoomDoors", "room",
        "the room's doors over the radio, the HUD's onsen timer, the map zone, the clubs, the marital house and "
        "the couple bed, `ClientRoomDoors`"),
};

}  // namespace

// Hands over every row in table order. Only pointers are passed, so the HUD and the main scene
// need not exist yet for the adapters that look them up per call.
void HandClientDoors(Town& town) {
  for (const ClientDoor& door : kClientDoors) door.hand(town, true);
}

// Sets each listed door to null in the same table order. The adapter objects themselves live on,
// so the doors can be handed over again later.
void TakeBackClientDoors(Town& town) {
  for (const ClientDoor& door : kClientDoors) door.hand(town, false);
}

// Adds one slot per row with a check and a way to clear that single door. The callbacks keep a
// reference to the town, so they must not run after it is destroyed; the function pointers are
// copied into them.
void AddDoorSlots(SlotList& list, Town& town) {
  for (const ClientDoor& door : kClientDoors) {
    // The WorkingButtonDoors row, for example, gives the name "`WorkingButtonDoors` doors", the
    // folder "work" and the text "`HandClientTown();` (the HUD's work button)". The std::string at
    // the front of each sum is needed, since two C strings cannot be added.
    list.Add(
        std::string("`") + door.doors + "` doors", door.folder, std::string("`HandClientTown();` (") + door.over + ")",
        [&town, held = door.held] { return held(town); }, [&town, hand = door.hand] { hand(town, false); });
  }
}

}  // namespace Lumaville
