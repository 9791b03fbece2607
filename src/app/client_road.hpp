#pragma once
// ClientRoad: the client's scenes and the questions of its start-up road. It registers the splash
// ("Splash"), the title ("StartGame"), character creation ("CreateCharacter") and the main scene
// ("MainGame") with the engine's scene manager; polled once a frame, it shows each question the
// road asks (the language, the terms, the sign-in panel, the start button, the character's name)
// and answers it with the player's answer or its default. The main scene's least behaviour loads
// the game database and the player and prints the "Start-up complete: ..." line. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/component.hpp"
#include "engine/scene_manager.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

struct ClientEnvironment;
class ScriptReader;
class TitleSceneManager;

// The main scene's start until its controller takes the steps over: the game database (unless
// character creation loaded it), then the player.
class MainSceneStartup : public lv::engine::Behaviour {
 public:
  using Output = std::function<void(const std::string& line)>;
  static void SetOutput(Output output);
  // The outcome of the last main scene's start: unset while it runs (or before one started).
  static std::optional<bool> Outcome();
  static void ResetForTests();

  void Start() override;

 private:
  lv::engine::Task<void> Run();
};

class ClientRoad {
 public:
  using Output = std::function<void(const std::string& line)>;

  // The road prints through output (the main scene's start too).
  explicit ClientRoad(Output output);
  ~ClientRoad();
  ClientRoad(const ClientRoad&) = delete;
  ClientRoad& operator=(const ClientRoad&) = delete;

  // Registers the client's scenes with the manager: the splash checks against the environment's
  // remote configuration, the title signs in to its game server.
  static void RegisterScenes(lv::engine::SceneManager& scenes, const ClientEnvironment& environment);
  // Shows and answers the question the road asks now, if any; true when one was answered.
  bool AnswerQuestion(ScriptReader& reader);

  // A legal user name made of "Player" and a number.
  static std::string GeneratedName(std::uint32_t seed);

 private:
  void Print(const std::string& line) const { output_(line); }
  // Prints the title's sign-in status and loading label when they changed.
  void ShowTitleLabels(const TitleSceneManager& title);

  Output output_;
  std::uint32_t nameSeed_;
  bool termsShown_ = false;
  bool loginPressed_ = false;
  bool signInAnswered_ = false;
  bool startPressed_ = false;
  std::string status_;
  std::string loadingLabel_;
  std::optional<lv::engine::Task<bool>> nameSubmit_;
};

}  // namespace Lumaville
