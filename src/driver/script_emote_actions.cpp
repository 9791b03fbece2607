/*
 * Drives the emote panel through the same buttons a player taps: it gets the panel open, switches
 * it to a tab, reads the item ids shown there and then either lists them or taps one. Control is
 * given back to the engine for a frame after each step, and the panel is held in a reference that
 * is tested again after those waits before it is used. A line that plays an emote, or fails to
 * find it, closes the panel again, while an "open" line leaves it up.
 */
#include "driver/script_emote_actions.hpp"

#include <optional>
#include <utility>

#include "app/hud/chat_ui_main_game.hpp"
#include "app/hud/ui_main_game.hpp"
#include "engine/game_object.hpp"
#include "avatar/emotes/emotional_panel.hpp"
#include "engine/object.hpp"
#include "engine/ui/button.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/emotional_button.hpp"
#include "world/characters/character.hpp"
#include "world/characters/character_animator.hpp"
#include "world/characters/main_character_control.hpp"

namespace Lumaville {

namespace {

using EmoteClock = std::chrono::steady_clock;
// The floor sit, the action tab's first button.
constexpr const char* kFloorSit = "eca00123__";

// A panel that exists but is inactive does not count as open, so the result can be null although
// the scene holds one.
EmotionalPanel* OpenEmotePanel() {
  for (EmotionalPanel* panel : lv::engine::Object::FindObjectsOfType<EmotionalPanel>()) {
    if (panel->gameObject()->activeInHierarchy()) return panel;
  }
  return nullptr;
}

// The HUD's emote button, as a player taps it; the node itself when the HUD shows none.
void PressEmoteButton() {
  // Both the HUD and its chat part must exist and the button must be active; otherwise the tap
  // would go to a button the player cannot see, and the navigator is used instead.
  if (UiMainGame* hud = UiMainGame::Current(); hud != nullptr && hud->chatUiMainGame) {
    lv::engine::ui::Button* button = hud->ChatUiMainGameOf().smallChatEmotionButton.Get();
    if (button != nullptr && button->gameObject()->activeInHierarchy()) {
      button->onClick.Invoke();
      return;
    }
  }
  if (SceneNavigator* navigator = SceneNavigator::Instance()) navigator->GoTo(Node::Emotional);
}

// Gives an empty string when there is no character or no animator yet.
std::string PlayingNow() {
  Character* character = MainCharacterControl::GetCharacter();
  CharacterAnimator* animator = character ? character->Animator() : nullptr;
  return animator ? animator->GetCurrentAnimation() : std::string();
}

// The tab a script names: its subtype's name, "favorite" for the favourites.
std::optional<ActionEmotion::EmotionMenuType> TabNamed(const std::string& name) {
  using ActionEmotion::EmotionMenuType;
  static const std::pair<const char*, EmotionMenuType> kTabs[] = {{"favorite", EmotionMenuType::Favorite},
                                                                  {"action", EmotionMenuType::Action},
                                                                  {"emoticon", EmotionMenuType::FaceEmotion},
                                                                  {"sticker", EmotionMenuType::Sticker},
                                                                  {"symbol", EmotionMenuType::Symbol}};
  for (const auto& [tabName, kind] : kTabs) {
    if (name == tabName) return kind;
  }
  return std::nullopt;
}

}  // namespace

lv::engine::Task<void> RunEmoteAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit) {
  const bool leaveOpen = words.size() >= 2 && words[1] == "open";
  // The action tab stands unless a third word names another. An unknown name empties this value,
  // which leads to the usage line below just as too many words do.
  std::optional<ActionEmotion::EmotionMenuType> tab = ActionEmotion::EmotionMenuType::Action;
  if (leaveOpen && words.size() == 3) tab = TabNamed(words[2]);
  // "emote open sticker" has three words and passes; three words without "open" exceed the limit
  // of two.
  if (words.size() > (leaveOpen ? 3u : 2u) || !tab) {
    print("An emote is \"emote [ITEM]\" or \"emote open [favorite|action|emoticon|sticker|symbol]\"");
    co_return;
  }
  // Stays empty when no item was named, which later selects the first emote that is not the floor
  // sit.
  const std::string wanted = words.size() == 2 && !leaveOpen ? words[1] : std::string();
  const auto started = EmoteClock::now();
  // The button is pressed only when no panel is up, and only once; the loop then just waits.
  if (OpenEmotePanel() == nullptr) PressEmoteButton();
  while (OpenEmotePanel() == nullptr) {
    if (EmoteClock::now() - started > limit) {
      print("Emote: the emote panel did not open");
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  lv::engine::Ref<EmotionalPanel> panel(OpenEmotePanel());
  // The panel shows its start tab a frame after it opens: the action tab after that.
  co_await lv::engine::NextFrame();
  // Choosing the tab any earlier would let the panel's own start tab replace it.
  co_await lv::engine::NextFrame();
  if (!panel || !panel->emotionalButtons) co_return;
  panel->ShowItemByType(*tab);
  co_await lv::engine::NextFrame();
  if (!panel) co_return;
  const std::vector<std::string> shown = panel->emotionalButtons->ShownItemIds();
  if (leaveOpen) {
    // The panel stays open on the tab, to be looked at.
    std::string list;
    for (const std::string& id : shown) list += " " + id;
    print("Emote panel on " + (words.size() == 3 ? words[2] : std::string("action")) + ":" +
          (list.empty() ? std::string(" none") : list));
    co_return;
  }
  // The ids and the buttons are matched by position: the id at index 1 belongs to the button at
  // index 1. An index equal to the number of ids means nothing was found, and the check below also
  // covers a button list shorter than the ids.
  const auto& buttons = panel->emotionalButtons->Buttons();
  std::size_t index = shown.size();
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (wanted.empty() ? shown[i] != kFloorSit : shown[i] == wanted) {
      index = i;
      break;
    }
  }
  if (index >= shown.size() || index >= buttons.size() || !buttons[index] || !buttons[index]->button) {
    std::string list;
    for (const std::string& id : shown) list += (list.empty() ? "" : " ") + id;
    print("Emote: no emote " + (wanted.empty() ? std::string("to play") : wanted) +
          " in the action tab (shown: " + (list.empty() ? std::string("none") : list) + ")");
    SceneNavigator::CloseCurrentNode();
    co_return;
  }
  // Refers into the local list of ids, not into the panel, so it can still be printed after the
  // panel has closed.
  const std::string& item = shown[index];
  buttons[index]->button->onClick.Invoke();
  co_await lv::engine::NextFrame();
  // The player closes the panel to see the character.
  if (SceneNavigator* navigator = SceneNavigator::Instance();
      navigator != nullptr && !navigator->IsStackEmpty() && navigator->GetCurrentNode().node == Node::Emotional) {
    SceneNavigator::CloseCurrentNode();
  }
  co_await lv::engine::NextFrame();
  print("Emote: " + item + ", the character plays " + PlayingNow());
}

}  // namespace Lumaville
