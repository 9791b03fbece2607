#pragma once
// RuDiruDivove's player tile, which the lists are built from, and where they find names and records.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/load_action.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "games/rudirudivove/mtf_game_manager.hpp"

namespace lv::engine {
class GameObject;
class Transform;
namespace ui {
class RawImage;
}  // namespace ui
}  // namespace lv::engine

namespace Lumaville {

// One player's tile: avatar picture, name, role colour, the dead and disconnected marks. The
// picture is a still icon borrowed from the avatar skin loader and given back through the tile's
// load action when the tile is cleared, shows another player or ends.
class MTFPlayerDisplaySlot final : public lv::engine::Cloneable<MTFPlayerDisplaySlot> {
 public:
  MTFPlayerDisplaySlot() = default;
  MTFPlayerDisplaySlot(const MTFPlayerDisplaySlot& other);
  lv::engine::Color seekerColor{0.85f, 0.25f, 0.25f, 1};
  lv::engine::Color hiderColor{0.2f, 0.65f, 0.3f, 1};
  lv::engine::Ref<lv::engine::GameObject> selfHighlightEffect;
  lv::engine::Ref<lv::engine::ui::Image> backgroundImage;
  lv::engine::Ref<lv::engine::ui::RawImage> avatarImage;
  lv::engine::Ref<lv::engine::ui::Text> textName;
  lv::engine::Ref<lv::engine::GameObject> deadField;
  lv::engine::Ref<lv::engine::GameObject> disconnectedMark;
  // How many times the stamp was played (the stamp animation of a player marked dead).
  std::int32_t stampCount = 0;

  // The tile under the parent: its widgets, inactive children where marks are hidden.
  static MTFPlayerDisplaySlot* Build(lv::engine::Transform* parent, const std::string& name = "PlayerTile");

  // Name, role colour, marks reset; the picture loads only when the tile shows another player.
  void Initialize(const MTFPlayerRuntimeInfo& info, const std::string& name);
  void UpdateRoleBG(const MTFPlayerRuntimeInfo& info);
  void MarkDeath();
  void MarkAlive();
  void MarkDisconnected(bool value);
  void ResetDisplay();
  void Clear();
  const std::string& playerId() const { return m_playerId; }
  bool isShowAsAlive() const { return m_isShowAsAlive; }
  // Whether a picture is borrowed now (its give-back is registered with the load action).
  bool HasPicture() const { return m_loadAction.DisposeSubjectCount() > 0; }
  // The current picture's load is cancelled and what it borrowed given back.
  void CancelPicture() { m_loadAction.Cancel(); }
  // Builds the widgets when missing and points the fields at this tile's own (a copy from the pool
  // is bound by its taker: under an inactive panel it does not wake).
  void BindParts();

 protected:
  void Awake() override { BindParts(); }
  void OnDestroy() override;

 private:
  void LoadPicture();
  static lv::engine::Task<void> PictureStep(lv::engine::Ref<MTFPlayerDisplaySlot> self, std::string userId,
                                            LoadAction* load, lv::engine::CancellationToken token);
  LoadAction m_loadAction;
  std::string m_playerId;
  bool m_isShowAsAlive = false;
};

// Where the lists and tiles find names and records: the game's root.
struct MTFListSource {
  std::function<std::string(const std::string&)> nameOf;
  std::function<bool(const std::string&)> isLocal;
  // The character's life (none: the player has no character).
  std::function<std::optional<bool>(const std::string&)> aliveOf;
};

}  // namespace Lumaville
