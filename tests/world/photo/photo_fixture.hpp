#pragma once
// The photo mode on the embedded world: a new player the world has set up (its starting stickers
// and photo frames) loaded against the world's master data, a 1920 x 1080 screen, the photo
// panel's template, the gallery asking nothing, and the texts the mode shows. The panel opens
// through the navigator.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "base/json/json.hpp"
#include "core/config.hpp"
#include "core/export_file.hpp"
#include "data/game_database.hpp"
#include "data/game_database_hooks.hpp"
#include "dialog/tutorial_controller.hpp"
#include "engine/gallery.hpp"
#include "engine/input.hpp"
#include "engine/screen.hpp"
#include "engine/texture.hpp"
#include "minigame/selfie_area.hpp"
#include "net/realtime/game_database_storage.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "server/player_records.hpp"
#include "tests/app/settings/client_world_fixture.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/panels/tap_over_ui.hpp"
#include "ui_state/navigator_state.hpp"
#include "world/photo/camera_mode.hpp"
#include "core/texture_by_camera.hpp"

namespace Lumaville::test {

class PhotoFixture : public ClientWorldFixture {
 protected:
  PhotoFixture() {
    lv::engine::Screen::SetResolution(1920, 1080);
    lv::engine::RenderTexture::ResetForTests();
    lv::engine::NativeGallery::ResetForTests();
    lv::engine::Input::ResetForTests();
    TextureByCamera::ResetForTests();
    TutorialPanel::ResetForTests();
    SelfieArea::ResetForTests();
    CameraMode::OnCapturePhoto().Clear();
    ExportFile::SetClockForTests([] { return std::int64_t{1700000000000}; });
    Config::Reset();
    GameDatabase::ResetForTests();
    NetworkService::InstallStorageHooks();
    GameDatabaseStorage::InstallHooks();
    EXPECT_TRUE(Await(GameDatabase::Instance().LoadAllGameData())) << "the world's master data";
    EXPECT_TRUE(Await(Config::SyncServerConfig()));
    Texts({{"ok", "OK"},
           {"popup_permission_required", "Allow the photos to save the picture"},
           {"popup_save_success", "Saved"}});
    LoadPlayer();
    // The save's close and success message reach the navigator and the texts as in the client.
    SceneNavigator::InstallHooks();
    LocalizationSystem::InstallHooks();
    CameraMode::RegisterTemplate();
  }
  void TearDown() override {
    TextureByCamera::ResetForTests();
    CameraMode::OnCapturePhoto().Clear();
    ExportFile::SetClockForTests(nullptr);
    lv::engine::NativeGallery::ResetForTests();
    lv::engine::Input::ResetForTests();
    lv::engine::Screen::ResetForTests();
    GameDatabase::ResetForTests();
    GameDatabaseHooks::ResetForTests();
    NavigatorState::ResetForTests();
    TutorialPanel::ResetForTests();
    SelfieArea::ResetForTests();
    Config::Reset();
    ClientWorldFixture::TearDown();
    lv::engine::RenderTexture::ResetForTests();
  }

  // The client's state of the player from the world's record.
  void LoadPlayer() {
    const boost::json::object info = Server::PlayerRecords(server).Read(session.UserId);
    PlayerData::UpdatePlayerInfoDataAll(lv::json::Parse<PlayerInfo>(boost::json::serialize(info)));
  }

  CameraMode* Open() {
    SceneNavigator::Instance()->GoTo(Node::CameraMode);
    return dynamic_cast<CameraMode*>(SceneNavigator::Instance()->Record(Node::CameraMode).nodeObject);
  }
  bool Closed() {
    return TickUntilReal([] { return SceneNavigator::Instance()->Record(Node::CameraMode).nodeObject == nullptr; });
  }
  // A press of the capture button and the end of that frame.
  void Capture(CameraMode& panel) {
    panel.captureScreenButton->onClick.Invoke();
    Tick();
  }
};

}  // namespace Lumaville::test
