#pragma once
// The dialogue rows of the local file "Data/DialogueLoadedData" (RawDialogData) and the dialogue
// line the dialog manager plays (DialogueMasterData): a row numbered within its quest's lines, with
// the keys it requires, the keys it saves, its status number and its item bubble.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json.hpp"
#include "data/records/base_quest_condition.hpp"

namespace Lumaville {

// The keys a row saves: a JSON array, a lone text as one key, "" or null as none.
struct DialogKeyList : std::vector<std::string> {
  using std::vector<std::string>::vector;
};

// A row's step: a number or a text, kept as its text.
struct DialogStepText : std::string {
  using std::string::string;
  DialogStepText(std::string text) : std::string(std::move(text)) {}  // NOLINT: implicit, a text
};

}  // namespace Lumaville

namespace lv::json {
template <>
struct JsonConverter<::Lumaville::DialogKeyList> {
  static void Read(const boost::json::value& json, ::Lumaville::DialogKeyList& out, ReadContext& ctx);
  static void Write(const ::Lumaville::DialogKeyList& in, boost::json::value& out, WriteContext& ctx);
};
template <>
struct JsonConverter<::Lumaville::DialogStepText> {
  static void Read(const boost::json::value& json, ::Lumaville::DialogStepText& out, ReadContext& ctx);
  static void Write(const ::Lumaville::DialogStepText& in, boost::json::value& out, WriteContext& ctx);
};
}  // namespace lv::json

namespace Lumaville {

struct RawDialogData {
  std::string dialogueId;
  std::string questId;
  DialogStepText step;
  std::string npcStart;
  std::string npcId;
  std::string status;
  std::string faceEmo;
  std::string action;
  std::string vfx;
  std::string balloonKey;
  std::int32_t onDialogEvent = 0;
  std::vector<std::string> eventParameters;
  std::vector<std::string> requiredDialogKeys;
  std::string requiredQuestConditionId;
  DialogKeyList acceptKeys;
  bool shouldClose = false;
};
LV_JSON_STRUCT(RawDialogData, (),
               (dialogueId, questId, step, npcStart, npcId, status, faceEmo, action, vfx, balloonKey, onDialogEvent,
                eventParameters, requiredDialogKeys, requiredQuestConditionId, acceptKeys, shouldClose))

// What a line starts when it has been read.
enum class DialogEvent : std::int32_t { None = 0, PlayCutscene = 1 };

// A key a dialogue line requires: a held dialog key (type DialogKey) or an amount of an item (type
// Item, compared with the condition's operator and value).
class DialogueRequirement : public BaseQuestCondition {
 public:
  static constexpr std::uint32_t ItemType = 2;
  static constexpr std::uint32_t DialogKeyType = 9;

  // One requirement per key that is not blank, in order.
  static std::vector<std::shared_ptr<BaseQuestCondition>> Convert(const std::vector<std::string>* rawKeys);
  // Always makes a DialogKey requirement; false (its key unset) for a blank key.
  static bool TryGetDialogKeyRequirement(const std::string* rawKey, std::shared_ptr<DialogueRequirement>& output);

  void Checking() override;
  using BaseCondition::Checking;
};

// One dialogue line: the row's texts (the row's members, so a member added to the row reaches the
// line), its position among the lines of its quest and what the dialog flow reads of it.
class DialogueMasterData : public RawDialogData {
 public:
  // The line of a row and its index within its quest; null for a missing row.
  static std::shared_ptr<DialogueMasterData> Convert(const RawDialogData* raw, std::int32_t index);
  // The balloon rule "key<op>amount" (the first of != <= >= < > = it holds): false for no rule.
  static bool TryGetBalloonDict(std::string_view text, std::string& key, std::int32_t& amount);

  // The QuestDialogStatus number of the row's status text (0 for an unknown text).
  std::uint32_t StatusValue() const { return statusValue; }

  std::string questConditionId;  // the quest condition the line belongs to ("" for none)
  std::vector<std::string> saveKeys;
  std::uint32_t statusValue = 0;
  DialogEvent dialogEvent = DialogEvent::None;
  std::int32_t index = 0;
  std::vector<std::shared_ptr<BaseQuestCondition>> requirements;
  std::optional<std::map<std::string, std::int32_t>> balloons;  // at most one item id -> amount
};

}  // namespace Lumaville
