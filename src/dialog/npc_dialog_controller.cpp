/*
 * Runs an NPC conversation from greeting to end with two kinds of state side by side.
 * dialogueState_ tells what is shown (greeting, menu, quest line, choice, end), while the
 * StateManager tells whether the player may act: Processing blocks input, InputInterrupt runs
 * queued tasks, InputWaiting opens input again. Init gathers quests, lines and features and must
 * come before ShowDialog; ProcessDialog then fills the panel, the answer comes back to
 * RunCallback, and that picks the next step or ends. RunCallback and RunInterrupts test a
 * LifetimeToken after waiting, as the controller can be gone by then. The last functions tie a
 * controller to a character in the world.
 */
#include "dialog/npc_dialog_controller.hpp"

#include <algorithm>
#include <utility>

#include "core/color_utils.hpp"
#include "data/dialogue_master_data.hpp"
#include "data/game_database.hpp"
#include "data/npc_data_container.hpp"
#include "data/quest_data_container.hpp"
#include "data/records/npc_records.hpp"
#include "data/records/requirement_extension.hpp"
#include "data/shop_data_container.hpp"
#include "dialog/cutscene/cutscene_manager.hpp"
#include "dialog/dialog_town.hpp"
#include "dialog/npc_world_conversation.hpp"
#include "dialog/relationship/relationship.hpp"
#include "engine/debug.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/network_service.hpp"
#include "social/community/gift_const.hpp"
#include "inventory/gift_panel.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"
#include "world/npc_character.hpp"

