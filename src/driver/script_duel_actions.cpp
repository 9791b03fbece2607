/*
 * Splits one scripted line on its second word and either sends a challenge at once or hands over
 * to a coroutine that looks once per frame until its condition holds or the time is up. No pointer
 * is kept between frames: each look asks again for the confirmation bar or the local duel
 * controller, so a duel or a request may come and go while a line waits. Sending a challenge does
 * not wait for the other player; that is left to later lines of the script.
 */
#include "driver/script_duel_actions.hpp"

#include <optional>
#include <utility>

#include "ui/widgets/ui_confirmation_controller.hpp"
#include "driver/script_marry_actions.hpp"
#include "core/main_game_message.hpp"
#include "engine/ui/button.hpp"
#include "games/arcade/duel/rps_duel.hpp"
#include "social/community/confirmation_notification_manager.hpp"
#include "world/main_game_character_manager.hpp"
#include "world/player_character.hpp"

namespace Lumaville {

namespace {

using Clock = std::chrono::steady_clock;

// The challenge row a player of the match sent the local player, or null.
UIConfirmationElement* ChallengeRow() {
  // The bar is searched by id, so each online character's user id is turned into the id a duel
  // request from that player would carry. The first hit in the order of the online characters
  // wins, and a request from somebody who is not among them is not found.
  UIConfirmationController* bar = ConfirmationHandler::UiController();
  const MainGameCharacterManager* characters = MainGameCharacterManager::Current();
  if (bar == nullptr || characters == nullptr) return nullptr;
  for (const auto& [userId, character] : characters->OnlineCharacters()) {
    if (UIConfirmationElement* row = bar->Find(ConfirmationHandler::GetId(ConfirmationType::SendConfirmation, FeatureType::rps, userId))) {
      return row;
    }
  }
  return nullptr;
}

lv::engine::Task<void> AnswerChallenge(ScriptPrint print, bool accept, std::chrono::seconds limit) {
  const auto started = Clock::now();
  while (Clock::now() - started < limit) {
    if (UIConfirmationElement* row = ChallengeRow()) {
      // The sender's id is copied before the row is answered, because the row is not read again
      // afterwards.
      const std::string from = row->Request().userId;
      if (accept) {
        row->OnConfirm();
      } else {
        row->OnReject(false);
      }
      print(std::string(accept ? "Accepted" : "Declined") + " the duel of " + NameOf(from));
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  print("No challenge within " + std::to_string(limit.count()) + " seconds");
}

lv::engine::Task<void> Pick(ScriptPrint print, RpsChoice choice, std::chrono::seconds limit) {
  const auto started = Clock::now();
  while (Clock::now() - started < limit) {
    RpsCharacterController* duel = LocalRpsController();
    // The duel's state and the panel must both be ready; the state alone does not start the tap.
    if (duel != nullptr && duel->State() == RpsGameState::ShowChoice && duel->rpsBattlePanel.IsChoiceShown()) {
      if (lv::engine::ui::Button* button = duel->rpsBattlePanel.ButtonOf(choice)) button->onClick.Invoke();
      // The name printed is read back from the duel, not taken from the argument.
      print("Picked " + std::string(RpsChoiceName(duel->SelectChoice())));
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  print("No duel to pick in within " + std::to_string(limit.count()) + " seconds");
}

lv::engine::Task<void> AwaitResult(ScriptPrint print, std::chrono::seconds limit) {
  const auto started = Clock::now();
  // Becomes true once a choice or an answer has been seen, so an end state left from an earlier
  // duel is not reported. Starting in GameEnd keeps waiting; ShowChoice and then ShowResult
  // prints. The wait must therefore start before the duel has passed its answer.
  bool begun = false;
  while (Clock::now() - started < limit) {
    RpsCharacterController* duel = LocalRpsController();
    // A missing controller counts as None, which neither begins nor ends a duel, so the wait goes
    // on.
    const RpsGameState state = duel != nullptr ? duel->State() : RpsGameState::None;
    if (state == RpsGameState::ShowChoice || state == RpsGameState::ShowAnswer) begun = true;
    if (begun && (state == RpsGameState::GameEnd || state == RpsGameState::ShowResult)) {
      if (const std::optional<ActionGameResultType> result = duel->LastResult()) {
        print(std::string("Duel result: ") + ActionGameResultName(*result) + ", " +
              std::string(RpsChoiceName(duel->SelectChoice())) + " against " +
              std::string(RpsChoiceName(duel->OpponentChoice())));
      } else {
        print("Duel ended without a result");
      }
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  print("No duel ended within " + std::to_string(limit.count()) + " seconds");
}

}  // namespace

lv::engine::Task<void> RunDuelAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit) {
  // The first word is the action's own, so "rps pick rock" is three words with the verb at index
  // 1. The counts below are exact: "rps accept now" falls through to the last branch.
  const std::string verb = words.size() >= 2 ? words[1] : std::string();
  if (verb == "challenge" && words.size() == 3) {
    const std::string userId = UserIdNamed(words[2]);
    if (userId.empty()) {
      print("No player " + words[2] + " in the match");
      co_return;
    }
    const MainGameMessage state = MainGameMessageState::CurrentMessage();
    if (state == MainGameMessage::Working || state == MainGameMessage::Minigame) {
      print("A duel cannot be asked for now");
      co_return;
    }
    InvitationControl::Instance().rpsInvitationController.SendRpsRequest(userId);
    print("Challenge sent to " + words[2]);
  } else if ((verb == "accept" || verb == "decline") && words.size() == 2) {
    co_await AnswerChallenge(print, verb == "accept", limit);
  } else if (verb == "pick" && words.size() == 3) {
    const std::optional<RpsChoice> choice = ParseRpsChoice(words[2]);
    // The word must also equal the choice's own name, so any other spelling the parser accepts is
    // turned away, as is none.
    if (!choice || *choice == RpsChoice::none || words[2] != RpsChoiceName(*choice)) {
      print("Not a pick: " + words[2]);
      co_return;
    }
    co_await Pick(print, *choice, limit);
  } else if (verb == "await" && words.size() == 2) {
    co_await AwaitResult(print, limit);
  } else {
    print("Not a duel action");
  }
}

}  // namespace Lumaville
