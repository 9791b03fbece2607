#pragma once
// The dialog family's ways of showing a text character by character. RevealingText (on a text
// object) reveals the characters the text displays, so markup never shows half, and hands a
// promise that resolves a moment after the whole text shows. TypeWriter writes the raw text out
// piece by piece on its text component (markup counts as characters). ChoiceButton is a row
// button with a label and an optional icon. Main thread.
#include <functional>
#include <memory>
#include <string>

#include "core/promise.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/routine.hpp"

namespace lv::engine::ui {
class Button;
class Image;
class Text;
}  // namespace lv::engine::ui

namespace Lumaville {

class RevealingText : public lv::engine::Cloneable<RevealingText, lv::engine::Behaviour> {
 public:
  // The error of a start while a reveal runs.
  static constexpr const char* AlreadyRunning = "RevealStartPromise : Already running";

  // Each character waits 0.1 - 0.02 x RevealSpeed seconds (one frame when that is no time).
  int RevealSpeed = 1;
  lv::engine::Ref<lv::engine::ui::Text> tmpText;
  bool forceSkip = false;
  int lastVisibleCharacters = 0;

  bool IsRevealing() const { return isRevealing_; }

  // Takes the text on its own object; nothing revealing, nothing shown yet.
  void Init();
  void Reset();
  // Reveals the text from its start (new text) or from where the last reveal ended; rejected while
  // a reveal runs (that reveal goes on).
  Promise<void> RevealStartPromise(bool isNewText);
  // The next step shows the whole text.
  void RevealSkip() { forceSkip = true; }

  // The wait after one character, in milliseconds (0: the next frame).
  int StepMilliseconds() const { return 100 - 20 * RevealSpeed; }

 protected:
  void OnDisable() override;

 private:
  lv::engine::Task<void> Reveal(bool isNewText, Promise<void> promise, lv::engine::CancellationToken token);

  bool isRevealing_ = false;
  Promise<void> pending_ = Promise<void>::Resolved();
};

class TypeWriter {
 public:
  TypeWriter(lv::engine::ui::Text* textComponent, float delay);
  TypeWriter(const TypeWriter&) = delete;
  TypeWriter& operator=(const TypeWriter&) = delete;
  ~TypeWriter();

  lv::engine::Ref<lv::engine::ui::Text> textComponent;
  float delay = 0;
  std::string fullText;
  // Run once when a reveal ends (set by the user, cleared after it runs).
  std::function<void()> onWriteFinish;

  bool IsWriting() const { return writingRoutine.IsRunning(); }
  // Stops a running reveal and writes the text out from its first character.
  void Write(std::string text);
  // Stops a running reveal and shows the whole text; the finish action runs only when asked.
  void EndWriting(bool runFinishAction);

 private:
  lv::engine::Task<void> Writing(lv::engine::CancellationToken token);

  lv::engine::Routine writingRoutine;
};

class ChoiceButton : public lv::engine::Cloneable<ChoiceButton, lv::engine::Behaviour> {
 public:
  lv::engine::Ref<lv::engine::ui::Button> button;
  lv::engine::Ref<lv::engine::ui::Text> label;
  lv::engine::Ref<lv::engine::ui::Image> icon;

  // The icon shows the sprite (by name), its object active exactly when there is one; nothing
  // without an icon image.
  void SetChoiceIcon(const std::string& sprite);
};

}  // namespace Lumaville
