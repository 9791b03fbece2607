/*
 * Shows a downloaded picture or video on a furniture piece. TryAttach puts the component on the
 * piece, Init copies its record and starts a coroutine it does not wait for, and SetTexture or
 * SetVideo fetches the media through GetTexture or GetVideoUrl and then activates the object. The
 * coroutines are static and take a Ref, so after a wait they look the board up again instead of
 * relying on one that may be destroyed. A cached file counts only while the save entry under the
 * record id holds the current url. The download and the wait for a video to prepare share one
 * cancellation source, which OnDestroy cancels.
 */
#include "room/board/graphic_board.hpp"
#include "core/web_picture_cache.hpp"
#include "room/room_town.hpp"
#include "ui_state/navigator_state.hpp"

#include <exception>
#include <filesystem>
#include <utility>
#include <vector>

#include "core/ui_alert_popup_data.hpp"
#include "core/web_request.hpp"
#include "data/game_database.hpp"
#include "data/interactable_object_data_container.hpp"
#include "engine/application.hpp"
#include "engine/audio.hpp"
#include "engine/debug.hpp"
#include "engine/file_io.hpp"
#include "engine/game_object.hpp"
#include "engine/material.hpp"
#include "engine/mesh.hpp"
#include "engine/physics/collider.hpp"
#include "engine/renderer.hpp"
#include "engine/texture.hpp"
#include "engine/transform.hpp"
#include "engine/video_player.hpp"
#include "player/local_save_manager.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "room/furniture/texture_and_material_setup.hpp"
#include "room/interaction/resting_furniture.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/sound/sound_manager.hpp"
#include "world/characters/character.hpp"
#include "world/characters/character_control.hpp"
#include "world/characters/main_character_control.hpp"
#include "world/level/level_controller.hpp"

