/*
 * Shows dialog text bit by bit in two ways and fills in the icon of a choice row. RevealingText
 * runs a coroutine that raises the visible character limit of its text and settles a promise at
 * the end, on loss of the text or on disable. TypeWriter instead rewrites its text with growing
 * prefixes and then calls a stored finish action. Init has to find the text before a reveal can
 * start.
 */
#include "dialog/revealing_text.hpp"

#include <exception>
#include <utility>

#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "base/text.hpp"

namespace Lumaville {

// ---- RevealingText

void RevealingText::Init() {
  tmpText = gameObject() != nullptr ? gameObject()->GetComponent<lv::engine::ui::Text>() : nullptr;
  isRevealing_ = false;
  lastVisibleCharacters = 0;
}

void RevealingText::Reset() {
  isRevealing_ = false;
  lastVisibleCharacters = 0;
}

Promise<void> RevealingText::RevealStartPromise(bool isNewText) {
  if (isRevealing_) return Promise<void>::Rejected(std::make_exception_ptr(PromiseError(AlreadyRunning)));
  if (!tmpText) {
    lv::engine::Debug::LogError("RevealStartPromise : no text");
    return Promise<void>::Rejected(std::make_exception_ptr(PromiseError("RevealStartPromise : no text")));
  }
  Promise<void> promise;
  // Kept so that OnDisable can reject the same promise once the routine that would resolve it is
  // stopped.
  pending_ = promise;
  isRevealing_ = true;
  const lv::engine::Routine routine = lv::engine::Routines::Start(
      *this, [this, isNewText, promise](lv::engine::CancellationToken token) { return Reveal(isNewText, promise, token); });
  // A routine that did not start would leave the promise pending, so it is rejected here and the
  // caller does not wait on it.
  if (!routine.IsRunning() && promise.IsPending()) {
    isRevealing_ = false;
    promise.Reject("RevealStartPromise : the text is not active");
  }
  return promise;
}

lv::engine::Task<void> RevealingText::Reveal(bool isNewText, Promise<void> promise, lv::engine::CancellationToken token) {
  int count = isNewText ? 0 : lastVisibleCharacters;
  if (isNewText) lastVisibleCharacters = 0;
  tmpText->ForceMeshUpdate();
  const int total = tmpText->characterCount();
  while (true) {
    // With 3 characters the limits are 0, 1 and 2, then -1 lifts the limit. A skip asked for
    // before the start also lands here, on the first pass.
    if (count >= total || forceSkip) {
      forceSkip = false;
      if (tmpText) tmpText->SetMaxVisibleCharacters(-1);
      isRevealing_ = false;
      lastVisibleCharacters = total;
      co_await lv::engine::Routines::Delay(0.1, token);
      promise.Resolve();
      co_return;
    }
    if (!tmpText) {
      isRevealing_ = false;
      promise.Reject("RevealStartPromise : the text is gone");
      co_return;
    }
    tmpText->SetMaxVisibleCharacters(count);
    ++count;
    const int wait = StepMilliseconds();
    // RevealSpeed 1 waits 80 ms; 5 or more gives 0 or less and goes on frame by frame.
    if (wait > 0) {
      co_await lv::engine::Routines::Delay(wait / 1000.0, token);
    } else {
      co_await lv::engine::Routines::NextFrame(token);
    }
  }
}

void RevealingText::OnDisable() {
  // The routine stops with the object; its promise does not wait for ever.
  isRevealing_ = false;
  if (pending_.IsPending()) pending_.Reject("RevealStartPromise : stopped");
}

// ---- TypeWriter

TypeWriter::TypeWriter(lv::engine::ui::Text* text, float delaySeconds) : textComponent(text), delay(delaySeconds) {}

// The routine runs on the text component but captures this, so it must not outlive the writer.
TypeWriter::~TypeWriter() { writingRoutine.Stop(); }

void TypeWriter::Write(std::string text) {
  writingRoutine.Stop();
  writingRoutine = lv::engine::Routine();
  fullText = std::move(text);
  if (!textComponent) return;
  writingRoutine = lv::engine::Routines::Start(*textComponent, [this](lv::engine::CancellationToken token) { return Writing(token); });
}

lv::engine::Task<void> TypeWriter::Writing(lv::engine::CancellationToken token) {
  const std::size_t total = lv::Utf16Length(fullText);
  // Positions count UTF-16 units and are turned into byte offsets for the cut. A text of 3 units
  // shows 0, 1 and 2 of them, then the whole after the loop.
  for (std::size_t shown = 0; shown < total; ++shown) {
    if (textComponent) textComponent->SetText(fullText.substr(0, lv::Utf16IndexToByteOffset(fullText, shown)));
    co_await lv::engine::Routines::Delay(delay, token);
  }
  if (textComponent) textComponent->SetText(fullText);
  // The action is moved out and the handle emptied before the call, so the action may set a new
  // one or call Write again.
  std::function<void()> finish = std::move(onWriteFinish);
  onWriteFinish = nullptr;
  writingRoutine = lv::engine::Routine();
  if (finish) finish();
}

void TypeWriter::EndWriting(bool runFinishAction) {
  writingRoutine.Stop();
  writingRoutine = lv::engine::Routine();
  if (textComponent) textComponent->SetText(fullText);
  std::function<void()> finish = std::move(onWriteFinish);
  onWriteFinish = nullptr;
  if (runFinishAction && finish) finish();
}

// ---- ChoiceButton

void ChoiceButton::SetChoiceIcon(const std::string& sprite) {
  if (!icon) return;
  icon->SetSprite(sprite);
  icon->gameObject()->SetActive(!sprite.empty());
}

}  // namespace Lumaville
