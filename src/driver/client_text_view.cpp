/*
 * Turns the running client into lines of text and turns lines of input into answers. Poll compares
 * the state of the scene, navigation, popup, party game, players and chat with what the previous
 * poll remembered, and sends a line to the output for what changed. AnswerPopup takes a choice
 * from a ScriptReader and presses the matching button of the shown popup. The reader cuts comments
 * and blanks from its lines, matches them against button labels first and the fixed answer words
 * second, and can hold back one action line. While an action is held, questions read no further
 * input, until TakeAction hands the action over.
 */
#include "driver/client_text_view.hpp"

#include "driver/script_actions.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

#include "core/main_game_message.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "engine/application.hpp"
#include "engine/scene.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/node_data.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"
#include "social/chat/bubble_chat.hpp"
#include "social/chat/chat_record_text.hpp"
#include "social/chat/main_game_chat_manager.hpp"
#include "social/marriage/couple_effect.hpp"
#include "social/marriage/couple_privilege_manager.hpp"
#include "engine/line_renderer.hpp"
#include "engine/player_loop.hpp"
#include "world/characters/character.hpp"
#include "world/characters/character_control.hpp"
#include "world/match/match_player_manager.hpp"
#include "games/party/party_game_lobby_root.hpp"
#include "games/vuduvadido/kkr_game_root.hpp"
#include "games/rudirudivove/mtf_game_root.hpp"
#include "world/player_character.hpp"
#include "world/main_game_character_manager.hpp"

