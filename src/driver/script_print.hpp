#pragma once
// What every answer-script action is handed: the way its lines go out (each is printed and seen by
// the script's "wait"), and, for an action that may wait longer than the script's limit, the way
// it says so to the backstop of its task.
#include <chrono>
#include <functional>
#include <string>

namespace Lumaville {

using ScriptPrint = std::function<void(const std::string& line)>;
using ScriptWaitLonger = std::function<void(std::chrono::seconds wait)>;

}  // namespace Lumaville
