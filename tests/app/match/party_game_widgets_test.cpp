// The party games' labelled widgets and room-list bases: the null-safe text holder, the one
// listener of a cleaned button, the length counter, switches that mirror each other once, and the
// panels' bindings of their buttons and inputs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "games/party/labelled_widgets.hpp"
#include "games/party/room_list_panel.hpp"
#include "support/ui_fixture.hpp"

namespace Lumaville {
namespace {

using lv::engine::GameObject;
namespace ui = lv::engine::ui;

// Makes loose widgets, each on a GameObject of its own, so hiding one leaves the others as they
// are.
class PartyGameWidgetsTest : public lv::test::UiFixture {
 protected:
  ui::Button* MakeButton(const std::string& name) { return GameObject::Create(name)->AddComponent<ui::Button>(); }
  ui::Text* MakeText(const std::string& name) { return GameObject::Create(name)->AddComponent<ui::Text>(); }

  SwitchButton* MakeSwitch(const std::string& name) {
    auto* s = GameObject::Create(name)->AddComponent<SwitchButton>();
    s->enableButton = MakeButton(name + ".on");
    s->disableButton = MakeButton(name + ".off");
    return s;
  }
  // True when exactly one of the two buttons is active and it is the one asked for. The visible
  // button is the action still on offer: after a press on enableButton the switch is on, so
  // Shows(s, false) holds.
  static bool Shows(const SwitchButton& s, bool enableButton) {
    return s.enableButton->gameObject()->activeSelf() == enableButton &&
           s.disableButton->gameObject()->activeSelf() == !enableButton;
  }
};

TEST_F(PartyGameWidgetsTest, TextHolderWithoutADisplayReadsEmptyAndIgnoresWrites) {
  TMPTextElement missing;
  EXPECT_FALSE(missing.isValide());
  // Without a display the write is dropped, not kept for later: text() still reads empty
  // afterwards.
  missing.SetText("x");
  EXPECT_EQ(missing.text(), "");

  TMPTextElement shown;
  shown.tmpText = MakeText("Label");
  shown.SetText("Room");
  EXPECT_TRUE(shown.isValide());
  EXPECT_EQ(shown.text(), "Room");
}

TEST_F(PartyGameWidgetsTest, ACleanedButtonKeepsOneListenerAndTheCounterShowsLengthAndLimit) {
  auto* labelled = GameObject::Create("Create")->AddComponent<ButtonWidthLabel>();
  labelled->button = MakeButton("CreateButton");
  int first = 0, second = 0;
  labelled->button->onClick.AddListener([&] { ++first; });
  // AddCleanListener clears what the button held before, including the listener put on onClick
  // directly. Of the three added here only the last is left, so one press leaves first at 0 and
  // brings second to 1.
  labelled->AddCleanListener([&] { ++first; });
  labelled->AddCleanListener([&] { ++second; });
  EXPECT_EQ(labelled->button->onClick.GetListenerCount(), 1u);
  labelled->button->onClick.Invoke();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  labelled->SetInteractable(false);
  EXPECT_FALSE(labelled->Interactable());
  // Active acts on the button's own object, which here is separate from the one carrying the
  // labelled widget.
  labelled->Active(false);
  EXPECT_FALSE(labelled->button->gameObject()->activeSelf());

  auto* input = GameObject::Create("Name")->AddComponent<InputFieldWidthLabel>();
  input->UpdateTextLengthGUI();  // no input, no counter: nothing
  input->input = GameObject::Create("Field")->AddComponent<ui::InputField>();
  input->input->SetCharacterLimit(20);
  input->input->SetText("Hana!");
  input->UpdateTextLengthGUI();  // no counter display yet
  input->textLength.tmpText = MakeText("Counter");
  input->UpdateTextLengthGUI();
  EXPECT_EQ(input->textLength.text(), "5/20");
  input->input->SetText("ห้องผี");  // Thai: counted by characters, not bytes
  input->UpdateTextLengthGUI();
  // The word is six code points, with the vowel and tone marks counted on their own. Each takes
  // three bytes in UTF-8, so a byte count would show 18/20.
  EXPECT_EQ(input->textLength.text(), "6/20");
}

TEST_F(PartyGameWidgetsTest, SwitchesRunTheirOwnActionAndMirrorEachOtherOnce) {
  SwitchButton* mic = MakeSwitch("Mic");
  SwitchButton* lobbyMic = MakeSwitch("LobbyMic");
  std::vector<std::string> actions;
  mic->onEnable = [&] { actions.push_back("mic on"); };
  mic->onDisable = [&] { actions.push_back("mic off"); };
  lobbyMic->onEnable = [&] { actions.push_back("lobby on"); };
  // A switch refuses itself as a member, so its list stays empty.
  mic->AddSyncMember(mic);
  EXPECT_TRUE(mic->synceMember.empty());
  mic->AddSyncMember(lobbyMic);
  // The link now runs both ways, so mirroring has to stop after one step instead of bouncing
  // between the two switches.
  lobbyMic->AddSyncMember(mic);
  Tick();  // the switches start: their buttons are bound

  mic->enableButton->onClick.Invoke();
  // The mirrored switch changes only its look: lobbyMic has an onEnable, yet "lobby on" is not
  // recorded.
  EXPECT_EQ(actions, (std::vector<std::string>{"mic on"}));
  EXPECT_TRUE(Shows(*mic, false));
  EXPECT_TRUE(Shows(*lobbyMic, false));

  mic->disableButton->onClick.Invoke();
  EXPECT_EQ(actions.back(), "mic off");
  EXPECT_TRUE(Shows(*mic, true));
  EXPECT_TRUE(Shows(*lobbyMic, true));
  // Two presses gave two actions, so neither mirroring nor the way back ran an action again.
  EXPECT_EQ(actions.size(), 2u);

  // A member appended twice is removed one occurrence at a time.
  mic->AddSyncMember(lobbyMic);
  // The list holds lobbyMic twice here, and one removal leaves one entry.
  mic->RemoveSyncMember(lobbyMic);
  ASSERT_EQ(mic->synceMember.size(), 1u);
  mic->RemoveSyncMember(lobbyMic);
  // With the last entry gone mic no longer reaches lobbyMic, which keeps the look it had after the
  // last mirrored press.
  mic->DisableButton(true);
  EXPECT_TRUE(Shows(*lobbyMic, true));
}

class RecordingRoomList : public RoomListPanel {
 public:
  // Owned by the test, which sets it before pressing a button: the handlers write through it
  // without a null check.
  std::vector<std::string>* calls = nullptr;
  void OnTriggerCreate() override { calls->push_back("create"); }
  void OnTriggerJoin() override { calls->push_back("join"); }
  void OnTriggerRefresh() override { calls->push_back("refresh"); }
};

class RecordingCreate : public RoomCreatePanel {
 public:
  std::vector<std::string>* calls = nullptr;
  void OnTriggerCreate() override { calls->push_back("create"); }
  // Recorded with its index, so an unexpected option change would break the exact comparison of
  // calls in the test.
  void OnGameOptionChange(int index) override { calls->push_back("game " + std::to_string(index)); }
};

TEST_F(PartyGameWidgetsTest, PanelsBindTheirButtonsThroughTheirHandlersAndUnbindOnClose) {
  std::vector<std::string> calls;
  auto* list = GameObject::Create("RoomList")->AddComponent<RecordingRoomList>();
  list->calls = &calls;
  auto labelled = [&](const std::string& name) {
    auto* b = GameObject::Create(name)->AddComponent<ButtonWidthLabel>();
    b->button = MakeButton(name + ".button");
    return b;
  };
  list->createButton = labelled("Create");
  list->joinButton = labelled("Join");
  list->refreshButton = labelled("Refresh");
  // Bound before the panel opens, to show that Initialize replaces what a button already carried:
  // "stale" must not appear among the calls.
  list->createButton->button->onClick.AddListener([&] { calls.push_back("stale"); });
  list->Initialize();
  list->Initialize();  // a second opening binds nothing twice
  list->createButton->button->onClick.Invoke();
  list->joinButton->button->onClick.Invoke();
  list->refreshButton->button->onClick.Invoke();
  // Three presses after two Initialize calls give three entries, one for each button, through the
  // overridden handlers.
  EXPECT_EQ(calls, (std::vector<std::string>{"create", "join", "refresh"}));
  list->Unitialize();
  list->createButton->button->onClick.Invoke();
  // Unitialize took the handler off, so this press leaves the count at 3.
  EXPECT_EQ(calls.size(), 3u);

  calls.clear();
  GameObject* formObject = GameObject::Create("CreateForm");
  auto* form = formObject->AddComponent<RecordingCreate>();
  form->calls = &calls;
  form->createButton = labelled("FormCreate");
  form->roomNameInput = GameObject::Create("RoomName")->AddComponent<InputFieldWidthLabel>();
  form->roomNameInput->input = GameObject::Create("RoomNameField")->AddComponent<ui::InputField>();
  // The counter reads its limit from the field, so the "3/20" below also shows that
  // MaxRoomNameLenght is 20.
  form->roomNameInput->input->SetCharacterLimit(form->MaxRoomNameLenght());
  form->roomNameInput->textLength.tmpText = MakeText("RoomNameCounter");
  form->Open();
  // The test does not call UpdateTextLengthGUI here: the listener bound in Open refreshes the
  // counter when the text changes.
  form->roomNameInput->input->SetText("abc");
  EXPECT_EQ(form->roomNameInput->textLength.text(), "3/20");
  form->createButton->button->onClick.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"create"}));
  form->Close();
  form->Open();
  form->createButton->button->onClick.Invoke();
  // One call came before the reopening and one after it. A handler bound twice would have made it
  // 3.
  EXPECT_EQ(calls.size(), 2u);
  // The input is checked by its listener count, since a doubled listener would write the same
  // counter text twice and not show.
  EXPECT_EQ(form->roomNameInput->input->onValueChanged.GetListenerCount(), 1u);
}

}  // namespace
}  // namespace Lumaville
