/*
 * Converts raw dialogue rows into the lines used at run time and defines the JSON forms of their
 * key lists and step texts. Convert copies the raw record, then derives status, event,
 * requirements and balloon amounts from it. The requirements it builds hold dialogue keys, which
 * are checked against player state when Checking is called. A wrong JSON shape throws, whereas
 * balloon text that does not parse just leaves the line without balloons.
 */
#include "data/dialogue_master_data.hpp"

#include <array>

#include "base/text.hpp"
#include "data/player_state_hooks.hpp"
#include "data/quest_data_container.hpp"

namespace lv::json {

void JsonConverter<::Lumaville::DialogKeyList>::Read(const boost::json::value& json, ::Lumaville::DialogKeyList& out,
                                                     ReadContext&) {
  out.clear();
  if (const auto* text = json.if_string()) {
    // An empty text means no keys, not one empty key. Empty texts inside a list are kept.
    if (!text->empty()) out.emplace_back(text->c_str(), text->size());
    return;
  }
  const auto* list = json.if_array();
  if (!list) throw JsonError("expected a key text or a list of key texts");
  for (const auto& entry : *list) {
    const auto* key = entry.if_string();
    if (!key) throw JsonError("expected a key text in the list");
    out.emplace_back(key->c_str(), key->size());
  }
}

void JsonConverter<::Lumaville::DialogKeyList>::Write(const ::Lumaville::DialogKeyList& in, boost::json::value& out,
                                                      WriteContext&) {
  // The result is a list even for a single key, so "a" read as plain text is written back as
  // ["a"]. Sharing the storage of out lets the move below avoid a copy.
  boost::json::array list(out.storage());
  for (const auto& key : in) list.emplace_back(key);
  out = std::move(list);
}

void JsonConverter<::Lumaville::DialogStepText>::Read(const boost::json::value& json, ::Lumaville::DialogStepText& out,
                                                      ReadContext&) {
  if (const auto* text = json.if_string()) {
    out = ::Lumaville::DialogStepText(std::string(text->c_str(), text->size()));
  } else if (json.is_int64()) {
    out = ::Lumaville::DialogStepText(std::to_string(json.get_int64()));
  } else if (json.is_uint64()) {
    out = ::Lumaville::DialogStepText(std::to_string(json.get_uint64()));
  } else if (json.is_double()) {
    // The cast drops the fraction, so 2.9 becomes "2".
    out = ::Lumaville::DialogStepText(std::to_string(static_cast<long long>(json.get_double())));
  } else {
    throw JsonError("expected a step number or text");
  }
}

void JsonConverter<::Lumaville::DialogStepText>::Write(const ::Lumaville::DialogStepText& in, boost::json::value& out,
                                                       WriteContext&) {
  out = boost::json::string(in, out.storage());
}

}  // namespace lv::json

namespace Lumaville {

std::vector<std::shared_ptr<BaseQuestCondition>> DialogueRequirement::Convert(const std::vector<std::string>* rawKeys) {
  std::vector<std::shared_ptr<BaseQuestCondition>> requirements;
  if (rawKeys == nullptr) return requirements;
  for (const std::string& raw : *rawKeys) {
    std::shared_ptr<DialogueRequirement> requirement;
    if (TryGetDialogKeyRequirement(&raw, requirement)) requirements.push_back(std::move(requirement));
  }
  return requirements;
}

bool DialogueRequirement::TryGetDialogKeyRequirement(const std::string* rawKey,
                                                     std::shared_ptr<DialogueRequirement>& output) {
  // The output is set even when the key is blank and the result is false, so callers have to go by
  // the return value and not by the pointer.
  output = std::make_shared<DialogueRequirement>();
  output->type = DialogKeyType;
  if (rawKey == nullptr || lv::IsNullOrWhiteSpace(*rawKey)) return false;
  output->key = *rawKey;
  return true;
}

// An empty key counts as fulfilled. A type other than the two handled below leaves IsFulFilled as
// it was.
void DialogueRequirement::Checking() {
  const std::string keyText = key.ToString();
  if (keyText.empty()) {
    IsFulFilled = true;
    return;
  }
  if (type == ItemType) {
    Checking(PlayerStateHooks::GetItemAmount(keyText));
  } else if (type == DialogKeyType) {
    IsFulFilled = PlayerStateHooks::HasQuestProgressKey(keyText);
  }
}

bool DialogueMasterData::TryGetBalloonDict(std::string_view text, std::string& key, std::int32_t& amount) {
  // Two-character operators come first: if "<" were tried before "<=", "a<=3" would split into "a"
  // and "=3", and the number would not parse.
  static constexpr std::array<std::string_view, 6> kOperators = {"!=", "<=", ">=", "<", ">", "="};
  if (text.empty()) return false;
  std::string_view op;
  for (const std::string_view candidate : kOperators) {
    if (text.find(candidate) != std::string_view::npos) {
      op = candidate;
      break;
    }
  }
  if (op.empty()) return false;
  std::vector<std::string> parts;
  std::size_t from = 0;
  while (from <= text.size()) {
    const std::size_t at = text.find(op, from);
    const std::string_view part = text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from);
    // Empty pieces are dropped, so "=5" has one part and fails, while "a==5" still gives "a" and
    // 5. The operator itself is not returned: "a>=3" and "a<3" both give "a" and 3.
    if (!part.empty()) parts.emplace_back(part);
    if (at == std::string_view::npos) break;
    from = at + op.size();
  }
  if (parts.size() < 2) return false;
  try {
    std::size_t used = 0;
    const int value = std::stoi(parts[1], &used);
    // stoi stops at the first character that is not a digit, so this test is what rejects "3x".
    // The outputs are written only after it passes.
    if (used != parts[1].size()) return false;
    key = parts[0];
    amount = value;
    return true;
  } catch (const std::exception&) {
    // Reached when the amount has no leading number or does not fit an int.
    return false;
  }
}

std::shared_ptr<DialogueMasterData> DialogueMasterData::Convert(const RawDialogData* raw, std::int32_t index) {
  if (raw == nullptr) return nullptr;
  auto line = std::make_shared<DialogueMasterData>();
  static_cast<RawDialogData&>(*line) = *raw;
  line->index = index;
  line->questConditionId = raw->requiredQuestConditionId;
  line->saveKeys.assign(raw->acceptKeys.begin(), raw->acceptKeys.end());
  line->statusValue = QuestDialogStatus::GetQuestDialogStatus(raw->status).value;
  line->dialogEvent = static_cast<DialogEvent>(raw->onDialogEvent);
  line->requirements = DialogueRequirement::Convert(&raw->requiredDialogKeys);
  std::string balloonItem;
  std::int32_t amount = 0;
  if (TryGetBalloonDict(raw->balloonKey, balloonItem, amount)) {
    line->balloons.emplace();
    (*line->balloons)[balloonItem] = amount;
  }
  return line;
}

}  // namespace Lumaville
