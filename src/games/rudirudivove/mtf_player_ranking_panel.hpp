#pragma once
// The ranking that slides in from the edge: a row per player with its skills.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "games/rudirudivove/mtf_game_manager.hpp"
#include "games/rudirudivove/mtf_panel.hpp"
#include "games/rudirudivove/mtf_player_display_slot.hpp"

namespace lv::engine {
class GameObject;
class Transform;
}  // namespace lv::engine

namespace Lumaville {

class MTFPlayerRankingSkillSlot final : public lv::engine::Cloneable<MTFPlayerRankingSkillSlot> {
 public:
  lv::engine::Ref<lv::engine::GameObject> usableMask;
  std::string SkillId;
  void Initialize(const MTFPlayerSkillInfo* skill);
  void UpdateDisplay(bool isReady);
};

class MTFPlayerRankingSlot final : public lv::engine::Cloneable<MTFPlayerRankingSlot> {
 public:
  lv::engine::Ref<MTFPlayerDisplaySlot> playerDispaly;
  lv::engine::Ref<lv::engine::ui::Text> textScore;
  lv::engine::Ref<lv::engine::ui::Text> textRank;
  std::vector<lv::engine::Ref<MTFPlayerRankingSkillSlot>> skillSlots;

  static MTFPlayerRankingSlot* Build(lv::engine::Transform* parent);
  // Score, rank with its suffix, the row's place by rank, the skills still held, the marks.
  void UpdateDisplay(const MTFPlayerRuntimeInfo& info);
  void BindParts();

 protected:
  void Awake() override { BindParts(); }
};

class MTFPlayerRankingPanel final : public lv::engine::Cloneable<MTFPlayerRankingPanel, MTFPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Button> showButton;
  lv::engine::Ref<lv::engine::ui::Button> hideButton;
  lv::engine::Ref<lv::engine::ui::Text> textTitle;
  lv::engine::Ref<lv::engine::Transform> view;
  float viewShowPointX = 0;
  float viewHidePointX = 0;
  float viewTransition = 0.3f;
  lv::engine::Ref<lv::engine::Transform> container;
  lv::engine::Ref<MTFPlayerRankingSlot> slotPrefab;
  std::map<std::string, lv::engine::Ref<MTFPlayerRankingSlot>> m_createdSlots;
  MTFListSource source;

  void Initialize();
  void Open() override;
  // One row per record (a copy: a frame is awaited per new row).
  lv::engine::Task<void> GeneratePlayersDisplaySlotGroup(std::vector<MTFPlayerRuntimeInfo> playerInfos, bool showOnlyOther);
  void UpdatePlayerSlotDisplay(const MTFPlayerRuntimeInfo& info);
  void MarkPlayerDead(const std::string& playerId);
  void MarkPlayerAlive(const std::string& playerId);
  void MarkPlayerDisconnected(const std::string& playerId);
  void MarkPlayerDisconcected(const std::vector<std::string>& userPresencesId);
  void ShowView();
  void HideView();
  bool isShowing() const { return m_isShowing; }
  // How many slides were started (a slide already shown starts none).
  std::int32_t slideCount() const { return slides_; }
  void ClearPlayerDisplaySlotGroup();
  // The rows' user ids in their order on screen.
  std::vector<std::string> RowOrder() const;

 private:
  void Slide(float x);
  bool m_isShowing = false;
  std::int32_t slides_ = 0;
  std::uint64_t build_ = 0;
};

}  // namespace Lumaville