namespace Lumaville {

ClientTextView::ClientTextView(lv::engine::SceneManager& scenes, Output output)
    : scenes_(scenes), output_(std::move(output)) {}

// Builds one line, with a fixed word for a visible button that has no label. Title "Notice",
// message "Saved", a confirm button without a label and a visible close give "Popup: Notice |
// Saved [confirm] [x]".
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

// Each part compares with its remembered value, prints on a difference and then stores the new
// value. The player list is brought up to date before PollCharacters runs, because that method
// takes its names from players_ and skips whoever is not in it.
void ClientTextView::Poll() {
  // A frame with nothing new compares in place and makes no text.
  const lv::engine::Scene* active = scenes_.GetActiveScene();
  const std::string_view scene = active ? std::string_view(active->name()) : std::string_view();
  // Without an active scene the view is empty, so scene_ is cleared silently and the same scene
  // prints again when it comes back. The view only borrows the scene's name, hence the copy into
  // scene_.
  if (scene != scene_) {
    scene_.assign(scene);
    if (!scene_.empty()) output_("Scene: " + scene_);
  }
  // The top of the stack (its last entry).
  SceneNavigator* navigator = SceneNavigator::GetExitInstance();
  // The current node is asked for only when the stack holds one; a missing navigator and an empty
  // stack both read as no node.
  const std::string_view top = navigator == nullptr || navigator->IsStackEmpty()
                                   ? std::string_view()
                                   : NodeName(navigator->GetCurrentNode().node);
  if (top != topNode_) {
    topNode_.assign(top);
    if (!topNode_.empty()) output_("Node: " + topNode_);
  }
  const AlertPopupState& popup = NavigatorState::AlertPopup();
  // The show count tells a new popup from the one already printed when one replaces the other
  // between two polls, where IsShowing alone would look unchanged.
  if (popup.IsShowing() && (!popupShowing_ || popup.ShowCount() != popupShows_)) {
    output_(DescribePopup(popup.alertPopupData(), popup.IsConfirmVisible(), popup.IsCancelVisible(),
                          popup.IsCloseVisible()));
  }
  popupShowing_ = popup.IsShowing();
  popupShows_ = popup.ShowCount();
  const auto& notices = NavigatorState::Notices();
  // The history keeps its last entries: a shorter one was trimmed from the front.
  if (notices.size() < notices_) notices_ = 0;
  for (std::size_t i = notices_; i < notices.size(); ++i) output_("Toast: " + notices[i].text);
  notices_ = notices.size();
  const bool loading = NavigatorState::IsLoadingShown();
  if (loading != loading_) {
    loading_ = loading;
    output_(loading ? "Loading..." : "Loading done");
  }
  // The party game's lobby, as its rows and state change.
  std::string lobby;
  // The lobby text starts empty on each poll, so leaving the game clears partyLobby_ without a
  // line, and an identical lobby entered later is printed again. When both roots exist, the later
  // assignment wins and the lobby root's text is dropped.
  if (MatchPlayerManager::gameMode == GameMode::ExternalGame) {
    inPartyGame_ = true;
    if (PartyGameLobbyRoot* root = PartyGameLobbyRoot::Current()) lobby = root->Describe();
    // RuDiruDivove: its lobby or game line and the game's events.
    if (MTFGameRoot* game = MTFGameRoot::Current()) {
      lobby = game->Describe();
      for (std::string& line : game->TakeLines()) output_(line);
    }
  } else if (inPartyGame_ && MainGameMessageState::CurrentMessage() == MainGameMessage::Playing && !loading &&
             !popup.IsShowing()) {
    // The return is announced once, and only when the main game is playing with no loading and no
    // popup in the way. Until then inPartyGame_ stays set and the test is repeated on later polls.
    inPartyGame_ = false;
    output_("Back home from the party game");
  }
  if (lobby != partyLobby_) {
    partyLobby_ = lobby;
    if (!lobby.empty()) output_(lobby);
  }
  // Other players' characters in the main scene's match, as they appear and go.
  std::map<std::string, PlayerCharacter*> online;
  // Without a character manager the map stays empty, so everyone still in players_ is reported as
  // having left.
  if (const MainGameCharacterManager* characters = MainGameCharacterManager::Current()) {
    online = characters->OnlineCharacters();
  }
  // A null character makes SamePlayers fail on each poll, but the rebuilt map leaves it out, so
  // the comparisons below still print only real arrivals and departures. A changed name also leads
  // here and is stored without a line, because the user id is in both maps.
  if (!SamePlayers(online)) {
    std::map<std::string, std::string> players;
    for (const auto& [userId, character] : online) {
      if (character != nullptr) players.emplace(userId, character->CharacterName);
    }
    for (const auto& [userId, name] : players) {
      if (!players_.contains(userId)) output_("Player arrived: " + name);
    }
    for (const auto& [userId, name] : players_) {
      if (!players.contains(userId)) output_("Player left: " + name);
    }
    players_ = std::move(players);
  }
  PollCharacters(online);
  PollChat();
  PollCoupleLines();
  // VuduvAdido's lines as its round goes.
  if (const KKRGameRoot* kkr = KKRGameRoot::Root) {
    for (const std::string& line : kkr->LinesFrom(kkrLines_)) output_("VuduvAdido: " + line);
  } else {
    // Back to the start, so that the next root's lines are asked for from the first one.
    kkrLines_ = 0;
  }
}

// Builds the set of pairs whose line is visible now and compares it with the previous set in both
// directions. Pairs are told apart by their joined names, so a changed name prints the old pair as
// gone and the new one as shown.
void ClientTextView::PollCoupleLines() {
  std::set<std::string> shown;
  if (const CouplePrivilegeManager* couples = CouplePrivilegeManager::Current()) {
    for (const lv::engine::Ref<CoupleEffect>& effect : couples->CoupleEffects()) {
      const lv::engine::LineRenderer* line = effect ? effect->Line() : nullptr;
      // A line counts as visible only when the effect's object and the line's object are both
      // active in the hierarchy and the line has points.
      if (line == nullptr || !effect->gameObject()->activeInHierarchy() || !line->gameObject()->activeInHierarchy() ||
          line->positionCount() == 0) {
        continue;
      }
      std::string names;
      for (const std::string& owner : effect->ownerId) {
        const Character* character = CoupleEffect::CharacterOf(owner);
        // An owner whose character cannot be found is shown by id, so the pair is still reported.
        names += (names.empty() ? "" : " and ") + (character != nullptr ? character->CharacterName : owner);
      }
      shown.insert(names);
    }
  }
  for (const std::string& names : shown) {
    if (!coupleLines_.contains(names)) output_("Couple line: " + names);
  }
  for (const std::string& names : coupleLines_) {
    if (!shown.contains(names)) output_("Couple line gone: " + names);
  }
  coupleLines_ = std::move(shown);
}

namespace {
// Polls a character must stand still before it counts as standing.
constexpr int kStillPolls = 15;
// How far a character must have gone from its spot to count as walking (world units).
constexpr float kWalkDistance = 0.5f;
// A step longer than this between two polls is a placement, not a walk, unless the frame was long
// enough for the character's agent to walk it (a loaded machine draws a frame in half a second).
constexpr float kPlacedDistance = 2.0f;

float LongestWalkStep(const Character& character) {
  const CharacterControl* control = character.Control();
  const float speed = control != nullptr ? control->characterMoveController.navMeshAgentController.Speed() : 0.0f;
  return std::max(kPlacedDistance, 1.5f * speed * lv::engine::Time::DeltaTime());
}

std::string OneDecimal(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
  return text;
}
}  // namespace

// Both maps are ordered by user id, so they can be walked side by side. The size check comes first
// because it keeps seen from running past the end of players_.
bool ClientTextView::SamePlayers(const std::map<std::string, PlayerCharacter*>& online) const {
  if (online.size() != players_.size()) return false;
  auto seen = players_.begin();
  for (const auto& [userId, character] : online) {
    if (character == nullptr || seen->first != userId || seen->second != character->CharacterName) return false;
    ++seen;
  }
  return true;
}

// Reports a walk once the character has come to rest, measured from the spot where it last rested
// or was placed, and reports bubble texts as they change. Only x and z count, so a change of
// height alone is no movement.
void ClientTextView::PollCharacters(const std::map<std::string, PlayerCharacter*>& online) {
  // The records of the characters still seen are updated in place; the others' go.
  auto shownNow = [this, &online](const std::string& userId) {
    const auto it = online.find(userId);
    return it != online.end() && it->second != nullptr && players_.contains(userId);
  };
  std::erase_if(standing_, [&shownNow](const auto& entry) { return !shownNow(entry.first); });
  std::erase_if(bubbles_, [&shownNow](const auto& entry) { return !shownNow(entry.first); });
  for (const auto& [userId, character] : online) {
    if (character == nullptr) continue;
    const auto player = players_.find(userId);
    if (player == players_.end()) continue;
    const std::string& name = player->second;
    const lv::engine::Vector3 at = character->Position();
    // Creates the record on first sight. The step computed from a new record means nothing, which
    // is why hasSpot is tested before the step is trusted.
    Standing& now = standing_[userId];
    const float step = std::hypot(at.x - now.x, at.z - now.z);
    now.stillPolls = step < 0.01f ? now.stillPolls + 1 : 0;
    now.x = at.x;
    now.z = at.z;
    if (!now.hasSpot || step > LongestWalkStep(*character)) {
      // Where it is first seen, or put in one go (its place on arrival), is a spot it did not walk to.
      now.spotX = at.x;
      now.spotZ = at.z;
      // The character's place is now its own spot, so resting here measures a distance of 0 and
      // prints no walk.
      now.hasSpot = true;
    } else if (now.stillPolls == kStillPolls) {
      // Reached once per stop, because the test is for equality and the count goes on rising until
      // the next step of 0.01 or more.
      if (std::hypot(at.x - now.spotX, at.z - now.spotZ) > kWalkDistance) {
        output_("Player walked: " + name + " to " + OneDecimal(at.x) + ", " + OneDecimal(at.z));
      }
      // The spot moves even when the distance was too short to print, so small moves with rests
      // between them do not add up: two moves of 0.4 print nothing.
      now.spotX = at.x;
      now.spotZ = at.z;
    }
    const CharacterControl* control = character->Control();
    const BubbleChat* bubble = control != nullptr ? control->GetBubbleChat() : nullptr;
    const std::string* shown = nullptr;
    if (bubble != nullptr && bubble->chatObject && bubble->chatObject->activeInHierarchy() && bubble->messageText) {
      shown = &bubble->messageText->text();
    }
    std::string& last = bubbles_[userId];
    if (shown == nullptr || shown->empty()) {
      // Forgetting the text once the bubble is hidden or empty lets the same words print again
      // when they are said a second time.
      last.clear();
    } else if (last != *shown) {
      output_("Bubble over " + name + ": " + *shown);
      last = *shown;
    }
  }
}

// A mark that was never set matches no record, so the first poll of a category prints its whole
// list.
bool ClientTextView::ChatMark::Is(const MessageContent& record) const {
  return marked && record.SenderId == senderId && record.CreateTime == createTime && record.Message == message;
}

// Keeps the record's fields instead of its index, since an index would point at another record
// once the list is trimmed from the front.
void ClientTextView::ChatMark::Mark(const MessageContent& record) {
  marked = true;
  senderId = record.SenderId;
  createTime = record.CreateTime;
  message = record.Message;
}

// Each category has its own mark, so a new record in one does not reprint another. A missing or
// empty list leaves its mark as it was.
void ClientTextView::PollChat() {
  MainGameChatManager* chat = MainGameChatManager::Current();
  if (chat == nullptr) return;
  static constexpr std::pair<ChatRoomCategory, std::string_view> kCategories[] = {
      {ChatRoomCategory::zone, "zone"}, {ChatRoomCategory::channel, "channel"}, {ChatRoomCategory::world, "world"},
      {ChatRoomCategory::club, "club"}, {ChatRoomCategory::direct, "direct"}};
  for (const auto& [category, categoryName] : kCategories) {
    const ChatMessageList* list = chat->GetMessageContentsByCategory(category);
    if (list == nullptr || list->empty()) continue;
    ChatMark& last = lastChat_[static_cast<int>(category)];
    if (last.Is(list->back())) continue;  // nothing after the last one printed
    // The records after the last one printed (all of them when it was trimmed away).
    std::size_t from = 0;
    // Searches from the back, where the last printed record is nearest. With five records and the
    // mark at index 2, from becomes 3 and the records at 3 and 4 are printed. The loop condition
    // tests i before lowering it, so the unsigned index stops at 0 without wrapping.
    for (std::size_t i = list->size(); i-- > 0;) {
      if (last.Is((*list)[i])) {
        from = i + 1;
        break;
      }
    }
    for (std::size_t i = from; i < list->size(); ++i) {
      const MessageContent& record = (*list)[i];
      const std::string sender = record.SenderName.empty() ? record.SenderId : record.SenderName;
      if (MessageContentExtension::IsMessage(record.Code)) {
        output_("Chat (" + std::string(categoryName) + "): " + sender + ": " + record.Message);
      } else {
        // A club activity, a membership change and the like: the line the chat box shows.
        MessageContent shown = record;
        output_("Chat (" + std::string(categoryName) + "): " + MessageContentExtension::GetTextFromMessageCode(shown));
      }
    }
    last.Mark(list->back());
  }
}

// Answers the popup with one choice from the reader and returns true if it was pressed or the
// answer was to quit. A popup with no visible button returns false before anything is read, so no
// input is spent on it.
bool ClientTextView::AnswerPopup(ScriptReader& reader) {
  AlertPopupState& popup = NavigatorState::AlertPopup();
  if (!popup.IsShowing()) return false;
  const bool confirm = popup.IsConfirmVisible();
  const bool cancel = popup.IsCancelVisible();
  const bool close = popup.IsCloseVisible();
  if (!confirm && !cancel && !close) return false;
  // The buttons' own labels answer too ("Ok", "Register"), in any case.
  const UIAlertPopupData& shown = popup.alertPopupData();
  std::vector<std::string> labels;
  std::vector<ScriptReader::Answer> pressed;
  // labels and pressed grow together, so an index into one fits the other. Empty labels are left
  // out because a blank line would match them and press that button instead of meaning the
  // default.
  if (confirm && !shown.confirm.empty()) {
    labels.push_back(shown.confirm);
    pressed.push_back(ScriptReader::Answer::Confirm);
  }
  if (cancel && !shown.cancel.empty()) {
    labels.push_back(shown.cancel);
    pressed.push_back(ScriptReader::Answer::Cancel);
  }
  const ScriptReader::Choice choice = reader.NextChoice(labels);
  ScriptReader::Answer answer = choice.label ? pressed[*choice.label] : choice.answer;
  // Quitting leaves the popup unpressed and ends here, before the fallback below could choose a
  // button.
  if (answer == ScriptReader::Answer::Quit) {
    output_("> quit");
    lv::engine::Application::Quit();
    return true;
  }
  // An answer for a button that is not visible becomes the default, which takes the first visible
  // of confirm, cancel and close. "ok" on a popup with only a cancel button therefore presses
  // cancel.
  if ((answer == ScriptReader::Answer::Confirm && !confirm) || (answer == ScriptReader::Answer::Cancel && !cancel) ||
      (answer == ScriptReader::Answer::Close && !close)) {
    answer = ScriptReader::Answer::Default;
  }
  if (answer == ScriptReader::Answer::Default) {
    answer = confirm ? ScriptReader::Answer::Confirm : cancel ? ScriptReader::Answer::Cancel : ScriptReader::Answer::Close;
  }
  const UIAlertPopupData& data = popup.alertPopupData();
  switch (answer) {
    case ScriptReader::Answer::Confirm:
      // Echoed before the press, while data still describes the popup being answered.
      output_("> " + (data.confirm.empty() ? std::string("confirm") : data.confirm));
      popup.PressConfirm();
      break;
    case ScriptReader::Answer::Cancel:
      output_("> " + (data.cancel.empty() ? std::string("cancel") : data.cancel));
      popup.PressCancel();
      break;
    default:
      output_("> x");
      popup.PressClose();
      break;
  }
  return true;
}

// Removes all whitespace and lowers the case before the lookup, so " Y E S " reads as "yes". A
// blank line is the default answer, while an unknown word gives nullopt, which lets the caller try
// it as an action.
std::optional<ScriptReader::Answer> ScriptReader::ParseAnswer(std::string_view line) {
  std::string word;
  for (char c : line) {
    // The casts matter because isspace and tolower are undefined for negative char values, which
    // bytes outside ASCII can have.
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

// Each name is also a word that ParseAnswer reads back as the same answer.
std::string_view ScriptReader::AnswerName(Answer answer) {
  switch (answer) {
    case Answer::Default: return "default";
    case Answer::Confirm: return "confirm";
    case Answer::Cancel: return "cancel";
    case Answer::Close: return "close";
    case Answer::Quit: return "quit";
  }
  return "default";
}

// Returns the next line without its comment and outer blanks; nullopt means the end of the input.
// "ok # go" comes back as "ok". A blank line returns an empty string, which counts as an answer,
// whereas a line holding only a comment is skipped.
std::optional<std::string> ScriptReader::ReadLine() {
  if (!source_ || ended_) return std::nullopt;
  std::string line;
  while (source_(line)) {
    // A "#" starts a comment to the end of the line.
    const std::size_t comment = line.find('#');
    const bool commented = comment != std::string::npos;
    if (commented) line.resize(comment);
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
      if (commented) continue;  // a line of only a comment
      return std::string();
    }
    const std::size_t last = line.find_last_not_of(" \t\r");
    return line.substr(first, last - first + 1);
  }
  // The end is remembered, so the source is not called again after it has once returned false.
  ended_ = true;
  return std::nullopt;
}

bool ScriptReader::IsActionLine(std::string_view line) {
  // Without a space, find gives npos and substr takes the whole line, so an action word standing
  // alone is recognised too.
  const std::string_view word = line.substr(0, line.find(' '));
  return ScriptActions::IsActionWord(word);
}

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

// With labels present the fixed words are shortened to "default or quit", although NextChoice
// still accepts the others.
std::string ScriptReader::Offered(const std::vector<std::string>& labels) {
  std::string offered;
  for (const std::string& label : labels) offered += "[" + label + "] ";
  return offered + (labels.empty() ? "confirm, cancel, close, default or quit" : "default or quit");
}

void ScriptReader::Refuse(const std::string& line, const std::vector<std::string>& labels) const {
  // Calling an empty std::function would throw, so a reader without a refusal output drops the
  // message here.
  if (!refusals_) return;
  // At the terminal an action is typed at the HUD, once the start-up is complete.
  const bool action = IsActionLine(line);
  refusals_("Not an answer here: " + line + " (the answers: " + Offered(labels) + ")" +
            (action ? "; actions are taken at the HUD" : ""));
}

// Reads until a line is a label, an answer word or an action it may hold, refusing the others on
// the way, so one call can use up several lines. At the end of the input the choice is empty.
ScriptReader::Choice ScriptReader::NextChoice(const std::vector<std::string>& labels, bool takesActions) {
  // A held action blocks reading: if a script has an action line followed by "yes", the "yes" is
  // not read until TakeAction has run.
  if (held_) return {};
  while (const std::optional<std::string> line = ReadLine()) {
    for (std::size_t i = 0; i < labels.size(); ++i) {
      // Labels go before the fixed words, so a confirm button labelled "No" is pressed by "no",
      // which would otherwise mean cancel. If two labels are equal, the first one wins.
      if (SameIgnoringCase(*line, labels[i])) return {i, Answer::Default};
    }
    if (const std::optional<Answer> answer = ParseAnswer(*line)) return {std::nullopt, *answer};
    // A script's action line ends the questions wherever it stands, leaving them with an empty
    // choice. From another source it is held only if the caller takes actions, and is refused
    // otherwise.
    if (IsActionLine(*line) && (kind_ == Source::Script || takesActions)) {
      held_ = *line;
      return {};
    }
    Refuse(*line, labels);
  }
  return {};
}

ScriptReader::Answer ScriptReader::Next() { return NextChoice({}).answer; }

// Reads free text, where an empty string stands for the default and nullopt for the end of the
// input. A held action also yields the empty string. Outside a script an action line is returned
// as ordinary text.
std::optional<std::string> ScriptReader::NextText() {
  if (held_) return std::string();
  const std::optional<std::string> line = ReadLine();
  if (!line) return std::nullopt;
  if (kind_ == Source::Script && IsActionLine(*line)) {
    held_ = *line;
    return std::string();
  }
  // Unlike in ParseAnswer, the word must be in lower case here; "Default" is returned as text.
  return *line == "default" ? std::string() : *line;
}

std::optional<std::string> ScriptReader::TakeAction() {
  std::optional<std::string> action = std::move(held_);
  // Moving from an optional leaves it engaged, so without the reset held_ would still test true
  // and NextChoice would go on returning empty choices.
  held_.reset();
  return action;
}

}  // namespace Lumaville
