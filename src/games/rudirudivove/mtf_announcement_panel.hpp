/*
 * Declares a timed text line and the panel that owns the list of lines; a line reports its end
 * through a callback, and the panel then takes it away.
 */
#pragma once
// The announcements.
#include <functional>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/ui/widgets_fwd.hpp"

namespace lv::engine {
class Transform;
}  // namespace lv::engine

namespace Lumaville {

class MTFAnnouncementSlot final : public lv::engine::Cloneable<MTFAnnouncementSlot> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> textTitle;
  // Seconds left, counted down by Update.
  float m_lifeTime = 0;
  // Set by Push and emptied by Remove; while empty, an expired line does nothing.
  std::function<void(MTFAnnouncementSlot&)> m_onDispeared;
  static MTFAnnouncementSlot* Build(lv::engine::Transform* parent);
  void BindParts();

 protected:
  void Awake() override { BindParts(); }
  void Update() override;
};

class MTFAnnouncementPanel final : public lv::engine::Cloneable<MTFAnnouncementPanel> {
 public:
  static constexpr float kLifeTime = 3.0f;
  lv::engine::Ref<lv::engine::Transform> contain;
  // Its object's name is also the pool key on return.
  lv::engine::Ref<MTFAnnouncementSlot> slotPrefab;
  std::vector<lv::engine::Ref<MTFAnnouncementSlot>> m_createdSlot;
  void Push(const std::string& title, float lifeTime = kLifeTime);
  void ClearAll();
  // The lines shown now, oldest first.
  std::vector<std::string> Lines() const;

 private:
  void Remove(MTFAnnouncementSlot& slot);
};

}  // namespace Lumaville