namespace Lumaville {

namespace {

using lv::engine::CancellationToken;
using lv::engine::Task;

// The cache entry of a record holds its address as it was when the file was written.
bool CacheMatches(const GraphicBoardData& data) {
  LocalSaveManager& save = RoomTown::LocalSave();
  if (!save.HasKey(data.id)) return false;
  const std::optional<std::string> stored = save.LoadString(data.id);
  // A record whose url has changed under the same id misses here, so the file of the old address
  // is not shown for the new one.
  return stored && *stored == data.url;
}

void DeleteQuietly(const std::filesystem::path& file) { WebPictureCache::DeleteQuietly(file, "GraphicBoard"); }

std::string FileAddress(const std::filesystem::path& file) { return "file://" + file.string(); }

}  // namespace

GraphicBoard::GraphicBoard() { SetExecuteType(ExecuteType::OnMouseUpAsButton); }

void GraphicBoard::Init() {
  FurnitureInteraction::Init();
  // Hidden ahead of the early returns, so a board without an item function or a record stays
  // hidden too; SetTexture and SetVideo activate it later.
  gameObject()->SetActive(false);
  if (!itemFunction) return;
  GraphicBoardData data;
  if (!RoomTown::Database().InteractableObjectDataContainer().TryGetGraphicBoardDataByItemId(itemFunction->GetValue(0),
                                                                                             data)) {
    return;
  }
  _graphicBoardData = std::move(data);
  // The material has to exist before SetGraphic starts loading, because SetTexture drops its
  // picture when _material is null.
  SetupMaterial();
  SetGraphic();
  SetTransformAndCollider();
}

void GraphicBoard::SetupMaterial() {
  _meshRenderer = GetComponent<lv::engine::Renderer>();
  const std::shared_ptr<lv::engine::Material>& furnitureDefault = TextureAndMaterialSetup::DefaultMaterial;
  // Each board gets its own copy; setting a picture on the shared default would change whatever
  // else uses that material.
  _material = furnitureDefault ? std::make_shared<lv::engine::Material>(*furnitureDefault)
                               : std::make_shared<lv::engine::Material>(std::string("Standard"));
  // Back faces culled.
  _material->SetInt("_Cull", 2);
  // SetTexture later changes only _material, so the renderer has to hold this same object for the
  // picture to appear.
  if (lv::engine::Renderer* renderer = _meshRenderer.Get()) renderer->SetSharedMaterials({_material});
}

void GraphicBoard::SetGraphic() {
  if (!_graphicBoardData || _graphicBoardData->url.empty()) return;
  switch (_graphicBoardData->type) {
    case GraphicBoardType::video:
    // Both video kinds load the same way; SetVideo tells them apart when it sets up the sound.
    // Forget lets Init return at once, and the Ref lets the task find out that the board has gone.
    case GraphicBoardType::muteVideo: SetVideo(lv::engine::Ref<GraphicBoard>(this)).Forget(); break;
    case GraphicBoardType::image: SetTexture(lv::engine::Ref<GraphicBoard>(this)).Forget(); break;
    case GraphicBoardType::unknown: break;
  }
}

void GraphicBoard::SetTransformAndCollider() {
  if (!_graphicBoardData) return;
  const std::optional<GraphicBoardTransformData> placement =
      GraphicBoardConst::GetGraphicBoardTransformData(_graphicBoardData->boardId);
  // A board id without a placement keeps the transform it already has; the media still load.
  if (!placement) return;
  lv::engine::Transform* at = transform();
  // The values are relative to the parent piece. On the unit face TryAttach makes, a scale of 2 by
  // 1 gives a board 2 wide and 1 high, and the tap box on the same object grows with it.
  at->SetLocalPosition({placement->Position.x, placement->Position.y, placement->Position.z});
  at->SetLocalEulerAngles({placement->Euler.x, placement->Euler.y, placement->Euler.z});
  at->SetLocalScale({placement->Scale.x, placement->Scale.y, placement->Scale.z});
}

CancellationToken GraphicBoard::NewDownloadToken() {
  // One download at a time per board. Cancel comes before emplace because replacing the source
  // loses the handle through which the earlier token can be cancelled.
  if (_cancellationTokenSource) _cancellationTokenSource->Cancel();
  _cancellationTokenSource.emplace();
  return _cancellationTokenSource->Token();
}

Task<void> GraphicBoard::SetTexture(lv::engine::Ref<GraphicBoard> self) {
  std::shared_ptr<lv::engine::Texture2D> texture = co_await GetTexture(self);
  // Looked up after the wait, since the board may have been destroyed during the download. A null
  // texture leaves it hidden, and the object is activated only once the picture is on the
  // material.
  GraphicBoard* board = self.Get();
  if (texture == nullptr || board == nullptr || board->_material == nullptr) co_return;
  board->_material->SetMainTexture(std::move(texture));
  board->gameObject()->SetActive(true);
}

std::shared_ptr<lv::engine::Texture2D> GraphicBoard::LoadTextureFromFile(const std::string& filePath) {
  const lv::Bytes bytes = lv::engine::File::ReadAllBytes(std::filesystem::path(filePath));
  auto texture = std::make_shared<lv::engine::Texture2D>(1, 1);
  // Null means the bytes are not a readable picture; GetTexture then treats the cache file as
  // missing and downloads.
  if (!texture->LoadImage(bytes)) return nullptr;
  return texture;
}

Task<std::shared_ptr<lv::engine::Texture2D>> GraphicBoard::GetTexture(lv::engine::Ref<GraphicBoard> self) {
  GraphicBoard* board = self.Get();
  if (board == nullptr || !board->_graphicBoardData) co_return nullptr;
  // A copy, so the steps after the download need nothing from the board, which may be gone by
  // then.
  const GraphicBoardData data = *board->_graphicBoardData;
  const std::optional<GraphicBoardConst::CachePath> path = GraphicBoardConst::GetPath(data.id, data.type);
  // A file without a save entry is neither read nor deleted; nothing tells which address it came
  // from, and the download below writes over it.
  if (path && lv::engine::File::Exists(path->file) && RoomTown::LocalSave().HasKey(data.id)) {
    if (CacheMatches(data)) {
      std::shared_ptr<lv::engine::Texture2D> cached = LoadTextureFromFile(path->file.string());
      if (cached) co_return cached;
      lv::engine::Debug::LogWarning("GraphicBoard: the cached picture of " + data.id + " does not read; it is downloaded again");
    } else {
      // The file belongs to an earlier address. It goes before the download starts, so a failed
      // download does not leave the outdated picture behind.
      DeleteQuietly(path->file);
    }
  }
  if (path) std::filesystem::create_directories(path->folder);
  // Taken before the wait, while the board pointer is still known to be good.
  const CancellationToken token = board->NewDownloadToken();
  const std::optional<std::string> body = co_await WebPictureCache::DownloadBytes(data.GetConvertUrl(), token, "GraphicBoard");
  // The token is tested even when a body arrived, so a download that was replaced or whose board
  // was destroyed is neither shown nor cached.
  if (!body || token.IsCancellationRequested()) co_return nullptr;
  auto texture = std::make_shared<lv::engine::Texture2D>(1, 1);
  const lv::Bytes bytes(body->begin(), body->end());
  // Decoding doubles as a check: a body that is not a picture, such as an error page, ends here
  // and does not reach the cache.
  if (!texture->LoadImage(bytes)) co_return nullptr;
  if (path) {
    try {
      // The file is written before the entry. In the other order a failed write would leave an
      // entry vouching for a file that does not hold this address's picture.
      lv::engine::File::WriteAllBytes(path->file, texture->EncodeToPNG());
      RoomTown::LocalSave().Save(data.id, data.url);
    } catch (const std::exception& error) {
      // Shown all the same; the next showing downloads it again.
      lv::engine::Debug::LogWarning("GraphicBoard: the picture of " + data.id + " is not cached: " + error.what());
    }
  }
  co_return texture;
}

Task<std::string> GraphicBoard::GetVideoUrl(lv::engine::Ref<GraphicBoard> self) {
  GraphicBoard* board = self.Get();
  if (board == nullptr || !board->_graphicBoardData) co_return std::string();
  const GraphicBoardData data = *board->_graphicBoardData;
  const std::optional<GraphicBoardConst::CachePath> path = GraphicBoardConst::GetPath(data.id, data.type);
  // Not cacheable: streamed.
  if (!path) co_return data.GetConvertUrl();
  if (lv::engine::File::Exists(path->file) && RoomTown::LocalSave().HasKey(data.id)) {
    // A hit returns without creating a cancellation source, which SetVideo allows for.
    if (CacheMatches(data)) co_return FileAddress(path->file);
    DeleteQuietly(path->file);
  }
  std::string address;
  bool failed = false;
  try {
    std::filesystem::create_directories(path->folder);
    std::string decoded = data.GetConvertUrl();
    // Starts as the address to stream and becomes the file address only once both the file and its
    // entry are saved, so a failed download or write still leaves something to play.
    address = decoded;
    const CancellationToken token = board->NewDownloadToken();
    const std::optional<std::string> body = co_await WebPictureCache::DownloadBytes(std::move(decoded), token, "GraphicBoard");
    if (body && !token.IsCancellationRequested()) {
      try {
        lv::engine::File::WriteAllText(path->file, *body);
        RoomTown::LocalSave().Save(data.id, data.url);
        address = FileAddress(path->file);
      } catch (const std::exception& error) {
        lv::engine::Debug::LogWarning("GraphicBoard: the video of " + data.id + " is not cached: " + error.what());
      }
    }
  } catch (...) {
    // Reached by whatever the outer block throws, for example when the cache folder cannot be
    // made. Write errors are handled inside and keep the decoded address.
    failed = true;
  }
  if (failed) co_return data.url;
  co_return address;
}

Task<void> GraphicBoard::SetVideo(lv::engine::Ref<GraphicBoard> self) {
  std::string address = co_await GetVideoUrl(self);
  co_await lv::engine::NextFrame();
  // The lookup comes after both waits; from here to the wait for preparation the function does not
  // suspend, so the pointer stays usable.
  GraphicBoard* board = self.Get();
  if (board == nullptr || !board->_graphicBoardData) co_return;
  lv::engine::GameObject* object = board->gameObject();
  auto* player = object->AddComponent<lv::engine::VideoPlayer>();
  board->_videoPlayer = player;
  player->SetUrl(std::move(address));
  if (board->_graphicBoardData->type == GraphicBoardType::video) {
    // Only a video with sound takes over from the room's music. The override lasts until OnDestroy
    // clears it, so the two places must test the same type.
    if (LevelController* level = RoomTown::Level()) level->AreaBgm.IsOverrideBgm = true;
    if (SoundManager* sound = SoundManager::GetExitInstance()) sound->ForceStopBgm();
    auto* source = object->AddComponent<lv::engine::AudioSource>();
    source->playOnAwake = false;
    source->SetVolume(VideoVolume);
    player->audioOutputMode = lv::engine::VideoAudioOutputMode::AudioSource;
    player->SetTargetAudioSource(0, source);
    for (std::uint16_t track = 0; track < player->audioTrackCount(); ++track) player->EnableAudioTrack(track, true);
  } else {
    player->audioOutputMode = lv::engine::VideoAudioOutputMode::None;
  }
  // The handler captures nothing, so an error that arrives late cannot reach a destroyed board.
  player->errorReceived.Add([](lv::engine::VideoPlayer*, const std::string& message) {
    lv::engine::Debug::LogError("Video Error: " + message);
  });
  player->isLooping = true;
  object->SetActive(true);
  player->Prepare();
  // Destroying the board cancels the wait before the player goes.
  if (!board->_cancellationTokenSource) board->_cancellationTokenSource.emplace();
  // The source is either the one left from the download or, for a cached or streamed video, one
  // made just above.
  const CancellationToken token = board->_cancellationTokenSource->Token();
  // The predicate holds a bare pointer and would read a dead player if it ran after destruction;
  // cancelling the token is what ends it in time.
  const lv::engine::VideoPlayer* preparing = player;
  co_await lv::engine::WaitUntil([preparing] { return preparing->isPrepared(); }, token);
  // Both the board and its player are looked up afresh, as either may have gone during the wait.
  if (lv::engine::VideoPlayer* prepared = self.Get() != nullptr ? self.Get()->_videoPlayer.Get() : nullptr) prepared->Play();
}

bool GraphicBoard::OpenLink(const std::string& link) {
  // The link comes from record data and OpenURL hands it to the platform, which may act on other
  // schemes as well, so the test has to come first.
  if (!lv::engine::VideoPlayer::IsNetworkAddress(link)) {
    lv::engine::Debug::LogWarning("GraphicBoard: the link \"" + link + "\" is not an http or https address; it is not opened");
    return false;
  }
  lv::engine::Application::OpenURL(link);
  return true;
}

bool GraphicBoard::ExecuteInteraction() {
  if (_graphicBoardData && !_graphicBoardData->link.empty()) {
    // The character and its control may each be missing; the popup is shown regardless.
    if (Character* character = MainCharacterControl::GetCharacter()) {
      if (CharacterControl* control = character->Control()) control->StopMoving(false);
    }
    UIAlertPopupData popup;
    popup.message = LocalizationSystem::GetText("warning_link");
    popup.confirm = LocalizationSystem::GetText("ok");
    popup.cancel = LocalizationSystem::GetText("cancel");
    std::string link = _graphicBoardData->link;
    // Captures a copy of the link instead of the board, because the player may confirm after the
    // board has been destroyed.
    popup.OnConfirm = [link] { OpenLink(link); };
    NavigatorState::ShowAlertPopup(std::move(popup));
  }
  // Runs at once, without waiting for the answer to the popup.
  return FurnitureInteraction::ExecuteInteraction();
}

void GraphicBoard::OnDestroy() {
  if (_cancellationTokenSource) {
    // Cancelled before the player is stopped, so neither a download nor the wait for preparation
    // goes on with a board being torn down.
    _cancellationTokenSource->Cancel();
    _cancellationTokenSource.reset();
  }
  if (lv::engine::VideoPlayer* player = _videoPlayer.Get()) {
    player->Stop();
  } else if (_material && _material->mainTexture()) {
    // Drops the material's hold on the picture; a board with a player has no picture to release.
    _material->SetMainTexture(nullptr);
  }
  // A mute video never set the override, so it must not clear it.
  if (_graphicBoardData && _graphicBoardData->type == GraphicBoardType::video) {
    if (LevelController* level = RoomTown::Level()) level->AreaBgm.IsOverrideBgm = false;
  }
  FurnitureInteraction::OnDestroy();
}

FurnitureInteraction* GraphicBoard::TryAttach(BaseFurnitureObject& furniture, FurnitureInteractionManager* manager) {
  // Comes before the type test, so calling this twice for a piece gives the same interaction and
  // adds no second board.
  if (FurnitureInteraction* existing = RestingFurniture::InteractionOf(furniture)) return existing;
  if (furniture.RawData == nullptr ||
      furniture.RawData->masterItem.ItemFunction().SubItemFunction != Function::SubItemFunction::graphicboard) {
    return nullptr;
  }
  lv::engine::Transform* root = furniture.transform();
  lv::engine::GameObject* holder = root->childCount() > 0 ? root->GetChild(0)->gameObject() : nullptr;
  if (holder == nullptr) holder = lv::engine::GameObject::Create("GraphicBoard", root);
  // Components are added only where missing, which keeps those of a piece with its own model.
  // SetupMaterial looks for the renderer on this same object.
  if (holder->GetComponent<lv::engine::Renderer>() == nullptr) holder->AddComponent<lv::engine::MeshRenderer>();
  // A piece without a model of its own shows its board as a face of one unit square (its placement
  // sizes it), seen from either side, which the board's picture covers.
  if (holder->GetComponent<lv::engine::MeshFilter>() == nullptr) {
    // Four corners make four triangles: 0,1,2 and 0,2,3 face one way, 0,2,1 and 0,3,2 are the same
    // two wound in reverse. The material culls back faces, so without the second pair the board
    // would vanish from behind. The texture coordinates run from (0, 0) at the lower left to (1,
    // 1) at the upper right, so the picture fills the face once.
    holder->AddComponent<lv::engine::MeshFilter>()->sharedMesh = std::make_shared<lv::engine::Mesh>(
        "GraphicBoardFace",
        std::vector<lv::engine::Vector3>{{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}},
        std::vector<int>{0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2},
        std::vector<lv::engine::Vector2>{{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  }
  // A thin panel the tap lands on.
  if (holder->GetComponent<lv::engine::Collider>() == nullptr) {
    auto* box = holder->AddComponent<lv::engine::BoxCollider>();
    box->size = {1, 1, 0.05f};
  }
  return RestingFurniture::Bind(furniture, manager, *holder, holder->AddComponent<GraphicBoard>());
}

}  // namespace Lumaville
