/*
 * Adds one option to the caller's table, whose handler passes its text to the log output and turns
 * a refusal into an exception.
 */
#pragma once
// "--log-level LEVEL" of both programs: the lowest level their log writes (engine/log_output.hpp).
#include <stdexcept>
#include <string>

#include "apps/option_table.hpp"
#include "engine/log_output.hpp"

namespace Lumaville {

inline void AddLogLevelOption(OptionTable& table) {
  table.Value("--log-level", "LEVEL",
              "the lowest level the log writes: trace, debug, info, warning, error, critical or off "
              "(default info; SPDLOG_LEVEL in the environment sets it too)",
              [](const std::string& level) {
                // SetLevel alone decides which names count; the help and the message repeat them
                // as plain text, so change all three together.
                if (!lv::engine::LogOutput::SetLevel(level)) {
                  throw std::invalid_argument(
                      "--log-level needs trace, debug, info, warning, error, critical or off, not \"" + level + "\"");
                }
              });
}

}  // namespace Lumaville
