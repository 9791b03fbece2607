#pragma once
// ClientTextView: the client as a player would see it, in lines of text. Polled once a frame, it
// reads the records the navigator and its canvas keep (the active scene, the node on top of the
// stack, the one alert popup with its title, message and buttons, the notices, the loading
// switch, the other players' characters in the match, where they walk and the bubbles over them,
// the chat's records) and prints what changed. It never reads the log.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene_manager.hpp"

namespace Lumaville {

struct UIAlertPopupData;
struct MessageContent;
class PlayerCharacter;
class ScriptReader;

class ClientTextView {
 public:
  using Output = std::function<void(const std::string& line)>;

  ClientTextView(lv::engine::SceneManager& scenes, Output output);

  // Prints what changed since the last poll (main thread).
  void Poll();
  // Prints one line of the client's own (the start-up's steps).
  void Print(const std::string& line) { output_(line); }

  // Answers the alert popup shown, when it has a button, with the reader's next answer, and prints
  // it ("> Ok"). The default presses confirm, else cancel, else the close cross; an answer naming a
  // button the popup lacks takes the default. An alert without any button waits (a stopping alert).
  // "quit" asks the application to quit. True when an answer was given.
  bool AnswerPopup(ScriptReader& reader);

  // "Popup: <title> | <message> [confirm] [cancel] [x]": the alert as the player sees it.
  static std::string DescribePopup(const UIAlertPopupData& data, bool confirmVisible, bool cancelVisible,
                                   bool closeVisible);

 private:
  lv::engine::SceneManager& scenes_;
  Output output_;
  std::string scene_;
  std::string topNode_;
  std::uint64_t popupShows_ = 0;
  bool popupShowing_ = false;
  std::size_t notices_ = 0;
  bool loading_ = false;
  // The other players' characters last seen: user id to name.
  std::map<std::string, std::string> players_;
  // Where each other player's character stands: the spot it last stood still at (or was put at),
  // and where it was at the last poll. A character that left its spot and stands still again
  // walked there.
  struct Standing {
    float x = 0, z = 0;            // at the last poll
    float spotX = 0, spotZ = 0;    // where it last stood still
    bool hasSpot = false;
    int stillPolls = 0;
  };
  std::map<std::string, Standing> standing_;
  // The bubble shown over each other player's character.
  std::map<std::string, std::string> bubbles_;
  // The party lobby last printed, and whether the client was in a party game since it last played
  // in the main game.
  std::string partyLobby_;
  bool inPartyGame_ = false;
  // The last chat record printed of each category: its sender, time and text.
  struct ChatMark {
    bool marked = false;
    std::string senderId, createTime, message;
    bool Is(const MessageContent& record) const;
    void Mark(const MessageContent& record);
  };
  std::map<int, ChatMark> lastChat_;

  // The couple lines shown, by their partners' names ("A and B").
  std::set<std::string> coupleLines_;
  // The VuduvAdido lines printed of the running round's game.
  std::size_t kkrLines_ = 0;

  // The other players seen are those of the last poll, by the same ids and names.
  bool SamePlayers(const std::map<std::string, PlayerCharacter*>& online) const;
  void PollCharacters(const std::map<std::string, PlayerCharacter*>& online);
  void PollChat();
  // "Couple line: A and B" as a couple's line shows, "Couple line gone: A and B" as it goes.
  void PollCoupleLines();
};

// ScriptReader: the player's answers to the client's questions, one a line, from a script file or
// the terminal; with neither every question takes its default. A question may offer labels (a
// button's, a choice's): a line naming one of them in any case is that label. Else an answer is
// "confirm" (also "ok", "yes", "y", "1"), "cancel" ("no", "n", "2"), "close" ("x", "3"), "default"
// or an empty line (the question's default), "quit" (leave the client); any other text is refused
// with a line naming what the question offers, and the next line read.
// In a script a line that starts with an action's word (ScriptActions: "travel", "walk", "chat",
// ...) is what the player does at the HUD: it is held, and every question asked before the HUD
// takes it takes its default, so the start-up's prompts may come and go without shifting the
// actions. At the terminal the player answers the question shown: an action's word that is not
// one of its labels is refused like any other line, except where the HUD takes actions.
class ScriptReader {
 public:
  enum class Answer { Default, Confirm, Cancel, Close, Quit };
  // Where the lines come from: a script read ahead, or a person at the terminal.
  enum class Source { Script, Terminal };
  // Reads a line; false at the end of the input.
  using LineSource = std::function<bool(std::string& line)>;
  using Output = std::function<void(const std::string& line)>;

  // The answer to a question offering labels: the label named, else the answer of the line.
  struct Choice {
    std::optional<std::size_t> label;
    Answer answer = Answer::Default;
    bool Quits() const { return !label && answer == Answer::Quit; }
  };

  ScriptReader() = default;  // no input: every answer is the default
  explicit ScriptReader(LineSource source, Source kind = Source::Script) : source_(std::move(source)), kind_(kind) {}

  // Where a refused line's answer is printed (none: refused in silence).
  void SetRefusals(Output refusals) { refusals_ = std::move(refusals); }

  // The answer of one line; nothing for a line that names no answer.
  static std::optional<Answer> ParseAnswer(std::string_view line);
  static std::string_view AnswerName(Answer answer);

  // The next answer; Default once the input has ended (or without one).
  Answer Next();
  // The next answer to a question offering `labels`; with `takesActions` (a panel of the HUD) an
  // action line is held for the HUD wherever it was typed.
  Choice NextChoice(const std::vector<std::string>& labels, bool takesActions = false);
  // The next line as text (a choice or a name), its comment and outer blanks removed: "" for an
  // empty line or "default"; nothing once the input has ended (or without one). At the terminal an
  // action line is text too (the HUD reads its actions so).
  std::optional<std::string> NextText();
  bool Ended() const { return (ended_ && !held_) || !source_; }
  bool HasInput() const { return static_cast<bool>(source_); }
  bool AtTerminal() const { return kind_ == Source::Terminal; }
  // An action line was read and waits for the HUD.
  bool HasHeldAction() const { return held_.has_value(); }
  // The held action line (then no longer held); nothing without one.
  std::optional<std::string> TakeAction();
  // The line starts with an action's word.
  static bool IsActionLine(std::string_view line);
  // "[A] [B], default or quit": what a question offering `labels` takes.
  static std::string Offered(const std::vector<std::string>& labels);

 private:
  // The next line without its comment and outer blanks; nothing at the end of the input. A line
  // of only a comment is skipped.
  std::optional<std::string> ReadLine();
  void Refuse(const std::string& line, const std::vector<std::string>& labels) const;

  LineSource source_;
  Source kind_ = Source::Script;
  Output refusals_;
  bool ended_ = false;
  std::optional<std::string> held_;
};

}  // namespace Lumaville
