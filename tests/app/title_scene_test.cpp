// The title scene against the embedded world in a temp data folder, wired as the application wires
// it: a first run shows the login button and the terms, signs a guest in through the sign-in panel
// and goes on to character creation; a second run restores the session, welcomes the player in the
// chosen language and starts; each classification of a failed restore ends where the player sees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/client_wiring.hpp"
#include "app/game_database_app_hooks.hpp"
#include "app/remote_config_manager.hpp"
#include "app/setting_manager.hpp"
#include "app/title_scene_manager.hpp"
#include "avatar/creation/create_character_panel.hpp"
#include "avatar/panel/avatar_color.hpp"
#include "avatar/preview/avatar_color_button_controller.hpp"
#include "core/pooling.hpp"
#include "support/log_capture.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "player/player_data.hpp"
#include "server/player_records.hpp"
#include <boost/json.hpp>
#include "core/config.hpp"
#include "core/localization_hooks.hpp"
#include "core/main_game_message.hpp"
#include "core/navigation_hooks.hpp"
#include "core/restart_event.hpp"
#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "data/masterdata_checker.hpp"
#include "engine/application.hpp"
#include "engine/game_object.hpp"
#include "net/firebase_service.hpp"
#include "net/nakama_authentication.hpp"
#include "net/nakama_service.hpp"
#include "net/network_environment.hpp"
#include "net/realtime/network_service.hpp"
#include "player/local_save_manager.hpp"
#include "server/local_world.hpp"
#include "server/masterdata_world.hpp"
#include "services/analytics/local_analytics.hpp"
#include "services/gameserver/local_server.hpp"
#include "services/identity/auth_error.hpp"
#include "road_fixture.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"
#include "app/device_environment.hpp"

namespace Lumaville::title_scene_test {
namespace {

using Language = lv::engine::SystemLanguage;
using lv::services::identity::AuthError;
namespace gs = lv::services::gameserver;

class TitleSceneTest : public test::RoadFixture {
 protected:
  // One start of the client at its title: the wiring, then the title created and started. The
  // settings are read as the splash reads them.
  void Start(std::optional<Language> language = Language::English) {
    environment = EnvironmentOf(world->Services(), *device, &analytics);
    WireClient(environment);
    NakamaService::client()->SetTimeout(std::chrono::hours(1));
    SettingManager::Instance().PreInitialize();
    if (language) SettingManager::Instance().SetLanguage(*language);
    if (restorer) NetworkService::SetSessionRestorer(restorer);
    // The splash fetched the remote configuration before the title loads.
    auto fetch = RemoteConfigManager::Instance().FetchDataAsync(NetworkService::RemoteConfigUrl());
    ASSERT_TRUE(WaitFor([&fetch] { return fetch.IsCompleted(); }));
    ASSERT_TRUE(fetch.GetResult());
    // Stand-ins for the scenes past the title: the test reads where the title went.
    Scenes().RegisterScene("CreateCharacter", [](lv::engine::Scene&) {});
    Scenes().RegisterScene("MainGame", [](lv::engine::Scene&) {});
    auto* object = lv::engine::GameObject::Create("Title");
    // Kept across the next scene's load, so the test reads what the title ended with.
    lv::engine::Object::DontDestroyOnLoad(object);
    title = object->AddComponent<TitleSceneManager>();
    title->CreateTitle();
    title->StartTitle();
  }
  void Stop() override {
    if (title == nullptr) return;
    // Character creation waits for the game database: its load ends before the client does.
    if (title->nextNode == Node::CreateCharacter) {
      EXPECT_TRUE(WaitFor([this] { return title->databaseLoaded.has_value(); }));
      EXPECT_EQ(title->databaseLoaded, true);
    }
    lv::engine::Object::Destroy(title->gameObject());
    title = nullptr;
    Tick();
    UnwireClient();
    GameDatabase::ResetForTests();
    LocalSaveManager::ResetForTests();
    SettingManager::ResetForTests();
    MasterdataChecker::ResetForTests();
    NetworkService::ResetRequestHooksForTests();
    SceneNavigator::ResetForTests();
    NavigatorState::ResetForTests();
    TimeUtils::ResetForTests();
    lv::engine::Application::ResetForTests();
    lv::engine::Application::SetVersion(kAppVersion);
  }

  AlertPopupState& Popup() { return NavigatorState::AlertPopup(); }
  // Signs a new guest in up to character creation and opens the creation screen on the world.
  CreateCharacter::CreateCharacterPanel* OpenCreation();

