#pragma once
// GraphicBoard: the picture or video of a board piece (sub-function graphicboard), a furniture
// interaction on the piece's first child. The board id is the item function's first value; its
// offered record (the interactable-object container's) names the media, whose address is Base64.
// The board stays hidden until its media are ready: a picture is downloaded, kept as a PNG in the
// boards' cache folder with the record's address under the record id in the local save store, and
// read from there while the address is the same; a video is downloaded whole into that folder and
// played from the file, or streamed when it cannot be. A record id that is not a plain file name
// is never cached: its media are downloaded (pictures) or streamed (videos) each time. A tap on a
// board with a link asks "warning_link" and opens an http or https link only. Destroying the board
// cancels its download, releases its picture or stops its video, and ends the music override of a
// video with sound. Main thread.
#include <memory>
#include <optional>
#include <string>

#include "data/interaction_records.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/tasks/cancellation.hpp"
#include "room/interaction/furniture_interaction.hpp"

namespace lv::engine {
class Material;
class Renderer;
class Texture2D;
class VideoPlayer;
}  // namespace lv::engine

namespace Lumaville {

class BaseFurnitureObject;
class FurnitureInteractionManager;

class GraphicBoard : public FurnitureInteraction {
 public:
  static constexpr float VideoVolume = 0.5f;

  GraphicBoard();

  lv::engine::Ref<lv::engine::Renderer> _meshRenderer;
  std::optional<GraphicBoardData> _graphicBoardData;
  std::shared_ptr<lv::engine::Material> _material;
  lv::engine::Ref<lv::engine::VideoPlayer> _videoPlayer;
  std::optional<lv::engine::CancellationTokenSource> _cancellationTokenSource;

  // The base set-up, then hidden; with an offered record: the material, the media (not awaited)
  // and the placement.
  void Init() override;
  // With a link: the character stops and "warning_link" asks before the link opens; the base
  // interaction runs in every case and its result is given.
  bool ExecuteInteraction() override;
  bool IsSetColliderSize() const override { return false; }
  void PlayCurrentStateAnimation() override {}

  void SetupMaterial();
  void SetGraphic();
  void SetTransformAndCollider();
  static lv::engine::Task<void> SetTexture(lv::engine::Ref<GraphicBoard> self);
  // The picture from the cache file while its entry holds the record's address, else downloaded
  // (and cached when the id allows it); nothing when the download failed. A cancelled download
  // fails the task.
  static lv::engine::Task<std::shared_ptr<lv::engine::Texture2D>> GetTexture(lv::engine::Ref<GraphicBoard> self);
  static lv::engine::Task<void> SetVideo(lv::engine::Ref<GraphicBoard> self);
  // "file://" + the cache file, the decoded address to stream, or the stored address after an
  // error.
  static lv::engine::Task<std::string> GetVideoUrl(lv::engine::Ref<GraphicBoard> self);
  static std::shared_ptr<lv::engine::Texture2D> LoadTextureFromFile(const std::string& filePath);

  // Opens the link when it is an http or https address; others are logged and ignored.
  static bool OpenLink(const std::string& link);

  // The board of a graphicboard piece, made on its first child (a "GraphicBoard" child when it has
  // none) with a renderer and a collider there, bound to the room's interactions; none for other
  // pieces. A piece that has an interaction keeps it.
  static FurnitureInteraction* TryAttach(BaseFurnitureObject& furniture, FurnitureInteractionManager* manager);

 protected:
  void OnDestroy() override;

 private:
  // The cancellation of the current download (a new source, the earlier one cancelled).
  lv::engine::CancellationToken NewDownloadToken();
};

}  // namespace Lumaville
