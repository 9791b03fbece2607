#include "app/client_tutorial_reach.hpp"

#include "app/hud/chat_ui_main_game.hpp"
#include "app/hud/ui_main_game.hpp"
#include "engine/game_object.hpp"
#include "quest/quest_manager.hpp"

namespace Lumaville {

TutorialPanel::Reach ClientTutorialReach() {
  TutorialPanel::Reach reach;
  reach.mainGuide = []() -> TutorialGuide* {
    UiMainGame* hud = UiMainGame::Current();
    return hud ? hud->gameObject()->GetComponent<TutorialGuide>() : nullptr;
  };
  reach.closeChat = [] {
    if (UiMainGame* hud = UiMainGame::Current()) hud->ChatUiMainGameOf().TryCloseChat();
  };
  reach.questRewarded = [](const std::string& questId) { return QuestManager::Instance().IsFinished(questId); };
  return reach;
}

}  // namespace Lumaville
