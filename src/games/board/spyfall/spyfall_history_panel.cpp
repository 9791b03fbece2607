/*
 * Keeps the scrollback of hints as pooled entries under one container. CreateHintLogs adds an
 * entry per player until ClearHintedInRoundId starts a new round, AddLine separates the rounds,
 * and ClearHintLogs gives entries and lines back. The lists of boxes and lines must match what was
 * taken from the pools, since the return walks them.
 */
#include "games/board/spyfall/spyfall_history_panel.hpp"
#include "games/board/board_game_town.hpp"
#include "games/board/spyfall/spyfall_rules.hpp"

#include <algorithm>
#include <string>

#include "core/pooling.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "games/board/spyfall/spyfall_panel_parts.hpp"
#include "localization/localization_system.hpp"
#include "social/chat/profanity_checker.hpp"

namespace Lumaville {

namespace {

namespace ui = lv::engine::ui;
using lv::engine::GameObject;
using lv::engine::Ref;
using spyfall_parts::Write;
using spyfall_parts::PartOf;
using spyfall_parts::TakeCard;
using spyfall_parts::ReturnCard;

}  // namespace

void SpyfallHintBox::BindParts() {
  colorImage = PartOf<ui::Image>(this, "Color");
  nameText = PartOf<ui::Text>(this, "Name");
  hintText = PartOf<ui::Text>(this, "Hint");
}

void SpyfallHintBox::SetInfo(const SpyfallPlayerInfo& playerInfo, const std::string& hint, lv::engine::Color playerColor) {
  // Binding comes first, or the writes below would go to the template's texts.
  BindParts();
  Write(nameText, Spyfall::ResultName(playerInfo));
  Write(hintText, ": " + hint);
  if (colorImage) colorImage->SetColor(playerColor);
}

void SpyfallHistoryPanel::Initialize() {
  Write(titleLabel, LocalizationSystem::GetSpyfallLocalized("History"));
  AddListener();
}

void SpyfallHistoryPanel::AddListener() {
  if (!closeButton) return;
  closeButton->onClick.RemoveAllListeners();
  closeButton->onClick.AddListener([this] { Close(); });
}

void SpyfallHistoryPanel::CreateHintLogs(const SpyfallPlayerInfo& playerInfo, const std::string& hint,
                                         lv::engine::Color playerColor) {
  // A player already listed is ignored, so the ids have to be cleared between rounds or the next
  // hints are dropped.
  if (std::find(hintedUserInRound.begin(), hintedUserInRound.end(), playerInfo.id) != hintedUserInRound.end()) return;
  SpyfallHintBox* box = TakeCard(spyfallHintBoxTemplate, container);
  if (box == nullptr) return;
  box->SetInfo(playerInfo, hint, playerColor);
  hintLogsBoxs.emplace_back(box);
  // Recorded only once a card was obtained: after a failed take the same player can be tried
  // again.
  hintedUserInRound.push_back(playerInfo.id);
}

void SpyfallHistoryPanel::AddLine() {
  if (hintLogsBoxs.empty() || !roundLineTemplate || !container) return;
  GameObject* line = PoolHelper::GetPool(roundLineTemplate.Get(), container->transform());
  if (line == nullptr) return;
  line->SetActive(true);
  // A reused line may still sit at its old place among the children, so it is moved to the end.
  line->transform()->SetAsLastSibling();
  roundLines.emplace_back(line);
}

void SpyfallHistoryPanel::ClearHintLogs() {
  for (const Ref<SpyfallHintBox>& box : hintLogsBoxs) ReturnCard(spyfallHintBoxTemplate, box.Get());
  Pooling* pooling = BoardGameTown::Pools();
  for (const Ref<GameObject>& line : roundLines) {
    // The template's name is the pool's key, so it must not change while lines are out.
    if (pooling != nullptr && line && roundLineTemplate) pooling->ReturnObject(roundLineTemplate->name(), line.Get());
  }
  // The round's ids are not touched here; ClearHintedInRoundId drops them.
  hintLogsBoxs.clear();
  roundLines.clear();
}

}  // namespace Lumaville
