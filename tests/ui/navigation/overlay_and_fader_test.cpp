// The overlay runner around completed, failing and cancelled jobs, and the fader's completion
// rules on the virtual clock.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "localization/text_target.hpp"
#include "ui/navigation/image_fader.hpp"
#include "ui/navigation/navigator_fixture.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"

namespace Lumaville::navigator_test {
namespace {

using lv::engine::Task;

// Waiting one frame leaves the job unfinished when the call returns, so a test can look at the
// overlay in between.
Task<int> AfterAFrame(int value) {
  co_await lv::engine::NextFrame();
  co_return value;
}

// The throw comes after the first wait, so the error is held by the task and does not leave the
// call that starts the job.
Task<int> FailsAfterAFrame() {
  co_await lv::engine::NextFrame();
  throw std::runtime_error("request refused");
}

// The token is taken by value and so lives in the coroutine for as long as it waits. With an empty
// token nothing cancels the delay and the job ends with 1.
Task<int> CancelledWith(lv::engine::CancellationToken token) {
  co_await lv::engine::Delay(1000, false, token);
  co_return 1;
}

// A result with its own success flag and code, to show that the runner hands it back without
// reading anything into it.
struct Pair {
  bool ok;
  std::string code;
};

class OverlayTaskTest : public NavigatorFixture {
 protected:
  OverlayUITaskExecute& Runner() { return OverlayUITaskExecute::Instance(); }
};

TEST_F(OverlayTaskTest, TheOverlayIsUpDuringTheJobAndDownAfterItWhateverItsEnd) {
  struct Overlay {
    const char* name;
    bool (*shown)();
    // Hides which runner method is called, so that one loop can put both overlays through the same
    // three endings.
    std::function<Task<int>(OverlayUITaskExecute&, OverlayUITaskExecute::TaskFunction<int>)> run;
  };
  const std::vector<Overlay> overlays = {
      {"clear", &NavigatorState::IsClearOverlayShown,
       [](OverlayUITaskExecute& r, OverlayUITaskExecute::TaskFunction<int> job) {
         return r.ExecuteWithClearOverlay<int>(std::move(job));
       }},
      {"alpha", &NavigatorState::IsAlphaOverlayShown,
       [](OverlayUITaskExecute& r, OverlayUITaskExecute::TaskFunction<int> job) {
         return r.ExecuteWithAlphaOverlay<int>(std::move(job));
       }},
  };
  for (const Overlay& overlay : overlays) {
    SCOPED_TRACE(overlay.name);
    // Completed: the value passes through.
    auto done = overlay.run(Runner(), [] { return AfterAFrame(42); });
    EXPECT_TRUE(overlay.shown()) << "up when the call returns";
    ASSERT_TRUE(RunUntilCompleted(done));
    EXPECT_FALSE(overlay.shown());
    EXPECT_EQ(done.GetResult(), 42);
    // Failed: the caller's await raises the job's error, and the overlay is down.
    auto failed = overlay.run(Runner(), [] { return FailsAfterAFrame(); });
    EXPECT_TRUE(overlay.shown());
    ASSERT_TRUE(RunUntilCompleted(failed));
    EXPECT_FALSE(overlay.shown());
    EXPECT_TRUE(failed.IsFaulted());
    // The error is kept in the task and raised when the result is asked for, not while the loop is
    // run.
    EXPECT_THROW(failed.GetResult(), std::runtime_error);
    // Cancelled: cancelled for the caller too, and the overlay is down.
    lv::engine::CancellationTokenSource source;
    // The lambda only calls CancelledWith and is no coroutine itself. It refers to source, which
    // lives to the end of this pass, beyond the completion awaited below.
    auto cancelled = overlay.run(Runner(), [&source] { return CancelledWith(source.Token()); });
    EXPECT_TRUE(overlay.shown());
    source.Cancel();
    ASSERT_TRUE(RunUntilCompleted(cancelled));
    EXPECT_FALSE(overlay.shown());
    EXPECT_TRUE(cancelled.IsCanceled());
  }
}

TEST_F(OverlayTaskTest, AJobCompleteOnReturnRunsWithinTheCallAndTheResultIsUnchanged) {
  std::vector<bool> shownDuringJob;
  // The general form takes the show and hide steps as functions; here they are those of the clear
  // overlay. The job records the switch from inside, which shows that the overlay goes up before
  // the job is called.
  auto task = Runner().ExecuteWithOverlay<Pair>(
      [&shownDuringJob] {
        shownDuringJob.push_back(NavigatorState::IsClearOverlayShown());
        // This task is complete from the start, so the runner never has to wait and its own task
        // is complete without a single tick.
        return lv::engine::FromResult(Pair{true, "EXPIRED"});
      },
      [] { NavigatorState::ShowClearOverlay(); }, [] { NavigatorState::HideClearOverlay(); });
  ASSERT_TRUE(task.IsCompleted()) << "nothing to wait for";
  EXPECT_EQ(shownDuringJob, std::vector<bool>{true});
  EXPECT_FALSE(NavigatorState::IsClearOverlayShown());
  const Pair result = task.GetResult();
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.code, "EXPIRED");

