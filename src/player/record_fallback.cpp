#include "player/record_fallback.hpp"

#include <cstddef>
#include <optional>
#include <vector>

#include "base/text.hpp"
#include "engine/debug.hpp"

namespace Lumaville {

namespace {

struct RecordPathStep {
  bool isIndex = false;
  std::string key;
  std::size_t index = 0;
};

// The steps of a path as lv::json::JsonError::Path writes it: names after '.', "[n]" indexes and
// "[\"...\"]" keys with '"' and '\' escaped by '\'. Nothing for "<root>" or a text of another form.
std::optional<std::vector<RecordPathStep>> RecordPathSteps(std::string_view path) {
  std::vector<RecordPathStep> steps;
  std::size_t i = 0;
  while (i < path.size()) {
    if (path[i] == '.') {
      if (steps.empty()) return std::nullopt;
      ++i;
    }
    if (i < path.size() && path[i] == '[') {
      ++i;
      if (i < path.size() && path[i] == '"') {
        ++i;
        RecordPathStep step;
        while (i < path.size() && path[i] != '"') {
          if (path[i] == '\\' && i + 1 < path.size()) ++i;
          step.key += path[i++];
        }
        if (i + 1 >= path.size() || path[i + 1] != ']') return std::nullopt;
        i += 2;
        steps.push_back(std::move(step));
      } else {
        RecordPathStep step{true};
        const std::size_t start = i;
        while (i < path.size() && path[i] >= '0' && path[i] <= '9') step.index = step.index * 10 + (path[i++] - '0');
        if (i == start || i >= path.size() || path[i] != ']') return std::nullopt;
        ++i;
        steps.push_back(std::move(step));
      }
      continue;
    }
    RecordPathStep step;
    while (i < path.size() && path[i] != '.' && path[i] != '[') step.key += path[i++];
    if (step.key.empty() || step.key == "<root>") return std::nullopt;
    steps.push_back(std::move(step));
  }
  if (steps.empty()) return std::nullopt;
  return steps;
}

// The member of that name, exactly or else without regard to letter case (as records that match
// names in any case read it).
boost::json::object::iterator FindRecordMember(boost::json::object& object, const std::string& key) {
  if (auto it = object.find(key); it != object.end()) return it;
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (lv::EqualsIgnoreCase(std::string_view(it->key().data(), it->key().size()), key)) return it;
  }
  return object.end();
}

}  // namespace

bool EraseJsonPath(boost::json::value& root, std::string_view path) {
  const std::optional<std::vector<RecordPathStep>> steps = RecordPathSteps(path);
  if (!steps) return false;
  boost::json::value* at = &root;
  for (std::size_t n = 0; n < steps->size(); ++n) {
    const RecordPathStep& step = (*steps)[n];
    const bool last = n + 1 == steps->size();
    if (step.isIndex) {
      boost::json::array* array = at->if_array();
      if (array == nullptr || step.index >= array->size()) return false;
      if (last) {
        (*array)[step.index] = nullptr;
        return true;
      }
      at = &(*array)[step.index];
    } else {
      boost::json::object* object = at->if_object();
      if (object == nullptr) return false;
      const auto it = FindRecordMember(*object, step.key);
      if (it == object->end()) return false;
      if (last) {
        object->erase(it);
        return true;
      }
      at = &it->value();
    }
  }
  return false;
}

void ReadRecordKeepingDefaults(std::string_view text, std::string_view what,
                               const std::function<void(const boost::json::value&)>& read) {
  boost::json::value json = lv::json::ParseValue(text);
  // Each pass takes one member out, so the passes end; the bound only guards a read that fails
  // again at a place it no longer finds.
  for (std::size_t pass = 0;; ++pass) {
    try {
      read(json);
      return;
    } catch (const lv::json::JsonError& error) {
      const std::string path = error.Path();
      if (pass >= 256 || !EraseJsonPath(json, path)) throw;
      lv::engine::Debug::LogWarning(std::string(what) + ": the value at " + path + " does not read (" + error.Reason() +
                                    "), it keeps its default");
    }
  }
}

}  // namespace Lumaville
