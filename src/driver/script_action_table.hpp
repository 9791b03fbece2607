#pragma once
// The answer script's actions that run as tasks, one entry an action word: the entry reads a line
// of its action and makes the task that runs it (ScriptActions starts the task and runs it to its
// end or its backstop). The actions the object polls itself (travel, walk, wait, stay, picture) are
// not here. A new action is one entry of the table (script_action_table.cpp) calling a function of
// its family's script_*_actions pair, which acts through what a player touches.
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/script_print.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

// An action line as its entry reads it.
struct ScriptLine {
  std::string text;
  // The line's words, the action's word first.
  std::vector<std::string> words;
  ScriptPrint print;
  // The longest an action waits (real time).
  std::chrono::seconds limit{0};
  // Told the longest the action waits where that is longer than the limit.
  ScriptWaitLonger waitLonger;

  static std::vector<std::string> WordsOf(const std::string& text);
  std::size_t Size() const { return words.size(); }
  // The word at `index`; "" past the last.
  std::string Word(std::size_t index) const { return index < words.size() ? words[index] : std::string(); }
  // The text after the first `count` words ("" when there is none).
  std::string RestAfter(std::size_t count) const { return RestAfter(text, count); }
  static std::string RestAfter(const std::string& text, std::size_t count);
};

// The task that runs the line's action; none for a line that is not of the action's shape (the
// script says "Not an action: LINE"). A line refused with a reason is a task that prints it.
using ScriptTaskAction = std::optional<lv::engine::Task<void>> (*)(const ScriptLine& line);

// The table, by action word.
const std::map<std::string_view, ScriptTaskAction, std::less<>>& ScriptTaskActions();

// A task that prints one line and ends (the refusal of a line of the action's shape).
lv::engine::Task<void> ScriptSay(ScriptPrint print, std::string text);

}  // namespace Lumaville
