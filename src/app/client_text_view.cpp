/*
 * Shows the client as lines of text and lets a script answer its popups. Poll compares the scene,
 * the top node, the popup, the notices, the loading state and the online players with what it saw
 * last time, and writes a line only for what changed. AnswerPopup takes one answer from a
 * ScriptReader and presses a button that the showing popup really has. The reader's Next and
 * NextText draw from the same source and share its ended flag, so the order of their calls decides
 * which script line each one gets.
 */
#include "app/client_text_view.hpp"

#include <cctype>
#include <vector>

#include "core/ui_alert_popup_data.hpp"
#include "engine/application.hpp"
#include "engine/scene.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/node_data.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/state/navigator_state.hpp"
#include "world/player_character.hpp"
#include "world/main_game_character_manager.hpp"

namespace Lumaville {

ClientTextView::ClientTextView(lv::engine::SceneManager& scenes, Output output)
    : scenes_(scenes), output_(std::move(output)) {}

// Buttons are listed only when visible, and a button with an empty caption gets a stock word.
// Title "Shop", message "Buy?", a visible confirm without caption and a visible close give "Popup:
// Shop | Buy? [confirm] [x]".
std::string ClientTextView::DescribePopup(const UIAlertPopupData& data, bool confirmVisible, bool cancelVisible,
                                          bool closeVisible) {
  std::string line = "Popup:";
  if (!data.title.empty()) line += " " + data.title + " |";
  line += " " + data.message;
  if (confirmVisible) line += " [" + (data.confirm.empty() ? std::string("confirm") : data.confirm) + "]";
  if (cancelVisible) line += " [" + (data.cancel.empty() ? std::string("cancel") : data.cancel) + "]";
  if (closeVisible) line += " [x]";
  return line;
}

// Each part below stores what it saw after comparing, so a state that holds over many polls is
// written once. A change that comes and goes between two polls is not seen, except where a count
// or a history records it.
void ClientTextView::Poll() {
  const lv::engine::Scene* active = scenes_.GetActiveScene();
  const std::string scene = active ? active->name() : std::string();
  // The comparison is by name, so loading the same scene again writes nothing. A moment without an
  // active scene is stored as an empty name without a line, and the next scene is then written
  // even if it is the one from before.
  if (scene != scene_) {
    scene_ = scene;
    if (!scene.empty()) output_("Scene: " + scene);
  }
  const std::vector<NodeData*> stack = SceneNavigator::GetNodeStack();
  // An empty stack and a null top entry both count as no node, which keeps back() from being
  // called on an empty vector.
  const std::string top = stack.empty() || stack.back() == nullptr ? std::string() : std::string(NodeName(stack.back()->node));
  if (top != topNode_) {
    topNode_ = top;
    if (!top.empty()) output_("Node: " + top);
  }
  const AlertPopupState& popup = NavigatorState::AlertPopup();
  // The show count catches a popup that was closed and shown again between two polls. IsShowing is
  // true both times, but a count gone from 3 to 4 has the new popup written.
  if (popup.IsShowing() && (!popupShowing_ || popup.ShowCount() != popupShows_)) {
    output_(DescribePopup(popup.alertPopupData(), popup.IsConfirmVisible(), popup.IsCancelVisible(),
                          popup.IsCloseVisible()));
  }
  popupShowing_ = popup.IsShowing();
  popupShows_ = popup.ShowCount();
  const auto& notices = NavigatorState::Notices();
  // The history keeps its last entries: a shorter one was trimmed from the front.
  if (notices.size() < notices_) notices_ = 0;
  // Starts at the first entry not yet written: with 5 written and 7 in the history, entries 5 and
  // 6 come out.
  for (std::size_t i = notices_; i < notices.size(); ++i) output_("Toast: " + notices[i].text);
  notices_ = notices.size();
  const bool loading = NavigatorState::IsLoadingShown();
  if (loading != loading_) {
    loading_ = loading;
    output_(loading ? "Loading..." : "Loading done");
  }
  // Other players' characters in the main scene's match, as they appear and go.
  std::map<std::string, std::string> players;
  // Without a character manager the map stays empty, so the players known from the last poll are
  // all written as having left.
  if (const MainGameCharacterManager* characters = MainGameCharacterManager::Current()) {
    for (const auto& [userId, character] : characters->OnlineCharacters()) players.emplace(userId, character->CharacterName);
  }
  // Players are matched by user id, so a changed name alone writes nothing. Arrivals are written
  // before departures.
  for (const auto& [userId, name] : players) {
    if (!players_.contains(userId)) output_("Player arrived: " + name);
  }
  for (const auto& [userId, name] : players_) {
    if (!players.contains(userId)) output_("Player left: " + name);
  }
  // Replaced only after both loops, since the departures take their names from the previous map.
  players_ = std::move(players);
}

// Returns false without reading from the script when no popup shows or it has no visible button,
// so the next answer is kept for a popup that can take it. True means one answer was used, be it a
// press or a quit.
bool ClientTextView::AnswerPopup(ScriptReader& reader) {
  AlertPopupState& popup = NavigatorState::AlertPopup();
  if (!popup.IsShowing()) return false;
  const bool confirm = popup.IsConfirmVisible();
  const bool cancel = popup.IsCancelVisible();
  const bool close = popup.IsCloseVisible();
  if (!confirm && !cancel && !close) return false;
  ScriptReader::Answer answer = reader.Next();
  // Handled before the buttons are looked at: quitting needs no visible button and leaves the
  // popup unpressed.
  if (answer == ScriptReader::Answer::Quit) {
    output_("> quit");
    lv::engine::Application::Quit();
    return true;
  }
  // An answer for a hidden button becomes the default, and the default becomes the first visible
  // button in the order confirm, cancel, close. A "no" to a popup with only a confirm button
  // therefore presses confirm.
  if ((answer == ScriptReader::Answer::Confirm && !confirm) || (answer == ScriptReader::Answer::Cancel && !cancel) ||
      (answer == ScriptReader::Answer::Close && !close)) {
    answer = ScriptReader::Answer::Default;
  }
  if (answer == ScriptReader::Answer::Default) {
    answer = confirm ? ScriptReader::Answer::Confirm : cancel ? ScriptReader::Answer::Cancel : ScriptReader::Answer::Close;
  }
  // This is a reference into the popup's own state, so the caption is read and written out before
  // the press. Lines that the press itself causes then follow the echoed answer.
  const UIAlertPopupData& data = popup.alertPopupData();
  switch (answer) {
    case ScriptReader::Answer::Confirm:
      output_("> " + (data.confirm.empty() ? std::string("confirm") : data.confirm));
      popup.PressConfirm();
      break;
    case ScriptReader::Answer::Cancel:
      output_("> " + (data.cancel.empty() ? std::string("cancel") : data.cancel));
      popup.PressCancel();
      break;
    // Only Close gets here: Quit has returned above and Default was replaced by a visible button.
    default:
      output_("> x");
      popup.PressClose();
      break;
  }
  return true;
}

// Drops all white space, also inside the line, and ignores case, so " Y es " reads as "yes" and
// gives Confirm. An empty line is a real answer, Default, while an unknown word gives nullopt so
// that the caller can tell the two apart.
std::optional<ScriptReader::Answer> ScriptReader::ParseAnswer(std::string_view line) {
  std::string word;
  for (char c : line) {
    // The casts to unsigned char are needed because std::isspace and std::tolower are undefined
    // for negative values, which a plain char can hold for bytes beyond ASCII.
    if (!std::isspace(static_cast<unsigned char>(c))) word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  struct Entry {
    std::string_view text;
    Answer answer;
  };
  static constexpr Entry kWords[] = {
      {"", Answer::Default},       {"default", Answer::Default}, {"confirm", Answer::Confirm},
      {"ok", Answer::Confirm},     {"yes", Answer::Confirm},     {"y", Answer::Confirm},
      {"1", Answer::Confirm},      {"cancel", Answer::Cancel},   {"no", Answer::Cancel},
      {"n", Answer::Cancel},       {"2", Answer::Cancel},        {"close", Answer::Close},
      {"x", Answer::Close},        {"3", Answer::Close},         {"quit", Answer::Quit},
  };
  for (const Entry& entry : kWords) {
    if (entry.text == word) return entry.answer;
  }
  return std::nullopt;
}

std::string_view ScriptReader::AnswerName(Answer answer) {
  switch (answer) {
    case Answer::Default: return "default";
    case Answer::Confirm: return "confirm";
    case Answer::Cancel: return "cancel";
    case Answer::Close: return "close";
    case Answer::Quit: return "quit";
  }
  // Reached only by a value outside the enumerators.
  return "default";
}

// Gives Default when there is no source or the script has run out, so a popup still gets answered
// after the last line. "no # second try" is cut to "no " and gives Cancel, a blank line gives
// Default, and a line such as "maybe" is skipped for the next one.
ScriptReader::Answer ScriptReader::Next() {
  if (!source_ || ended_) return Answer::Default;
  std::string line;
  while (source_(line)) {
    // A "#" starts a comment to the end of the line.
    const std::size_t comment = line.find('#');
    if (comment != std::string::npos) {
      line.resize(comment);
      // A line of only a comment is no answer.
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    }
    if (const std::optional<Answer> answer = ParseAnswer(line)) return *answer;
  }
  // Remembered so that a source which has reported its end is not called again, by this method or
  // by NextText.
  ended_ = true;
  return Answer::Default;
}

// Reads a line as free text, trimmed at both ends but with its case and inner spaces kept: "  Blue
// Cat # name" gives "Blue Cat". A blank line or the word "default" gives an empty string. Only a
// missing or ended source gives nullopt, so callers must tell an empty text from no text.
std::optional<std::string> ScriptReader::NextText() {
  if (!source_ || ended_) return std::nullopt;
  std::string line;
  while (source_(line)) {
    const std::size_t comment = line.find('#');
    const bool commented = comment != std::string::npos;
    if (commented) line.resize(comment);
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
      if (commented) continue;  // a line of only a comment
      return std::string();
    }
    const std::size_t last = line.find_last_not_of(" \t\r");
    std::string text = line.substr(first, last - first + 1);
    // The comparison is exact, unlike in ParseAnswer: "Default" with a capital is passed on as
    // text.
    return text == "default" ? std::string() : text;
  }
  ended_ = true;
  return std::nullopt;
}

}  // namespace Lumaville
