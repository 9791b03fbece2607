#pragma once
// ClientRoad: the questions of the client's start-up road (its scenes are the client's own,
// app/client_scenes.hpp). Polled once a frame, it shows each question the road asks (the language,
// the terms, the sign-in panel, the start button, the character's name, the screens of the start-up
// prompts) and answers it with the player's answer or its default. It prints the main scene's
// loading label and prompts as they change, and the "Start-up complete: ..." line when the prompts
// have ended; after that it offers the HUD's buttons and hands an action line to the script's
// actions. Main thread only.
#include <chrono>
#include <cstdint>
#include <functional>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "engine/component.hpp"
#include "engine/tasks.hpp"
#include "services/content/bundle_keep.hpp"
#include "ui/navigation/node.hpp"

namespace Lumaville {

class MainGameController;
class NavigationNode;
class ScriptActions;
class ScriptReader;
class SplashSceneManager;
class TitleSceneManager;
namespace CreateCharacter {
class CreateCharacterPanel;
}

class ClientRoad {
 public:
  using Output = std::function<void(const std::string& line)>;

  // The road prints through output.
  explicit ClientRoad(Output output);
  ~ClientRoad();
  ClientRoad(const ClientRoad&) = delete;
  ClientRoad& operator=(const ClientRoad&) = delete;

  // Shows and answers the question the road asks now, if any; true when one was answered.
  bool AnswerQuestion(ScriptReader& reader);

  // Prints the main scene's loading label, its prompts and its outcome when they changed (every
  // AnswerQuestion does it first).
  void ShowMainScene();

  // How the start-up road ended.
  enum class StartupEnd {
    Started,   // the main scene's start-up completed
    Failed,    // the main scene's start-up failed at one of its steps
    Stopped,   // an alert without a button stayed the stopping-alert wait: the road ends there
    Left,      // the player quit during the start-up
    TimedOut,  // no outcome within the limit (real time)
  };
  // Runs frames (frame runs one) from the splash on until the start-up ends, then shows the main
  // scene's outcome, and says how the road ended.
  StartupEnd RunStartup(const std::function<void()>& frame, std::chrono::steady_clock::duration limit,
                        std::chrono::steady_clock::duration stoppingAlertWait);

  // After the start-up, until an empty answer: the road offers the HUD's buttons and reads the answers.
  bool DrivesHud() const { return outcomeShown_ && !hudEnded_; }
  // The actions an answer line at the HUD may start (none: such a line is not on the HUD).
  void SetActions(ScriptActions* actions) { actions_ = actions; }

  // The name a new character is given at its creation, instead of asking for one.
  void SetName(std::string name) { givenName_ = std::move(name); }

  // A legal user name made of "Player" and a number.
  static std::string GeneratedName(std::uint32_t seed);

 private:
  void Print(const std::string& line) const { output_(line); }
  // The player's "quit": the application asked to quit (the question answered).
  bool Quit();
  // Prints the title's sign-in status and loading label when they changed.
  void ShowTitleLabels(const TitleSceneManager& title);
  // Character creation's questions, one a poll while its confirm button is usable: the gender, the
  // offered parts to choose, then the name (asked again after every unsuccessful save).
  bool AnswerCreation(CreateCharacter::CreateCharacterPanel& creation, ScriptReader& reader);
  // Offers the panel's close ("<label>: [close]") and closes it, unless the answer is to quit or,
  // with actionFirst (a panel opened at the HUD), an action line, which the HUD runs first with the
  // panel open (the panel is offered again after it).
  bool AskToClose(const std::string& label, NavigationNode& panel, ScriptReader& reader, bool actionFirst = false);
  bool AskToClose(const std::string& label, const std::function<void()>& close, ScriptReader& reader, bool actionFirst);
  // Closes the screen a start-up prompt waits on, with the player's answer.
  bool AnswerPromptScreen(ScriptReader& reader);
  // After the start-up, with input: the HUD's feature buttons offered by node name ("" or the end
  // of the input stops asking); a panel opened so is offered to close; an action line starts the
  // action, and the HUD waits for its end.
  bool AnswerHud(ScriptReader& reader);
  // The HUD's club answers: "club" (the player's club, read again), "club list" (the first page
  // of clubs), "club create NAME", "club join ID-OR-NAME" (once the club is listed), "club leave",
  // "club accept NAME" (that player's join request, once it arrived), "club promote NAME",
  // "club await TEXT" (until the player's club line holds TEXT) and "club room" (the own club's
  // room); then the player's club as its holder has it.
  lv::engine::Task<void> RunClubAnswer(std::string command);
  // "Club: NAME (ROLE), level N, M members, R join requests", or "Club: none[, asked to join: ...]".
  static std::string ClubLine();
  void PrintClub() const;

  Output output_;
  ScriptActions* actions_ = nullptr;
  std::uint32_t nameSeed_;
  std::string givenName_;
  bool termsShown_ = false;
  bool loginPressed_ = false;
  bool signInAnswered_ = false;
  bool startPressed_ = false;
  std::string status_;
  std::string loadingLabel_;
  std::string mainLoadingLabel_;
  std::size_t promptsShown_ = 0;
  bool outcomeShown_ = false;
  // The start loads and drops the same bundles in turn (the data bundle's tables, the atlas of the
  // town's sprites): the content keeps them from the road's start to the main scene's outcome.
  lv::services::content::BundleKeep startKeep_;
  void KeepStartBundles();
  bool creationGenderAsked_ = false;
  bool creationPartsAsked_ = false;
  bool hudEnded_ = false;
  Node hudNode_ = Node::Unknown;
  // The HUD's last step was an action (not a button): a panel it left open takes the next action.
  bool actionLast_ = false;
  // Polls left for the pressed HUD button's node to open.
  static constexpr int kHudWaitPolls = 600;
  int hudWaitPolls_ = 0;
  // The toasts shown when the HUD button was pressed, and whether a popup showed since.
  std::size_t noticesAtPress_ = 0;
  bool popupSincePress_ = false;
  int hudOpenPolls_ = 0;
  // The scenes' parts the road last found (looked for again once gone, inactive or of another
  // scene manager).
  lv::engine::Ref<MainGameController> keptMain_;
  lv::engine::Ref<SplashSceneManager> keptSplash_;
  lv::engine::Ref<TitleSceneManager> keptTitle_;
  lv::engine::Ref<CreateCharacter::CreateCharacterPanel> keptCreation_;
  // A club answer still running (the HUD waits for it).
  std::optional<lv::engine::Task<void>> clubAnswer_;
  // The club line "club await" saw: another reading of the club (a chat join's) may be under way
  // when the answer ends, and the club reads as none until it is back.
  std::string clubSeen_;
};

}  // namespace Lumaville
