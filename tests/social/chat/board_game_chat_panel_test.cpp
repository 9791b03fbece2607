// The board game's chat panel: an empty input sends nothing, a submitted line reaches the game's
// callback as the word filter gives it and the input empties, lines are added in order and a
// cleared panel reuses its pooled line elements.
#include "social/chat/board_game_chat_panel.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pooling.hpp"
#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "social/chat/chat_ui_fixture.hpp"
#include "social/chat/profanity_checker.hpp"

namespace Lumaville {
namespace {

// Builds a panel outside any game and collects what it submits, so the tests can tell a line sent
// to the game from a line shown in the panel.
class GeneralChatPanelTest : public test::ChatUiFixture {
 protected:
  GeneralChatPanelTest() {
    panel = GeneralChatPanel::Build(nullptr);
    panel->onSubmitMessage = [this](const std::string& line) { submitted.push_back(line); };
    panel->Initialize();
  }
  // Destroys the panel and then the pool, if one was ever made, so that no pooled line is carried
  // into the next test. The base fixture is taken down last.
  void TearDown() override {
    lv::engine::Object::DestroyImmediate(panel->gameObject());
    if (Pooling* pooling = Pooling::GetExitInstance()) lv::engine::Object::DestroyImmediate(pooling->gameObject());
    ChatUiFixture::TearDown();
  }
  // Joins owner and text with a colon, so "u1" with "Malee: hi" reads "u1:Malee: hi".
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const auto& element : panel->CreatedMessages()) lines.push_back(element->OnwerId + ":" + element->textMessage()->text());
    return lines;
  }
  GeneralChatPanel* panel = nullptr;
  std::vector<std::string> submitted;
};

TEST_F(GeneralChatPanelTest, AnEmptyInputSendsNothingAndALineGoesOutFilteredWithTheInputEmptied) {
  panel->submitButton->Click();
  EXPECT_TRUE(submitted.empty());
  panel->textInputField->SetText("good game");
  panel->submitButton->Click();
  // The expected text is computed by the filter itself, so the check holds whatever words the
  // filter knows.
  EXPECT_EQ(submitted, std::vector<std::string>{ProfanityChecker::Censoring("good game")});
  EXPECT_EQ(panel->textInputField->text(), "");
  EXPECT_TRUE(panel->CreatedMessages().empty()) << "the game decides what is shown";
}

TEST_F(GeneralChatPanelTest, InitializeLeavesSubmitAsTheButtonsOnlyListener) {
  // The second call; the constructor made the first.
  panel->Initialize();
  panel->textInputField->SetText("once");
  panel->submitButton->Click();
  EXPECT_EQ(submitted.size(), 1u);
}

TEST_F(GeneralChatPanelTest, LinesAreAddedInOrderAndAClearedPanelReusesItsPooledLines) {
  panel->AddMessageElement("u1", "Malee: hi");
  panel->AddMessageElement("u2", "Somchai: hello");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"u1:Malee: hi", "u2:Somchai: hello"}));
  EXPECT_EQ(panel->CreatedMessages()[1]->transform()->parent(), panel->messageContainer->transform());
  // Taken before the clear, which empties the list. The pointers stay usable because cleared lines
  // are switched off and not destroyed.
  const GeneralMessageElement* first = panel->CreatedMessages()[0].Get();
  const GeneralMessageElement* second = panel->CreatedMessages()[1].Get();
  panel->ClearAllMessage();
  EXPECT_TRUE(panel->CreatedMessages().empty());
  EXPECT_FALSE(first->gameObject()->activeSelf());
  panel->AddMessageElement("u3", "again");
  ASSERT_EQ(panel->CreatedMessages().size(), 1u);
  const GeneralMessageElement* reused = panel->CreatedMessages()[0].Get();
  // Either line will do, since the order in which the pool hands them out is not part of the rule.
  // The last check shows that the old owner and text were overwritten.
  EXPECT_TRUE(reused == first || reused == second);
  EXPECT_EQ(Lines(), std::vector<std::string>{"u3:again"});
}

}  // namespace
}  // namespace Lumaville