  // Without a result; and a job whose function throws before it starts.
  int ran = 0;
  auto plain = Runner().ExecuteWithAlphaOverlay([&ran]() -> Task<void> {
    ++ran;
    return lv::engine::CompletedTask();
  });
  EXPECT_TRUE(plain.IsCompleted());
  EXPECT_EQ(ran, 1);
  // The lambda has no co_await and so throws while the runner is calling it, before there is a
  // task. The error must still come back as a faulted task, with the overlay taken down. The
  // return type is written out because the body returns nothing to deduce it from.
  auto thrown = Runner().ExecuteWithAlphaOverlay([]() -> Task<void> { throw std::logic_error("no job"); });
  EXPECT_TRUE(thrown.IsFaulted());
  EXPECT_FALSE(NavigatorState::IsAlphaOverlayShown());
}

TEST_F(OverlayTaskTest, TwoJobsShareOneOverlayAndTheFirstToEndTakesItDown) {
  // An empty token: this job just waits out its long delay and is still running when the short one
  // ends.
  auto longJob = Runner().ExecuteWithClearOverlay<int>([] { return CancelledWith({}); });
  auto shortJob = Runner().ExecuteWithClearOverlay<int>([] { return AfterAFrame(1); });
  ASSERT_TRUE(RunUntilCompleted(shortJob));
  EXPECT_FALSE(NavigatorState::IsClearOverlayShown()) << "the overlay is not counted";
  EXPECT_FALSE(longJob.IsCompleted());
  // Runs the long job to its end as well, so that it is not left waiting when the fixture is torn
  // down.
  ASSERT_TRUE(RunUntilCompleted(longJob));
}

class ImageFaderTest : public NavigatorFixture {
 protected:
  void SetUp() override {
    // StartAt resets the navigator and builds a fresh one, so the fader has to be fetched after
    // it. The pointer is borrowed from the navigator's canvas and is of no use after the next
    // reset.
    StartAt("MainGame");
    fader = Navigator().GetNavigatorCanvas()->SceneFader();
    ASSERT_NE(fader, nullptr);
  }
  ImageFader* fader = nullptr;
};

TEST_F(ImageFaderTest, FadingOutAClearCoverOnlyHidesTheClearOverlay) {
  NavigatorState::ShowClearOverlay();
  int finished = 0;
  // The cover is clear at the start, so there is nothing to fade. The clear overlay is hidden at
  // once, within the call, but the callback is dropped; code that waits for it would wait forever.
  fader->FadeOut([&finished] { ++finished; });
  EXPECT_FALSE(NavigatorState::IsClearOverlayShown());
  Ticks(60);
  EXPECT_EQ(finished, 0) << "never called";
}

TEST_F(ImageFaderTest, FadingOutAnOpaqueCoverFinishesAfterTheFadeWithTheCoverOff) {
  // The cover has to be opaque first, otherwise FadeOut would take the short way of the test above
  // and never call back.
  auto in = fader->FadeInAsync();
  ASSERT_TRUE(RunUntilCompleted(in));
  EXPECT_EQ(fader->Alpha(), 1.0f);
  EXPECT_TRUE(fader->image->enabled());
  Navigator().ShowLoading();
  int finished = 0;
  // Starts as true so that the check below passes only if the callback ran and found the image
  // already disabled.
  bool coverOnAtFinish = true;
  fader->FadeOut([&] {
    ++finished;
    coverOnAtFinish = fader->image->enabled();
  });
  EXPECT_FALSE(fader->loadingObject->IsShow()) << "the loading screen goes first";
  Ticks(10);  // 1/6 s: still fading
  EXPECT_TRUE(fader->IsFading());
  EXPECT_EQ(finished, 0);
  // 30 ticks in all, half a second at the rate noted above, which is enough for the fade to end
  // and call back once.
  Ticks(20);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(coverOnAtFinish);
  EXPECT_EQ(fader->Alpha(), 0.0f);
  EXPECT_FALSE(fader->IsFading());
}

TEST_F(ImageFaderTest, FadeInThenFadeOutInOneFrameLeavesTheCoverOpaque) {
  int finishedIn = 0, finishedOut = 0;
  fader->FadeIn([&finishedIn] { ++finishedIn; });
  // No frame has passed since FadeIn, so the cover is still clear and this call finds nothing to
  // fade out. It neither stops the fade in nor keeps its callback: after 40 ticks the cover is
  // opaque, finishedIn is 1 and finishedOut is 0.
  fader->FadeOut([&finishedOut] { ++finishedOut; });
  Ticks(40);
  EXPECT_EQ(fader->Alpha(), 1.0f);
  EXPECT_EQ(finishedIn, 1);
  EXPECT_EQ(finishedOut, 0);
}

TEST_F(ImageFaderTest, TheLoadingScreenShowsOnceAndItsNetworkFormDrawsNothing) {
  Navigator().ShowLoadingNetwork();
  EXPECT_FALSE(fader->loadingObject->IsShow());
  Navigator().HideLoading();
  EXPECT_FALSE(fader->loadingObject->IsShow());

  int updates = 0;
  Navigator().ShowLoading([&updates](ITextTarget*) { ++updates; });
  ASSERT_TRUE(fader->loadingObject->IsShow());
  const std::string picture = fader->loadingObject->currentSpritePath();
  // rfind with position 0 matches only at the start of the string, so this is a prefix check.
  EXPECT_EQ(picture.rfind("manual/manual", 0), 0u) << picture;
  Navigator().ShowLoading([](ITextTarget*) {});  // shown already: nothing changes
  EXPECT_EQ(fader->loadingObject->currentSpritePath(), picture);
  // The updater runs once a frame and not within ShowLoading, so three ticks give exactly 3. The
  // updater of the second call was ignored along with the call.
  Ticks(3);
  EXPECT_EQ(updates, 3) << "the first updater, every frame";
  // Closed before its picture loaded: the load is cancelled and the handle released.
  Navigator().HideLoading();
  EXPECT_EQ(fader->loadingObject->currentSpritePath(), "");
  // Hiding also lets go of the updater: two more frames leave the count at 3.
  Ticks(2);
  EXPECT_EQ(updates, 3);
}

TEST_F(ImageFaderTest, TheLoadingLabelWritesTheTextWidgetAtTheFootOfTheScreen) {
  Navigator().ShowLoading([](ITextTarget* label) {
    // The updater is handed the label as a pointer that may be null, so it checks before writing.
    if (label != nullptr) label->SetText("Loading 40%");
  });
  // The text is written by the frame update, so one tick is needed before the label can be read.
  Tick();
  ASSERT_NE(fader->loadingObject->loadingLabel, nullptr);
  const auto* text = fader->loadingObject->loadingLabel->gameObject()->GetComponent<lv::engine::ui::Text>();
  ASSERT_NE(text, nullptr) << "the label is drawn by a text widget";
  EXPECT_EQ(text->text(), "Loading 40%");
  EXPECT_TRUE(text->IsActive());
  const lv::engine::Rect box = text->rectTransform()->rect();
  EXPECT_GT(box.height, 0.0f);
  // Heights are measured upward from the bottom edge, so a position below a quarter of the screen
  // height lies at the foot.
  EXPECT_LT(text->transform()->position().y, lv::engine::ui::Canvas::ScreenSize().y / 4) << "at the foot";
  Navigator().HideLoading();
}

TEST_F(ImageFaderTest, ThePicturesComeFromTheManualPagesTheManualShows) {
  // The page is drawn at random, so one draw would prove little; many draws make it likely that a
  // page which should be skipped would turn up.
  for (int i = 0; i < 300; ++i) {
    const std::string page = LoadingPanel::RandomType();
    for (const char* skipped : {"manual000", "manual004", "manual009", "manual012", "manual026", "manual028",
                                "manual032", "manual037", "manual044", "manual046", "manual052"}) {
      ASSERT_NE(page, skipped);
    }
    // Nine characters are "manual" and three digits. With the width fixed, comparing the strings
    // in the next check orders them as the numbers would, so "manual056" is the upper bound.
    ASSERT_EQ(page.size(), 9u);
    ASSERT_LE(page, std::string("manual056"));
  }
}

TEST_F(ImageFaderTest, TheCanvasPresentsTheOverlaySwitches) {
  NavigatorCanvas* canvas = Navigator().GetNavigatorCanvas();
  // These calls go to the static state and not to the canvas. The objects are checked without a
  // tick in between, so the canvas has to act on each switch within the call.
  NavigatorState::ShowAlphaOverlay();
  NavigatorState::ShowClearOverlayNetwork();
  EXPECT_TRUE(canvas->overlayAlphaObject->activeSelf());
  EXPECT_TRUE(canvas->overlayClearNetworkObject->activeSelf());
  EXPECT_FALSE(canvas->overlayClearObject->activeSelf());
  NavigatorState::HideAlphaOverlay();
  EXPECT_FALSE(canvas->overlayAlphaObject->activeSelf());
  UIAlertPopupData alert;
  alert.message = "Shown in its place";
  NavigatorState::ShowAlertPopup(alert);
  EXPECT_TRUE(canvas->GetPopupObjectByKey("Alert")->activeSelf());
  NavigatorState::HideAlertPopup();
  EXPECT_FALSE(canvas->GetPopupObjectByKey("Alert")->activeSelf());
}

TEST(FpsCounterTest, ConvergesToTheFrameTimeByATenthEachFrame) {
  FpsCounter counter;
  counter.Step(0.02f);
  // The counter starts at 0 and moves a tenth of the way to each frame time: 0 + (0.02 - 0) * 0.1
  // = 0.002.
  EXPECT_FLOAT_EQ(counter.deltaTime, 0.002f);
  // Each step leaves nine tenths of the distance, so after 201 steps 0.02 * 0.9^201 remains, about
  // 1e-11 and far inside the tolerance.
  for (int i = 0; i < 200; ++i) counter.Step(0.02f);
  EXPECT_NEAR(counter.deltaTime, 0.02f, 1e-6f);
}

}  // namespace
}  // namespace Lumaville::navigator_test