namespace Lumaville {

namespace {

// A code that cannot be parsed gives all zeros, which the panel reads as "keep the row's default
// colour".
lv::engine::Color HtmlColor(std::string_view code) {
  return ColorUtils::ParseHtmlColor(code).value_or(lv::engine::Color{0, 0, 0, 0});
}

// The player's display name; "" (logged) before an account is known.
std::string PlayerDisplayName() {
  try {
    return NetworkService::GetMainPlayerDisplayName();
  } catch (const std::exception& e) {
    lv::engine::Debug::LogWarning(std::string("The conversation shows no player name: ") + e.what());
    return {};
  }
}

bool Holds(const std::vector<std::string>& keys, const std::string& key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// For log messages: the keys a and b give "[a,b]", an empty list gives "[]".
std::string Joined(const std::vector<std::string>& keys) {
  std::string text;
  for (const auto& key : keys) text += (text.empty() ? "" : ",") + key;
  return "[" + text + "]";
}

// The feature table of the NPC's conversation, none without an NPC or its conversation.
DialogFeatureManager* FeaturesOf(const NpcCharacter* npc) {
  NpcWorldConversation* conversation = NpcWorldConversation::Of(npc);
  return conversation != nullptr ? &conversation->Features() : nullptr;
}

}  // namespace

NpcDialogController::NpcDialogController() : NpcDialogController(DialogManager::Instance()) {}

// A controller destroyed in mid-conversation still ends it, so the manager keeps no pointer to it
// and the end actions run.
NpcDialogController::~NpcDialogController() {
  if (state_ || registered_) Dispose();
}

// For a talk with a character in the world. Quest ids and features are read once here and kept, so
// the menu shows them as they were at the last Init; without a character both lists are empty.
void NpcDialogController::Init(std::shared_ptr<const NpcData> npcData, NpcCharacter* npcCharacter) {
  startTalkInMatch_ = true;
  npcData_ = std::move(npcData);
  npcCharacter_ = npcCharacter;
  questUids_ = npcCharacter ? npcCharacter->QuestIds() : std::vector<std::uint32_t>();
  questDialogDict_ = dialogs_.GetDialogDict(questUids_);
  const DialogFeatureManager* features = FeaturesOf(npcCharacter);
  npcFeatures_ = features != nullptr ? features->GetAvailableFeature() : std::vector<std::string>();
}

// For a talk about one quest without a character: no features, no daily reward and no item
// balloons. ShowDialog overwrites SelectedQuest with its own argument, so the quest has to be
// passed there as well.
void NpcDialogController::Init(std::shared_ptr<const NpcData> npcData, std::uint32_t questUid) {
  startTalkInMatch_ = false;
  npcData_ = std::move(npcData);
  npcCharacter_ = nullptr;
  SelectedQuest = dialogs_.Quests() ? dialogs_.Quests()->Quest(questUid) : std::nullopt;
  questUids_ = {questUid};
  questDialogDict_ = dialogs_.GetDialogDict(questUids_);
  npcFeatures_.clear();
}

// Empty when no conversation is running.
std::optional<NpcDialogController::StateProcess> NpcDialogController::processState() const {
  if (!state_) return std::nullopt;
  return state_->Current();
}

// Does nothing once the machine is gone, so code that runs on after Dispose may still call it.
void NpcDialogController::ChangeState(StateProcess state) {
  if (!state_) return;
  // Leaving for a shop or the gift screen ends the conversation; the machine goes with it.
  if (state == StateProcess::Dispose) {
    Dispose();
    return;
  }
  state_->Change(state);
}

void NpcDialogController::BlockUserInput() {
  if (dialog_) dialog_->SetInteractionEnabled(false);
}

void NpcDialogController::UnblockUserInput() {
  if (dialog_) dialog_->SetInteractionEnabled(true);
}

// Starts a conversation on the panel, ending a running one first. That Dispose resets
// SelectedQuest before the quest argument is copied, so the argument must not point into it. With
// no NPC data or no panel the old conversation is still ended, but no new one starts.
void NpcDialogController::ShowDialog(std::shared_ptr<const NpcData> npcData, NpcDialog* panel, const DialogQuest* quest,
                                     DialogueState state) {
  dialog_ = panel;
  if (state_) {
    state_.reset();
    Dispose();
  }
  npcData_ = std::move(npcData);
  if (!npcData_ || !panel) return;
  // The panel can outlive the controller, so the handler tests the token before it touches this.
  panel->OnCloseButtonClick = [this, alive = AliveToken()] {
    if (alive) Dispose();
  };
  state_ = std::make_unique<StateManager<StateProcess>>();
  state_->AddEnterMessage(StateProcess::Processing, [this] { BlockUserInput(); });
  // Entering this state starts the queue, and the queue itself moves the machine on to
  // InputWaiting when it is empty.
  state_->AddEnterMessage(StateProcess::InputInterrupt, [this] { RunInterrupts(this, AliveToken()).Forget(); });
  state_->AddEnterMessage(StateProcess::InputWaiting, [this] { UnblockUserInput(); });
  if (startTalkInMatch_) Relationship::CheckDailyReward(*npcData_);
  dialogueState_ = state;
  SelectedQuest = quest ? std::optional<DialogQuest>(*quest) : std::nullopt;
  dialogs_.RegisterCurrentDialog(npcData_->id, this);
  registered_ = true;
  shopIds_.clear();
  DialogTown::Database().ShopDataContainer().TryGetNpcShopId(npcData_->id, shopIds_);
  // Descending order, which is also the order of the menu rows: "item_a" comes before
  // "exchange_a".
  std::sort(shopIds_.begin(), shopIds_.end(), std::greater<>());
  // The close button stays off until the greeting has been answered; RunCallback turns it on for
  // the menu.
  panel->SetActiveCloseButton(false);
  if (dialogueState_ != DialogueState::Sequence) {
    ProcessDialog();
    return;
  }
  // A conversation that starts with a quest line has to find that line first; the other states do
  // not need current_ for their first rows.
  current_ = GetCurrentAvailableDialog();
  if (current_) ProcessDialog();
}

// Shows the step dialogueState_ stands for. It is called again for each new step, after
// dialogueState_ and current_ have been set.
void NpcDialogController::ProcessDialog() {
  if (!dialog_ || !npcData_) return;
  std::string speakerId;
  bool npcSpeak = true;
  std::vector<NpcDialogItem> rows = GetDialogMessageItem(speakerId, npcSpeak);
  // The system speaker and the player have no portrait. A choice counts as spoken by the player,
  // so it hides the portrait and shows the player's name.
  if (npcSpeak && speakerId != SystemNpc) {
    dialog_->SetAvatarAnimation(speakerId);
  } else {
    dialog_->HideAvatar();
  }
  const std::string name = npcSpeak ? LocalizationSystem::GetNpcName(speakerId) : PlayerDisplayName();
  const bool tappable = dialogueState_ == DialogueState::MenuSelect || dialogueState_ == DialogueState::Choice;
  dialog_->Setup(name, rows, speakerId, tappable, [this, alive = AliveToken()](int index) {
    if (alive) ProcessDialogCallback(index);
  });
  // Comes after Setup, because the end of the interrupt run opens the panel for input and the new
  // rows must be there by then.
  ChangeState(StateProcess::InputInterrupt);
}

// Input is blocked before the answer is worked on, so a second tap is refused while quest progress
// is being saved. An index of -1 means the next button, or a step taken without the player.
void NpcDialogController::ProcessDialogCallback(int index) {
  ChangeState(StateProcess::Processing);
  RunCallback(this, AliveToken(), index).Forget();
}

// Works on the answer and chooses the next step. It is static and tests the token after waiting,
// before self is used again. Cases that show something themselves return early; the others break
// with next either set, which continues the talk, or null, which ends it.
lv::engine::Task<void> NpcDialogController::RunCallback(NpcDialogController* self, lv::core::LifetimeToken alive, int index) {
  std::shared_ptr<DialogueMasterData> next;
  switch (self->dialogueState_) {
    case DialogueState::First:
      if (self->dialog_) self->dialog_->SetActiveCloseButton(true);
      // An NPC with no menu to show is done after the greeting: the state becomes End and a second
      // pass through this function closes the conversation.
      if (self->OffersNothing()) {
        self->dialogueState_ = DialogueState::End;
        self->ProcessDialogCallback(-1);
      } else {
        self->dialogueState_ = DialogueState::MenuSelect;
        self->ProcessDialog();
      }
      co_return;
    case DialogueState::MenuSelect: {
      const bool shown = co_await self->CallbackMenuSelect(index);
      // A shop, the gift screen or a closing feature has disposed the conversation by now; state_
      // is then null and nothing more may be shown.
      if (!alive || !self->state_) co_return;
      if (shown) {
        self->ProcessDialog();
        if (self->dialog_) self->dialog_->SetActiveCloseButton(false);
      }
      co_return;
    }
    case DialogueState::Choice: {
      // The same keys give the same list in the same order as the shown rows, so the index fits.
      // The chosen answer becomes the current line and falls through, to be saved like a spoken
      // line.
      const auto choices = self->GetChoicesFromAcceptKey(self->choicesaveKey_);
      if (index >= 0 && static_cast<std::size_t>(index) < choices.size()) self->current_ = choices[index];
      [[fallthrough]];
    }
    case DialogueState::Sequence: {
      // False ends the conversation, since next then stays null.
      const bool goOn = co_await CheckQuestProgress(self, alive);
      if (!alive || !self->state_) co_return;
      if (goOn) {
        // Looked up after the progress is saved and before the event runs. The event belongs to
        // current_, the line just finished, not to next.
        next = self->GetNextAvailableDialog();
        co_await ProcessDialogEvent(self, self->current_);
        if (!alive || !self->state_) co_return;
        // Listeners also get a null line, when the quest has nothing further to say.
        self->dialogs_.OnDialogProgress.Invoke(next);
      }
      break;
    }
    case DialogueState::End:
      break;
  }
  if (next) {
    if (next->StatusValue() == QuestDialogStatus::Choice.value) {
      // The answers to a choice are the lines that require the save keys of the line before it, so
      // those keys are taken before current_ moves on to next.
      self->choicesaveKey_ = self->current_ ? self->current_->saveKeys : std::vector<std::string>();
      self->dialogueState_ = DialogueState::Choice;
    } else {
      self->dialogueState_ = DialogueState::Sequence;
    }
    self->current_ = next;
    self->ProcessDialog();
    co_return;
  }
  self->dialogueState_ = DialogueState::End;
  // After Dispose this function works on locals alone, as the end actions run in there.
  lv::engine::Ref<NpcDialog> panel = self->dialog_;
  self->Dispose();
  SceneNavigator* navigator = DialogTown::Navigator();
  // Back is called just when the dialog is the top node; if an end action has opened another
  // screen, Back would close that one instead.
  if (navigator && panel && !navigator->IsStackEmpty() && navigator->GetCurrentNode().node == Node::NpcDialog) {
    navigator->Back();
  }
}

// Starts the queue at once only if the player is being waited for. During Processing the task
// stays queued until the next step is shown, and a queue already running picks it up in its loop.
void NpcDialogController::QueuingInterrupt(Interrupt interrupt) {
  interrupts_.push_back(std::move(interrupt));
  if (state_ && state_->Current() == StateProcess::InputWaiting) ChangeState(StateProcess::InputInterrupt);
}

// Runs the queued tasks one after another in the order they came, with input blocked, then opens
// input. The flag at the top keeps a second loop from starting while one is waiting.
lv::engine::Task<void> NpcDialogController::RunInterrupts(NpcDialogController* self, lv::core::LifetimeToken alive) {
  if (self->runningInterrupts_) co_return;
  self->runningInterrupts_ = true;
  self->BlockUserInput();
  while (alive && self->state_ && !self->interrupts_.empty()) {
    // Taken out of the queue before waiting, because Dispose may clear the queue or new tasks may
    // be added meanwhile.
    Interrupt interrupt = std::move(self->interrupts_.front());
    self->interrupts_.pop_front();
    bool ok = false;
    std::exception_ptr failure;
    try {
      // The call stands inside the try as well, so a task that throws while it is being created is
      // handled like one that fails later.
      lv::engine::Task<bool> task = interrupt.task();
      ok = co_await std::move(task);
    } catch (...) {
      failure = std::current_exception();
    }
    // The exception was only stored above, so that this test comes before the logging, which uses
    // self. A failed task runs neither onSuccess nor onFail.
    if (!alive) co_return;
    if (failure) {
      // A failing interrupt is logged; the next one runs.
      try {
        std::rethrow_exception(failure);
      } catch (const std::exception& e) {
        self->LogError(std::string("An interrupt of the conversation failed: ") + e.what());
        lv::engine::Debug::LogWarning(std::string("An interrupt of the conversation failed: ") + e.what());
      } catch (...) {
        lv::engine::Debug::LogWarning("An interrupt of the conversation failed");
      }
      continue;
    }
    if (ok && interrupt.onSuccess) interrupt.onSuccess();
    if (!ok && interrupt.onFail) interrupt.onFail();
  }
  if (!alive) co_return;
  self->runningInterrupts_ = false;
  // Entering InputWaiting is what unblocks the panel.
  if (self->state_) self->state_->Change(StateProcess::InputWaiting);
}

// Ends the conversation and may be called repeatedly: the fields are cleared on every call, but
// the part after the wasRunning test runs once per conversation. npcData_ and dialog_ stay set.
void NpcDialogController::Dispose() {
  const bool wasRunning = state_ != nullptr || registered_;
  state_.reset();
  current_.reset();
  next_.reset();
  interrupts_.clear();
  runningInterrupts_ = false;
  if (!wasRunning) return;
  // Reset before the end actions run, so a Dispose called from one of them stops at the test
  // above.
  registered_ = false;
  SelectedQuest.reset();
  DialogManager& dialogs = dialogs_;
  // Progress listeners last for one conversation and are dropped here.
  dialogs.OnDialogProgress.clear();
  // If another controller has registered since, its entry is left alone.
  if (dialogs.CurrentDialogController() == this) dialogs.UnregisterCurrentDialog();
  LogWarning("DISPOSE controller");
  if (dialog_) dialog_->OnCloseButtonClick = nullptr;
  // Last, so the end actions find this conversation closed and unregistered.
  dialogs.OnEndDialog.RunAndClear();
}

// True when the NPC has no gift row, quest, shop or feature to list. It needs npcData_, which
// ShowDialog has checked.
bool NpcDialogController::OffersNothing() const {
  return !npcData_->isShowInRelation && questUids_.empty() && shopIds_.empty() && npcFeatures_.empty();
}

// --- the lines -------------------------------------------------------------------------------------------

const DialogLines* NpcDialogController::QuestLines() const {
  // The lines of the selected quest, or null without a quest, a dictionary or an entry for it. The
  // result points into questDialogDict_, so it must not be kept beyond the next Init.
  if (!SelectedQuest || !questDialogDict_) return nullptr;
  const auto it = questDialogDict_->find(SelectedQuest->questId);
  return it == questDialogDict_->end() ? nullptr : &it->second;
}

// The quest's lines that start at this NPC, in quest order. Positions in this list differ from
// those in QuestLines, so an index from one must not be used in the other.
DialogLines NpcDialogController::NpcLines() const {
  DialogLines lines;
  const DialogLines* all = QuestLines();
  if (!all || !npcData_) return lines;
  for (const auto& line : *all) {
    if (line->npcStart == npcData_->id) lines.push_back(line);
  }
  return lines;
}

std::shared_ptr<DialogueMasterData> NpcDialogController::FindDialogFromExistingSaveKey(std::size_t start,
                                                                                        const DialogLines& lines) {
  // Set once a line with requirements has been passed without meeting them; from then on lines
  // without requirements are skipped. Of the lines "unmet, none, met" the third is returned, while
  // "none, met" gives the first. A start at or past the end gives null.
  bool skipEmpty = false;
  if (start < lines.size()) {
    Log("find dialog from existing key: startAt " + std::to_string(start) + ", " + lines[start]->dialogueId +
        " (skipEmpty=false) -->");
  }
  for (std::size_t i = start; i < lines.size(); ++i) {
    const auto& line = lines[i];
    if (line->requirements.empty()) {
      if (!skipEmpty) return line;
      continue;
    }
    const bool met = DialogManager::CheckRequirements(line->requirements);
    skipEmpty = true;
    if (met) {
      Log("Met dialog reqs i=" + std::to_string(i) + " " + line->dialogueId);
      return line;
    }
  }
  return nullptr;
}

// Finds the line at which the selected quest goes on. Without stored keys the search starts at the
// NPC's first line. With them, the start is the line of the met quest condition or, failing that,
// the first line whose requirements pass; FindDialogFromExistingSaveKey then searches from there.
std::shared_ptr<DialogueMasterData> NpcDialogController::GetCurrentAvailableDialog() {
  if (!SelectedQuest || !dialogs_.Quests()) return nullptr;
  const DialogLines* questLines = QuestLines();
  const DialogLines npcLines = NpcLines();
  if (!questLines) return nullptr;
  DialogQuests& quests = *dialogs_.Quests();
  const std::vector<std::string>* held = quests.CurrentDialogKeys(SelectedQuest->questId);
  long start = 0;
  const auto positionOf = [&npcLines](const auto& test) -> long {
    for (std::size_t i = 0; i < npcLines.size(); ++i) {
      if (test(npcLines[i])) return static_cast<long>(i);
    }
    return -1;
  };
  if (held) {
    std::string conditionId;
    const bool met = quests.CheckQuestCondition(SelectedQuest->uid, conditionId);
    bool found = false;
    if (met && !conditionId.empty()) {
      start = positionOf([&conditionId](const auto& line) { return line->questConditionId == conditionId; });
      found = start > 0;
    }
    if (!found) {
      const auto passes = [&quests](const auto& line) {
        return !line->requirements.empty() && quests.CheckRequirements(line->requirements);
      };
      // Searched in the whole quest, as the matching line may start at another NPC; start below is
      // its counterpart among this NPC's lines and is -1 if there is none.
      const auto k = std::find_if(questLines->begin(), questLines->end(), passes);
      if (k == questLines->end()) {
        LogError("Cannot find current dialog from latest dialog key: " + SelectedQuest->questId);
        return nullptr;
      }
      start = positionOf(passes);
      // A choice cannot be shown directly, because choicesaveKey_ is filled when RunCallback
      // passes from a line to it. So the first NPC line whose save keys are all held is shown
      // instead. Lines with no save keys are left out, since all_of is true for an empty list.
      if ((*k)->StatusValue() == QuestDialogStatus::Choice.value) {
        for (const auto& line : npcLines) {
          const bool all = !line->saveKeys.empty() && std::all_of(line->saveKeys.begin(), line->saveKeys.end(),
                                                                 [held](const std::string& key) { return Holds(*held, key); });
          if (all) return line;
        }
      }
      if (start < 0) {
        LogError(npcData_->id + " " + LocalizationSystem::GetNpcName(npcData_->id) +
                 ": doesn't have dialog for save key " + Joined(*held) + ". Please check!!");
        start = 0;
      }
    }
  }
  auto line = FindDialogFromExistingSaveKey(static_cast<std::size_t>(start), npcLines);
  if (line) Log("Get current = " + line->dialogueId + " (from null)");
  return line;
}

// Continues after the current line: at position 2 the search starts at 3, and after the last line
// it finds nothing and the conversation ends. A line marked shouldClose ends it at once.
std::shared_ptr<DialogueMasterData> NpcDialogController::GetNextAvailableDialog() {
  if (!current_) {
    LogError("Current cannot be null! Please check dialog sequence.");
    return nullptr;
  }
  if (current_->shouldClose) {
    dialogueState_ = DialogueState::End;
    return nullptr;
  }
  const DialogLines npcLines = NpcLines();
  std::size_t start = 0;
  for (std::size_t i = 0; i < npcLines.size(); ++i) {
    // Compared by pointer, so current_ has to come from the same dictionary. An answer that does
    // not start at this NPC is not found, and the search then begins at the top.
    if (npcLines[i] == current_) {
      start = i + 1;
      break;
    }
  }
  return FindDialogFromExistingSaveKey(start, npcLines);
}

std::vector<std::shared_ptr<DialogueMasterData>> NpcDialogController::GetChoicesFromAcceptKey(
    const std::vector<std::string>& keys) {
  std::vector<std::shared_ptr<DialogueMasterData>> choices;
  const DialogLines* lines = QuestLines();
  if (!lines) return choices;
  for (const auto& line : *lines) {
    // Taken from all lines of the quest, not just this NPC's. A line without requirements does not
    // count as an answer.
    if (!line->requirements.empty() && RequirementExtension::DoRequireAllKeys(&line->requirements, &keys)) {
      choices.push_back(line);
    }
  }
  return choices;
}

lv::engine::Task<bool> NpcDialogController::CheckQuestProgress(NpcDialogController* self,
                                                              [[maybe_unused]] lv::core::LifetimeToken alive) {
  DialogQuests* quests = self->dialogs_.Quests();
  if (!self->current_ || !self->SelectedQuest || !quests) co_return false;
  std::shared_ptr<DialogueMasterData> current = self->current_;
  const std::uint32_t uid = self->SelectedQuest->uid;
  const DialogLines* shown = self->QuestLines();
  // The lines, the current line and the quest uid are copied before the wait, so a Dispose in
  // between does not take them away; self is not used after it.
  DialogLines lines = shown ? *shown : DialogLines();
  const bool goOn = co_await quests->SaveLineProgress(std::move(current), uid, std::move(lines));
  co_return goOn;
}

lv::engine::Task<void> NpcDialogController::ProcessDialogEvent(NpcDialogController* self,
                                                               std::shared_ptr<DialogueMasterData> line) {
  if (!line || line->dialogEvent != DialogEvent::PlayCutscene) co_return;
  // The cutscene needs two parameters, the asset and the scene; with fewer the event is logged and
  // skipped, and the talk goes on.
  if (line->eventParameters.size() < 2) {
    self->LogWarning("ProcessDialogEvent incorrect parameters");
    co_return;
  }
  const std::string assetId = line->eventParameters[0];
  const std::string sceneId = line->eventParameters[1];
  if (SceneNavigator* navigator = DialogTown::Navigator()) co_await navigator->FadeInAsync();
  CutsceneManager* cutscenes = CutsceneManager::Current();
  if (cutscenes == nullptr) {
    // Outside a main scene there is nothing to stage the cutscene on: as for an unknown asset.
    lv::engine::Debug::LogError("Couldn't find cutsceneAssetId: " + assetId);
    // No cutscene will run, so the fade started above is undone here.
    if (SceneNavigator* navigator = DialogTown::Navigator()) navigator->FadeOut(nullptr);
    co_return;
  }
  // Not waited for: the conversation moves on while the cutscene plays.
  cutscenes->PlayCutscene(assetId, sceneId).Forget();
}

// --- the menu and the messages ------------------------------------------------------------------

std::vector<NpcDialogItem> NpcDialogController::GetDialogMessageItem(std::string& speakerId, bool& npcSpeak) {
  // The NPC is the speaker by default; a quest line or a choice replaces it.
  speakerId = npcData_ ? npcData_->id : std::string();
  npcSpeak = true;
  switch (dialogueState_) {
    case DialogueState::First:
      return GetFirstDialogMessage();
    case DialogueState::MenuSelect:
      return GetMenuMessage();
    case DialogueState::Sequence:
      return GetSequenceMessage(speakerId, npcSpeak);
    case DialogueState::Choice:
      npcSpeak = false;
      return GetChoiceMessage(speakerId);
    case DialogueState::End:
      break;
  }
  return {};
}

void NpcDialogController::RefreshShownNpc() {
  if (dialog_ && npcData_) dialog_->SetAvatarAnimation(npcData_->id);
}

std::string NpcDialogController::GetGreetingDialog() const {
  if (!npcData_) return {};
  // The container gives the step's greeting already in the current language.
  return DialogTown::Database().NpcDataContainer().GetCurrentRelationshipDialog(
      npcData_->relationshipId, Relationship::GetRelationshipPoint(npcData_->relationshipId));
}

std::vector<NpcDialogItem> NpcDialogController::GetFirstDialogMessage() {
  NpcDialogItem row;
  row.message = GetGreetingDialog();
  row.color = HtmlColor(ColorNpcTalk);
  return {row};
}

// Builds the menu in a fixed order: shops, quests, features, gift. GetMenuMessage draws from this
// list and CallbackMenuSelect looks the tapped index up in a fresh one, so both must get the same
// result. With two shops, one quest and one feature, index 2 is the quest and index 4 the gift.
std::vector<NpcDialogController::MenuEntry> NpcDialogController::MenuEntries() const {
  std::vector<MenuEntry> entries;
  for (const std::string& shop : shopIds_) entries.push_back({MenuEntry::Kind::Shop, shop, 0});
  DialogQuests* quests = dialogs_.Quests();
  for (const std::uint32_t uid : questUids_) {
    const std::optional<DialogQuest> master = quests ? quests->Quest(uid) : std::nullopt;
    // An id the quests do not know gets no row; neither does the tutorial quest once it is
    // finished.
    if (!master) continue;
    if (master->questId == DialogQuests::TutorialQuestId && quests->IsFinished(master->questId)) continue;
    entries.push_back({MenuEntry::Kind::Quest, master->questId, uid});
  }
  for (const std::string& feature : npcFeatures_) entries.push_back({MenuEntry::Kind::Feature, feature, 0});
  if (npcData_ && npcData_->isShowInRelation) entries.push_back({MenuEntry::Kind::Gift, std::string(), 0});
  return entries;
}

std::vector<NpcDialogItem> NpcDialogController::GetMenuMessage() {
  std::vector<NpcDialogItem> rows;
  DialogQuests* quests = dialogs_.Quests();
  for (const MenuEntry& entry : MenuEntries()) {
    NpcDialogItem row;
    row.id = entry.id;
    switch (entry.kind) {
      case MenuEntry::Kind::Shop:
        row.message = "<B>● " + LocalizationSystem::GetShopTitle(entry.id) + "</B>";
        row.color = HtmlColor(entry.id.find("exchange_") != std::string::npos ? "#8a5cd6" : "#4a7fc1");
        break;
      case MenuEntry::Kind::Quest: {
        row.message = "<B>● " + LocalizationSystem::GetQuestTitle(entry.id) + "</B>";
        row.color = HtmlColor("#d9822b");
        // A quest entry is listed only by the quests, so they are there to name its icon.
        if (quests) row.sprite = "icon_Quest_" + quests->StatusIconName(npcData_->id, entry.questUid);
        break;
      }
      case MenuEntry::Kind::Feature: {
        const DialogFeatureManager* features = FeaturesOf(npcCharacter_);
        const DialogFeatureCheck check =
            features != nullptr ? features->CheckFeatureAvailable(entry.id) : DialogFeatureCheck{};
        row.message = "<B>● " + LocalizationSystem::GetText("npc_feature_" + entry.id) + "</B>";
        // A feature with a reason against it is still listed, with the reason in smaller type
        // behind its name.
        if (!check.reason.empty()) row.message += " <size=70%>(" + check.reason + ")</size>";
        row.color = check.color;
        break;
      }
      case MenuEntry::Kind::Gift:
        row.message = "<B>● " + LocalizationSystem::GetText("dialog_offerGift");
        if (Relationship::IsMaxRelationPoint(npcData_->relationshipId)) row.message += " (MAX)";
        row.message += "</B>";
        row.color = HtmlColor("#e0559b");
        break;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<NpcDialogItem> NpcDialogController::GetSequenceMessage(std::string& speakerId, bool& npcSpeak) {
  if (!current_) return {};
  speakerId = current_->npcId;
  npcSpeak = current_->npcId != PlayerTalkerId;
  // In a talk with a world character, the last balloon entry is also shown over its head, as the
  // item id and amount, such as "x3" for three.
  if (startTalkInMatch_ && npcCharacter_ && current_->balloons && !current_->balloons->empty()) {
    const auto& [itemId, amount] = *current_->balloons->rbegin();
    npcCharacter_->ShowEventDialogMessage(itemId + " x" + std::to_string(amount), 3600.0f);
  }
  const std::string text = LocalizationSystem::GetQuestDialog(current_->dialogueId);
  LogWarning(current_->dialogueId + " >> " + text);
  NpcDialogItem row;
  row.id = current_->questId;
  row.message = text;
  row.color = HtmlColor(npcSpeak ? ColorNpcTalk : ColorPlayerTalk);
  return {row};
}

std::vector<NpcDialogItem> NpcDialogController::GetChoiceMessage(std::string& speakerId) {
  std::vector<NpcDialogItem> rows;
  const auto choices = GetChoicesFromAcceptKey(choicesaveKey_);
  // Passed to the panel as the speaker's id; the name shown is still the player's.
  if (!choices.empty()) speakerId = choices.front()->npcId;
  for (const auto& answer : choices) {
    std::string text;
    // The general texts are tried first, then the quest dialogs. A missing text is logged but
    // keeps its row, so the row positions still match the list of choices.
    if (!LocalizationSystem::TryGetText(answer->dialogueId, text) || text.empty()) {
      text = LocalizationSystem::GetQuestDialog(answer->dialogueId);
      if (text.empty()) LogError("Not Found message for " + answer->dialogueId);
    }
    NpcDialogItem row;
    row.id = answer->questId;
    row.message = "● " + text;
    row.color = HtmlColor(ColorPlayerTalk);
    rows.push_back(std::move(row));
  }
  return rows;
}

// Carries out the tapped menu entry. True tells RunCallback to show the next step if the
// conversation still exists; false means this function has already settled what follows.
lv::engine::Task<bool> NpcDialogController::CallbackMenuSelect(int index) {
  const std::vector<MenuEntry> entries = MenuEntries();
  // This also covers -1. The menu stays as it is and takes input again.
  if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) {
    ChangeState(StateProcess::InputWaiting);
    co_return false;
  }
  const MenuEntry entry = entries[static_cast<std::size_t>(index)];
  SceneNavigator* navigator = DialogTown::Navigator();
  switch (entry.kind) {
    case MenuEntry::Kind::Shop:
      // The conversation ends before the navigator replaces its panel; entry is a local copy and
      // outlives it.
      ChangeState(StateProcess::Dispose);
      if (navigator) {
        // Tests for the prefix: "exchange_a" opens the exchange shop, "item_a" the ordinary one.
        const bool exchange = entry.id.rfind("exchange_", 0) == 0;
        // The item shop and the exchange shop open the shop the row names.
        navigator->CloseAndOpenNewNode(exchange ? Node::ExchangeShop : Node::Shop, nullptr,
                                       SceneNavigator::ShopParameters(entry.id));
      }
      co_return true;
    case MenuEntry::Kind::Quest:
      SelectedQuest = dialogs_.Quests() ? dialogs_.Quests()->Quest(entry.questUid) : std::nullopt;
      dialogueState_ = DialogueState::Sequence;
      current_ = GetCurrentAvailableDialog();
      if (!current_) {
        // The quest has nothing to say here: the conversation ends.
        dialogueState_ = DialogueState::End;
        // Starts a pass that disposes the conversation and closes the panel; returning false keeps
        // the caller from showing anything more.
        ProcessDialogCallback(-1);
        co_return false;
      }
      co_return true;
    case MenuEntry::Kind::Feature: {
      const DialogFeatureManager* features = FeaturesOf(npcCharacter_);
      const DialogFeatureCheck check =
          features != nullptr ? features->CheckFeatureAvailable(entry.id) : DialogFeatureCheck{};
      // Asked again at the tap, because the check made for the menu only decided how the row
      // looks. A refusal shows the reason and leaves the menu open.
      if (!check.available) {
        NavigatorState::ShowNotification(check.reason, true, true);
        ChangeState(StateProcess::InputWaiting);
        co_return false;
      }
      lv::engine::Ref<NpcDialog> panel = dialog_;
      const bool closes = features->ClosesDialog(entry.id);
      // The dialog is closed before the feature runs, so Back cannot remove a screen the feature
      // opens.
      if (closes) {
        Dispose();
        if (navigator) navigator->Back();
      }
      features->ProcessFeature(entry.id, panel.Get());
      co_return true;
    }
    case MenuEntry::Kind::Gift:
      OpenGift();
      co_return true;
  }
  co_return false;
}

void NpcDialogController::OpenGift() {
  // Copied, because the callback below may run after this function has returned.
  const std::string npcId = npcData_->id;
  ChangeState(StateProcess::Dispose);
  SceneNavigator* navigator = DialogTown::Navigator();
  if (!navigator) return;
  navigator->CloseAndOpenNewNode(Node::Gift, [npcId](NavigationNode* node) {
    if (auto* panel = dynamic_cast<GiftPanel*>(node)) {
      panel->Init(GiftConst::eGiftTarget::NPCs, nullptr, std::vector<std::string>{npcId});
    }
  });
}

// The three log functions write to the quests' log and drop the text when there are no quests.
void NpcDialogController::Log(std::string_view text) const {
  if (DialogQuests* quests = dialogs_.Quests()) quests->Log(text);
}

void NpcDialogController::LogWarning(std::string_view text) const {
  if (DialogQuests* quests = dialogs_.Quests()) quests->LogWarning(text);
}

void NpcDialogController::LogError(std::string_view text) const {
  if (DialogQuests* quests = dialogs_.Quests()) quests->LogError(text);
}

// Loads the character's quests, lines and features without showing anything.
void NpcWorldConversation::Prepare(NpcCharacter& npc) { controller_.Init(npc.GetNpcData(), &npc); }

void NpcWorldConversation::Show(NpcCharacter& npc, NavigationNode* panel) {
  auto* dialog = dynamic_cast<NpcDialog*>(panel);
  if (dialog == nullptr) return;
  // Repeated at each opening, so the menu reflects the quests and features of this moment and not
  // those of Prepare.
  controller_.Init(npc.GetNpcData(), &npc);
  controller_.ShowDialog(npc.GetNpcData(), dialog, nullptr, NpcDialogController::DialogueState::First);
}

// Null without a character, without a conversation, or when its conversation is of another type.
NpcWorldConversation* NpcWorldConversation::Of(const NpcCharacter* npc) {
  return npc != nullptr ? dynamic_cast<NpcWorldConversation*>(npc->Conversation()) : nullptr;
}

std::unique_ptr<NpcConversation> NpcWorldConversation::Make() { return std::make_unique<NpcWorldConversation>(); }

}  // namespace Lumaville