  TitleSceneManager* title = nullptr;
  NetworkService::SessionRestorer restorer;
};

TEST_F(TitleSceneTest, AFirstRunSignsAGuestInThroughThePanelAndASecondRunRestoresIt) {
  Start();
  ASSERT_TRUE(WaitFor([this] { return title->loginButton.visible; }));
  EXPECT_FALSE(title->startGameButton.visible);
  ASSERT_TRUE(WaitFor([this] { return title->serviceAgreementPopup.serviceAgreementPanel; }))
      << "a fresh installation is asked to accept the terms";
  EXPECT_EQ(Popup().ShowCount(), 0) << "a fresh installation restores nothing and shows no popup";
  EXPECT_EQ(title->versionText, "Build Version : 0.1.0");
  title->serviceAgreementPopup.AcceptService();

  ASSERT_TRUE(title->loginButton.Click());
  ASSERT_TRUE(WaitFor([this] { return title->titleSceneLoginPopup.signInOptionPopup; }));
  EXPECT_FALSE(title->loginButton.visible);
  EXPECT_FALSE(title->titleSceneLoginPopup.appleSignInButton.visible);
  ASSERT_TRUE(title->titleSceneLoginPopup.guestSignInButton.Click());
  // A second press does not count: the panel is gone with the first answer.
  title->titleSceneLoginPopup.facebookSignInButton.Click();
  EXPECT_FALSE(title->titleSceneLoginPopup.signInOptionPopup);
  ASSERT_TRUE(WaitFor([this] { return title->nextNode.has_value(); }));
  EXPECT_TRUE(title->isAuthenticated);
  EXPECT_FALSE(title->topLeftButtonGroup);
  EXPECT_EQ(*title->nextNode, Node::CreateCharacter) << "a new account has no name yet";
  EXPECT_EQ(InitializeValues(), (std::vector<std::string>{"StartScene", "SignIn", "CreateCharacter"}));
  EXPECT_FALSE(NetworkService::GetMainPlayerUserName().empty());
  EXPECT_EQ(title->signinStatusLog, "Welcome, " + NetworkService::GetMainPlayerUserName() + "!");
  const std::string userName = NetworkService::GetMainPlayerUserName();
  for (int i = 0; i < 3; ++i) Tick();  // the posted saves of the tokens

  // The next start restores the session: the start button and the welcome line.
  Stop();
  Start(std::nullopt);
  ASSERT_TRUE(WaitFor([this] { return title->startGameButton.visible && !title->signinStatusLog.empty(); }));
  EXPECT_FALSE(title->loginButton.visible);
  EXPECT_EQ(title->signinStatusLog, "Welcome, " + userName + "!");
  EXPECT_FALSE(title->serviceAgreementPopup.serviceAgreementPanel) << "the terms are asked once";
  // The language switch rewrites the welcome line.
  title->languageSettingPopup.SwitchLanguage(Language::Thai);
  ASSERT_TRUE(WaitFor([this] { return title->signinStatusLog.rfind("ยินดีต้อนรับ", 0) == 0; }));
  EXPECT_EQ(title->signinStatusLog, "ยินดีต้อนรับ " + userName + "!");
  ASSERT_TRUE(title->startGameButton.Click());
  ASSERT_TRUE(WaitFor([this] { return title->nextNode.has_value(); }));
  EXPECT_EQ(*title->nextNode, Node::CreateCharacter);
}

TEST_F(TitleSceneTest, AFailedRestoreIsClassifiedByItsError) {
  struct Case {
    const char* name;
    ErrorResponse error;
    bool loginButton;
    bool popup;
    std::string message;
    std::string confirm;
    bool signsOut;
  };
  const auto code = [](AuthError e) { return static_cast<std::int32_t>(e); };
  const Case cases[] = {
      {"no saved identity", ErrorResponse(ResponseErrorType::None, 0), true, false, "", "", false},
      {"identity user gone", ErrorResponse(ResponseErrorType::FirebaseCurrentUserNotFound, 0), true, false, "", "", false},
      {"token expired", ErrorResponse(ResponseErrorType::FirebaseServiceUnavailable, code(AuthError::UserTokenExpired)),
       true, true, "Your sign-in has expired. Please sign in again.", "", true},
      {"identity service down", ErrorResponse(ResponseErrorType::FirebaseServiceUnavailable, 0), false, true,
       "Sign-in failed: The server is not available right now. Please try again later.", "Back to Title", false},
      {"identity network failure",
       ErrorResponse(ResponseErrorType::FirebaseServiceUnavailable, code(AuthError::NetworkRequestFailed)), false, true,
       "Could not sign in: The sign-in service could not be reached.", "Back to Title", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ErrorResponse error = c.error;
    restorer = [error]() -> lv::engine::Task<NetworkService::RestoreResult> {
      return lv::engine::FromResult(NetworkService::RestoreResult{false, error});
    };
    Start();
    ASSERT_TRUE(WaitFor([this, &c] { return c.popup ? Popup().IsShowing() : title->loginButton.visible; }));
    Ticks(3);
    EXPECT_EQ(title->loginButton.visible, c.loginButton);
    EXPECT_FALSE(title->startGameButton.visible);
    EXPECT_FALSE(title->isAuthenticated);
    EXPECT_EQ(Popup().IsShowing(), c.popup);
    if (c.popup) {
      EXPECT_EQ(Popup().alertPopupData().title, "Error");
      EXPECT_EQ(Popup().alertPopupData().message, c.message);
      EXPECT_EQ(Popup().alertPopupData().confirm, c.confirm);
      EXPECT_EQ(Popup().IsCloseVisible(), c.confirm.empty()) << "the game-unavailable popup cannot be closed";
    }
    const std::vector<std::string> values = InitializeValues();
    EXPECT_EQ(std::find(values.begin(), values.end(), "UserTokenExpired") != values.end(), c.signsOut);
    if (c.signsOut) {
      EXPECT_FALSE(NetworkService::nakamaService().nakamaAuthentication().CheckSaveToken())
          << "the saved session is removed";
    }
    analytics.Clear();
    Stop();
  }
}

TEST_F(TitleSceneTest, AMasterDataDownloadThatFailsStopsTheStartWithItsPopupWhichQuits) {
  Start();
  ASSERT_TRUE(WaitFor([this] { return title->loginButton.visible; }));
  // The published bundle's transfer breaks off: no answer, so the check fails.
  lv::services::content::HostFault cut;
  cut.kind = lv::services::content::HostFault::Kind::CutConnection;
  cut.cutAfterBytes = 10;
  cut.times = -1;
  const std::filesystem::path bundle =
      MasterdataWorld::PublishedPath("", Config::ServerString(), kAppVersion, world->MasterdataHash());
  world->ContentHost().AddFault(bundle.relative_path().generic_string(), cut);
  ASSERT_TRUE(title->loginButton.Click());
  ASSERT_TRUE(WaitFor([this] { return title->titleSceneLoginPopup.signInOptionPopup; }));
  ASSERT_TRUE(title->titleSceneLoginPopup.guestSignInButton.Click());
  ASSERT_TRUE(WaitFor([this] { return Popup().IsShowing(); }));
  EXPECT_EQ(Popup().alertPopupData().message, LocalizationSystem::GetText("masterdata_download_failed"));
  EXPECT_FALSE(Popup().IsCloseVisible());
  EXPECT_FALSE(title->nextNode.has_value());
  ASSERT_TRUE(Popup().PressConfirm());
  EXPECT_TRUE(lv::engine::Application::IsQuitRequested());
}

TEST_F(TitleSceneTest, CharacterCreationChecksEachNameRuleAndSavesTheLookTheGenderAndTheName) {
  Start();
  CreateCharacter::CreateCharacterPanel* creation = OpenCreation();
  ASSERT_NE(creation, nullptr);
  const std::string userId = NetworkService::GetMainPlayerUserId();
  const std::string first = NetworkService::GetMainPlayerUserName();
  auto account = [&] { return world->Server().AdminGetAccount(userId).value(); };
  lv::engine::ui::InputField* field = creation->createCharacterSave.characterNameInput.nameInputText.Get();
  const lv::engine::ui::Button* confirm = creation->confirmButton.Get();
  ASSERT_NE(field, nullptr);
  ASSERT_NE(confirm, nullptr);

  // The player chooses the female look and her offered hair, then types names.
  creation->createCharacterGender.OnClickSwapGender();
  EXPECT_EQ(creation->CurrentGender(), Gender::female);
  EXPECT_FALSE(creation->ChooseItem("ahr10001__")) << "the male hair is not offered to a female avatar";
  EXPECT_TRUE(creation->ChooseItem("ahr20001__"));

  // A longer text is cut to the world's bound of a name as it is typed: the world's byte limit of a
  // user name is never reached from the field.
  field->SetText(std::string(129, 'a'));
  EXPECT_EQ(field->text(), std::string(16, 'a'));
  field->SetText("");
  const std::string thai = "\xE0\xB8\xA1\xE0\xB8\xB0\xE0\xB8\xA5\xE0\xB8\xB4\xE0\xB8\xA1";  // five Thai letters
  struct Case {
    std::string typed;
    const char* popupKey;      // the rule's message; null: the confirmation comes
    bool emptied;              // the field is emptied by the refusal
    std::string worldMessage;  // confirmed, the world refuses it with this message; "": stored
  };
  const Case cases[] = {
      {"", "create_name_empty_popup", false, ""},
      {"abc", "create_name_short_popup", false, ""},
      {"ab cdef", "create_name_short_popup", false, ""},  // only "ab" is kept as typed
      {"shitty99", "create_name_bad_popup", true, ""},
      {"admin123", "create_name_prohibited_popup", true, ""},
      // Long enough here, refused by the world's own rule of length and characters.
      {"abcd", nullptr, false, "Name has to be longer than 4 letters"},
      {thai, nullptr, false, "Name has to be a-z,0-9"},
      {"Somchai", nullptr, false, LocalizationSystem::GetText("create_name_used_popup")},  // a sample player's name
      {"abcde", nullptr, false, ""},  // the shortest name the world takes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_FALSE(Popup().IsShowing());
    field->SetText(c.typed);
    creation->OnClickConfirm();
    ASSERT_TRUE(Popup().IsShowing());
    if (c.popupKey != nullptr) {
      EXPECT_EQ(Popup().alertPopupData().message, LocalizationSystem::GetText(c.popupKey));
      EXPECT_EQ(field->text().empty(), c.emptied || c.typed.empty());
      ASSERT_TRUE(Popup().PressClose());
      EXPECT_EQ(account().User.Username, first) << "nothing is sent";
      continue;
    }
    EXPECT_EQ(Popup().alertPopupData().message, LocalizationSystem::GetTextFormat("create_character_confirm_name", c.typed));
    ASSERT_TRUE(Popup().PressConfirm());
    EXPECT_FALSE(confirm->interactable()) << "locked for the whole save";
    // A successful save goes on to the main game, whose load ends the creation screen.
    const lv::engine::Ref<CreateCharacter::CreateCharacterPanel> screen(creation);
    ASSERT_TRUE(WaitFor([&] { return !screen || !screen->createCharacterSave.IsSaving(); }));
    if (!c.worldMessage.empty()) {
      // The world's refusal in a popup the player closes, not the one that goes back to the title;
      // the screen behind it is usable again with the choices and the typed name intact.
      ASSERT_TRUE(screen);
      ASSERT_TRUE(Popup().IsShowing());
      EXPECT_EQ(Popup().alertPopupData().message, c.worldMessage);
      EXPECT_TRUE(Popup().IsCloseVisible());
      EXPECT_TRUE(Popup().alertPopupData().confirm.empty()) << Popup().alertPopupData().confirm;
      ASSERT_TRUE(Popup().PressClose());
      EXPECT_NE(MainGameMessageState::CurrentMessage(), MainGameMessage::Error);
      EXPECT_TRUE(confirm->interactable());
      EXPECT_EQ(field->text(), c.typed);
      EXPECT_EQ(account().User.Username, first);
      EXPECT_EQ(creation->ChosenParts().Find(ItemSubtype::hair)->c_str(), std::string("ahr20001__"));
    }
  }
  EXPECT_EQ(account().User.Username, "abcde");
  EXPECT_EQ(account().User.DisplayName, "abcde");
  const boost::json::object record = Server::PlayerRecords(world->Server()).Read(userId);
  EXPECT_EQ(record.at("avatar").at("info").at("gender"), "female");
  EXPECT_EQ(record.at("avatar").at("appearances").at("hair"), "ahr20001__");
  EXPECT_EQ(record.at("profile").at("gender"), 2);
  EXPECT_EQ(PlayerData::Metadata.Profile.GenderInt, 2) << "the answer is the player's metadata";
  EXPECT_TRUE(WaitFor([] {
    SceneNavigator* navigator = SceneNavigator::GetExitInstance();
    return navigator != nullptr && navigator->GetCurrentSceneNode() == Node::MainGame;
  })) << "the main game follows the save";
}

TEST_F(TitleSceneTest, ARefusedLookLeavesTheConfirmButtonUsableAndTheWorldUnchanged) {
  Start();
  CreateCharacter::CreateCharacterPanel* creation = OpenCreation();
  ASSERT_NE(creation, nullptr);
  const std::string userId = NetworkService::GetMainPlayerUserId();
  const std::string before = boost::json::serialize(Server::PlayerRecords(world->Server()).Read(userId));
  struct Case {
    const char* what;
    Gender gender;
    const char* hat;
  };
  const Case cases[] = {
      {"a costume the player does not own", Gender::male, "cht10001__"},
      {"an avatar of no gender", Gender::all, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AvatarData look = creation->StartAvatarData();
    look.info.gender = c.gender;
    CreateCharacter::CreateCharacterSave::SubtypeItems parts = creation->ChosenParts();
    if (c.hat != nullptr) {
      look.costumes[ItemSubtype::hat] = "";
      parts[ItemSubtype::hat] = c.hat;
    }
    auto save = creation->createCharacterSave.CreateCharacterRequest("Mali2026", look, parts);
    ASSERT_TRUE(WaitFor([&save] { return save.IsCompleted(); }));
    if (Popup().IsShowing() && !Popup().PressConfirm()) Popup().PressClose();
    EXPECT_TRUE(creation->confirmButton->interactable());
    EXPECT_EQ(boost::json::serialize(Server::PlayerRecords(world->Server()).Read(userId)), before);
    EXPECT_EQ(world->Server().AdminGetAccount(userId)->User.DisplayName, "");
  }
}

// The creation screen's tabs and colour swatches come from pools; when the screen goes with its
// objects they go with it, none moved while it is being destroyed and none handed to a pool.
TEST_F(TitleSceneTest, TheCreationScreenGoesWithItsPooledTabsAndSwatches) {
  Start();
  CreateCharacter::CreateCharacterPanel* creation = OpenCreation();
  ASSERT_NE(creation, nullptr);
  ASSERT_FALSE(creation->showStartingItem.CurrentSubtypeButtonList().empty());
  AvatarColor* palette = creation->previewAvatar.previewAvatarColor.avatarColor.Get();
  ASSERT_NE(palette, nullptr);
  ASSERT_TRUE(palette->avatarColorButtonController);
  // This world's skin palette may offer no swatch; the swatches' half runs where it does.
  const bool swatches = !palette->avatarColorButtonController->colorPaletteButtons.empty();
  Pooling* pooling = Pooling::Instance();
  ASSERT_NE(pooling, nullptr);
  const std::string tabPool = creation->showStartingItem.subtypeButtonPrefab->gameObject()->name();
  const std::int32_t idleTabs = pooling->IdleCount(tabPool);
  const std::int32_t idleSwatches = pooling->IdleCount(Avatar::AvatarColorButtonController::ColorPaletteButtonPoolName);

  lv::test::LogCapture log;
  const lv::engine::Ref<CreateCharacter::CreateCharacterPanel> screen(creation);
  lv::engine::Object::Destroy(creation->gameObject());
  ASSERT_TRUE(WaitFor([&] { return !screen; }));
  EXPECT_EQ(log.Count("Cannot move 'SubtypeButton'"), 0);
  EXPECT_EQ(pooling->IdleCount(tabPool), idleTabs);
  if (swatches) {
    EXPECT_EQ(log.Count("Cannot move 'AvatarColorButton'"), 0);
    EXPECT_EQ(pooling->IdleCount(Avatar::AvatarColorButtonController::ColorPaletteButtonPoolName), idleSwatches);
  }
}

CreateCharacter::CreateCharacterPanel* TitleSceneTest::OpenCreation() {
  EXPECT_TRUE(WaitFor([this] { return title->loginButton.visible; }));
  title->serviceAgreementPopup.AcceptService();
  EXPECT_TRUE(title->loginButton.Click());
  EXPECT_TRUE(WaitFor([this] { return title->titleSceneLoginPopup.signInOptionPopup; }));
  EXPECT_TRUE(title->titleSceneLoginPopup.guestSignInButton.Click());
  EXPECT_TRUE(WaitFor([this] { return title->databaseLoaded.has_value(); }));
  if (title->databaseLoaded != true) return nullptr;
  auto* creation = lv::engine::GameObject::Create("CreateCharacter")->AddComponent<CreateCharacter::CreateCharacterPanel>();
  EXPECT_TRUE(WaitFor([creation] { return creation->IsReady(); }));
  return creation->IsReady() ? creation : nullptr;
}

}  // namespace
}  // namespace Lumaville::title_scene_test
