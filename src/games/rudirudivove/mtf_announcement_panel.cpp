/*
 * Shows short-lived text lines stacked in a panel. Push takes a line from the pool, fills it and
 * gives it a lifetime and a callback; the line counts down in its own Update and calls back into
 * the panel, whose Remove returns it and restacks the rest. m_createdSlot holds the shown lines in
 * the order they were pushed.
 */
#include "games/rudirudivove/mtf_announcement_panel.hpp"

#include "core/pooling.hpp"
#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "games/rudirudivove/mtf_ui_parts.hpp"

namespace Lumaville {

namespace ui = lv::engine::ui;
using lv::engine::GameObject;
using lv::engine::Ref;
using lv::engine::Transform;

namespace {

using mtf_ui::kMtfWhite;
using mtf_ui::kMtfShade;

}  // namespace

// ---- announcements

MTFAnnouncementSlot* MTFAnnouncementSlot::Build(Transform* parent) {
  GameObject* object = mtf_ui::Box("MTFAnnouncementSlot", parent, {0, 0, 1, 0.2f}, false);
  auto* slot = object->AddComponent<MTFAnnouncementSlot>();
  mtf_ui::Fill("Back", object->transform(), {0, 0, 1, 1}, kMtfShade);
  slot->textTitle = mtf_ui::Label("Text", object->transform(), {0.03f, 0, 1, 1}, 22, kMtfWhite, ui::TextAnchor::MiddleLeft);
  return slot;
}

// Finds the label by the name "Text" that Build gave it, so the two must agree.
void MTFAnnouncementSlot::BindParts() { textTitle = mtf_ui::Find<ui::Text>(transform(), "Text"); }

void MTFAnnouncementSlot::Update() {
  m_lifeTime -= lv::engine::Time::DeltaTime();
  // Ends strictly below zero: a lifetime of 3 in steps of 0.5 reaches 0 on the sixth update and
  // ends on the seventh.
  if (m_lifeTime < 0 && m_onDispeared) {
    // Called through a copy, because Remove sets m_onDispeared to null and would otherwise destroy
    // the function while it runs.
    auto done = m_onDispeared;
    done(*this);
  }
}

void MTFAnnouncementPanel::Push(const std::string& title, float lifeTime) {
  Transform* parent = contain ? contain.Get() : transform();
  MTFAnnouncementSlot* slot = PoolHelper::GetPoolUI(slotPrefab.Get(), parent);
  if (slot == nullptr) {
    lv::engine::Debug::LogError("MTFAnnouncementPanel: no line for \"" + title + "\"");
    return;
  }
  mtf_ui::Active(slot->gameObject(), true);
  slot->BindParts();
  slot->transform()->SetAsLastSibling();
  if (slot->textTitle) slot->textTitle->SetText(title);
  slot->m_lifeTime = lifeTime;
  // The callback holds a Ref and checks it, so a line does nothing if its panel is gone.
  Ref<MTFAnnouncementPanel> self(this);
  slot->m_onDispeared = [self](MTFAnnouncementSlot& line) {
    if (MTFAnnouncementPanel* panel = self.Get()) panel->Remove(line);
  };
  m_createdSlot.emplace_back(slot);
  mtf_ui::StackRows(parent, 0.2f);
}

void MTFAnnouncementPanel::Remove(MTFAnnouncementSlot& slot) {
  // Cleared first, so a line lying in the pool cannot report itself again.
  slot.m_onDispeared = nullptr;
  std::erase_if(m_createdSlot, [&slot](const Ref<MTFAnnouncementSlot>& each) { return each.Get() == &slot; });
  if (Pooling* pooling = Pooling::Instance(); pooling != nullptr && slotPrefab) {
    pooling->ReturnObject(slotPrefab->gameObject()->name(), slot.gameObject());
  } else {
    mtf_ui::Active(slot.gameObject(), false);
  }
  mtf_ui::StackRows(contain ? contain.Get() : transform(), 0.2f);
}

void MTFAnnouncementPanel::ClearAll() {
  while (!m_createdSlot.empty()) {
    MTFAnnouncementSlot* slot = m_createdSlot.back().Get();
    // Dead references are dropped here; live ones are erased by Remove, so each pass shortens the
    // list.
    if (slot == nullptr) {
      m_createdSlot.pop_back();
      continue;
    }
    Remove(*slot);
  }
}

std::vector<std::string> MTFAnnouncementPanel::Lines() const {
  std::vector<std::string> lines;
  for (const Ref<MTFAnnouncementSlot>& slot : m_createdSlot) {
    if (slot && slot->textTitle) lines.push_back(slot->textTitle->text());
  }
  return lines;
}

}  // namespace Lumaville
