// The HUD's bar of player-to-player requests on the virtual clock: elements shown, accepted,
// rejected and timed out, with their callbacks, marks and removal; accepting one rejects the
// pending elements of the feature types it names; the force operations and the clearing.
#include "ui/widgets/ui_confirmation_controller.hpp"
#include "app/hud/ui_maingame_confirm.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "support/engine_fixture.hpp"

namespace Lumaville {
namespace {

// Every outcome is read from calls, in the order the callbacks ran, and from the mark objects of
// the elements. Time moves only through ticks, so the lives and fades below are repeatable.
class ConfirmationBarTest : public lv::test::EngineFixture {
 protected:
  // Built without a parent, so no other object takes the container down with it and TearDown has
  // to destroy it.
  ConfirmationBarTest() { bar.Build(nullptr); }
  void TearDown() override {
    // The elements sit under the container, so the bar lets go of them before the container itself
    // is destroyed.
    bar.Clear();
    lv::engine::Object::DestroyImmediate(bar.container.Get());
    EngineFixture::TearDown();
  }

  // A request whose callbacks record "<what>:<id>".
  CreateElementRequest Request(const std::string& id, FeatureType feature,
                               ConfirmationType keyword = ConfirmationType::SendInvitation) {
    // The user id is derived as "user-" plus the id, which keeps the two apart for the operations
    // that match on the user. The callbacks copy the id, since they run long after the parameter
    // is gone.
    CreateElementRequest request;
    request.id = id;
    request.userId = "user-" + id;
    request.message = "message " + id;
    request.featureType = feature;
    request.keyword = keyword;
    request.onConfirm = [this, id](UIConfirmationElement*) { calls.push_back("confirm:" + id); };
    request.onReject = [this, id](UIConfirmationElement*) { calls.push_back("reject:" + id); };
    request.onTimeout = [this, id](UIConfirmationElement*) { calls.push_back("timeout:" + id); };
    return request;
  }
  // Truncates to whole ticks of 0.05 s and adds one, so a wait runs up to a tick longer than
  // asked. Seconds(0.4) is 9 ticks, or 0.45 s; checks close to a limit have to leave room for
  // that.
  void Seconds(double seconds) { Ticks(static_cast<int>(seconds * 20) + 1, 0.05); }

  UIConfirmationController bar;
  std::vector<std::string> calls;
};

TEST_F(ConfirmationBarTest, AnAcceptedRequestShowsItsMarkAndLeavesTheBarAfterTheMarkAndTheFade) {
  bar.CreateWaittingRequestElement(Request("a", FeatureType::engage));
  UIConfirmationElement* element = bar.Find("a");
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->messageText->text(), "message a");
  EXPECT_TRUE(element->acceptButton->gameObject()->activeSelf());
  EXPECT_TRUE(element->waittingRequestTitleObj->activeSelf());
  EXPECT_FALSE(element->waittingResponseTitleObj->activeSelf());

  bar.CreateWaittingRequestElement(Request("a", FeatureType::marry));
  EXPECT_EQ(bar.Count(), 1u) << "a second request with the same id is ignored";
  // The feature type is still the first request's, so the duplicate was dropped and did not
  // overwrite the element.
  EXPECT_EQ(bar.Find("a")->Request().featureType, FeatureType::engage);

  ASSERT_TRUE(element->acceptButton->Click());
  EXPECT_EQ(calls, std::vector<std::string>{"confirm:a"});
  EXPECT_TRUE(element->isPreventCommand());
  EXPECT_TRUE(element->acceptedObject->activeSelf());
  EXPECT_FALSE(element->acceptButton->gameObject()->activeSelf()) << "a decided element takes no input";

  // False asks for an ordinary reject, which respects the decision already made; a forced one does
  // not, as the rps element shows in the test of named feature types.
  element->OnReject(false);
  EXPECT_EQ(calls.size(), 1u) << "a decided element ignores an ordinary reject";

  // Waits about 1.85 s, just inside the time of the mark. The next wait covers the rest of the
  // mark and the whole fade.
  Seconds(UIConfirmationElement::ShowMarkTime - 0.2);
  EXPECT_TRUE(bar.IsExisted("a")) << "the mark shows for two seconds";
  Seconds(0.2 + UIConfirmationElement::FadeTime + 0.1);
  EXPECT_FALSE(bar.IsExisted("a")) << "then the element fades out and leaves";
  EXPECT_EQ(calls, std::vector<std::string>{"confirm:a"}) << "the time-out of a decided element never runs";
}

// All three elements start together, so one clock serves the default life, a life set by the
// request and an element without a time-out callback.
TEST_F(ConfirmationBarTest, ARequestRunsOutAfterItsLifeAndAResponseWithoutTimeoutJustShowsTheRejectedMark) {
  bar.CreateWaittingRequestElement(Request("default", FeatureType::rps));
  CreateElementRequest longer = Request("long", FeatureType::rps);
  longer.waitingDuration = 30;
  bar.CreateWaittingRequestElement(longer);
  CreateElementRequest response = Request("response", FeatureType::wedding);
  response.onTimeout = nullptr;
  bar.CreateWaitingResponseElement(response);
  // The pointer is good only while the element is in the bar. After the mark and the fade the test
  // goes back to asking by id.
  UIConfirmationElement* waiting = bar.Find("response");
  EXPECT_FALSE(waiting->acceptButton->gameObject()->activeSelf()) << "a sent request has no buttons";
  EXPECT_TRUE(waiting->waittingResponseTitleObj->activeSelf());
  EXPECT_FLOAT_EQ(bar.Find("default")->lifeTime(), UIConfirmationElement::LifeTime);
  EXPECT_FLOAT_EQ(bar.Find("long")->lifeTime(), 30.0f);

  // With the extra ticks the two waits reach 9.85 s and then 10.3 s, so the default life has to
  // end between those moments.
  Seconds(9.8);
  EXPECT_TRUE(calls.empty());
  Seconds(0.4);
  EXPECT_EQ(calls, std::vector<std::string>{"timeout:default"});
  EXPECT_TRUE(waiting->rejectedObject->activeSelf()) << "no time-out callback: only the mark";
  Seconds(UIConfirmationElement::ShowMarkTime + UIConfirmationElement::FadeTime + 0.2);
  EXPECT_FALSE(bar.IsExisted("default"));
  EXPECT_FALSE(bar.IsExisted("response"));
  EXPECT_TRUE(bar.IsExisted("long"));
  // The waits now add up to more than 32 s, past the 30 s of the long request. The response
  // element never appears in calls, as it had no callback to run.
  Seconds(20);
  EXPECT_EQ(calls, (std::vector<std::string>{"timeout:default", "timeout:long"}));
}

TEST_F(ConfirmationBarTest, AcceptingRejectsTheOtherFeatureTypesItNamesButNeverItsOwn) {
  CreateElementRequest marry = Request("marry", FeatureType::marry);
  // The request's own type is in the list on purpose: marry-2 must survive although marry is
  // named.
  marry.rejectFeature = {FeatureType::marry, FeatureType::engage, FeatureType::rps};
  bar.CreateWaittingRequestElement(marry);
  bar.CreateWaittingRequestElement(Request("marry-2", FeatureType::marry));
  bar.CreateWaittingRequestElement(Request("engage", FeatureType::engage));
  bar.CreateWaittingRequestElement(Request("wedding", FeatureType::wedding));
  bar.CreateWaittingRequestElement(Request("rps", FeatureType::rps));
  // Sets the mark without running onConfirm, which is why the expected calls below hold no confirm
  // for rps.
  bar.Find("rps")->MarkAccepted();  // decided already: a force reject still rejects it

  bar.Find("marry")->OnConfirm();
  // The accepted request's own callback comes first and the rejections it causes follow. The
  // wedding element is not named in the list and stays undecided.
  EXPECT_EQ(calls, (std::vector<std::string>{"confirm:marry", "reject:engage", "reject:rps"}));
  EXPECT_FALSE(bar.Find("marry-2")->isPreventCommand()) << "its own feature type is not rejected";
  EXPECT_FALSE(bar.Find("wedding")->isPreventCommand());
  EXPECT_TRUE(bar.Find("rps")->rejectedObject->activeSelf());
}

TEST_F(ConfirmationBarTest, AValidatorThatRefusesTurnsTheAcceptIntoARejection) {
  // The validator is asked when the player accepts. On a refusal onConfirm is skipped and onReject
  // runs in its place, so the sender still gets an answer.
  struct Refuse : IConfirmValidator {
    bool IsValidate() override { return false; }
  };
  CreateElementRequest request = Request("ring", FeatureType::marry);
  request.confirmValidator = std::make_shared<Refuse>();
  bar.CreateWaittingRequestElement(request);
  bar.Find("ring")->OnConfirm();
  EXPECT_EQ(calls, std::vector<std::string>{"reject:ring"});
  EXPECT_TRUE(bar.Find("ring")->rejectedObject->activeSelf());
  EXPECT_FALSE(bar.Find("ring")->acceptedObject->activeSelf());
}

TEST_F(ConfirmationBarTest, TheOperationsOfTheOtherSideAndTheForceOperations) {
  // Each element has its own feature type and its own keyword, so an operation that picks by one
  // of them can reach only a single element.
  bar.CreateWaittingRequestElement(Request("a", FeatureType::engage, ConfirmationType::SendInvitation));
  bar.CreateWaittingRequestElement(Request("b", FeatureType::coupleBed, ConfirmationType::CoupleActivity));
  bar.CreateWaitingResponseElement(Request("c", FeatureType::rps, ConfirmationType::SendConfirmation));

  bar.ForceRejectWidthMatchesFeatureType(FeatureType::unknown);
  bar.ForceConfirmWidthMatchesKeyword(ConfirmationType::unknown);
  EXPECT_TRUE(calls.empty()) << "unknown matches nothing";

  // The result says whether a rejection took place: false both for an element already decided and
  // for an id the bar does not hold.
  EXPECT_TRUE(bar.RejectTargetElement("b"));
  EXPECT_FALSE(bar.RejectTargetElement("b")) << "a decided element is not rejected again";
  EXPECT_FALSE(bar.RejectTargetElement("nobody"));

  // Only element a carries this keyword, and it runs its callback as if the player had accepted.
  bar.ForceConfirmWidthMatchesKeyword(ConfirmationType::SendInvitation);
  bar.MarkAcceppted("c", true);
  EXPECT_EQ(calls, (std::vector<std::string>{"reject:b", "confirm:a"}));
  EXPECT_TRUE(bar.Find("c")->acceptedObject->activeSelf()) << "the other side accepted: a mark, no callback";

  bar.CreateWaittingRequestElement(Request("d", FeatureType::wedding));
  // Matches on the user id, not on the element's id. It sets the mark alone, so calls still has
  // two entries at the end.
  bar.MarkRejectedWidthMatchesUserId("user-d");
  EXPECT_TRUE(bar.Find("d")->rejectedObject->activeSelf()) << "the other player left the match";

  bar.Clear();
  EXPECT_EQ(bar.Count(), 0u);
  // Checked without a tick in between, so a destruction put off to the next frame would fail here.
  EXPECT_EQ(bar.container->transform()->childCount(), 0) << "clearing destroys every element at once";
  // Fifteen seconds outlast the default life, so a time-out still running for a cleared element
  // would show up in calls.
  Seconds(15);
  EXPECT_EQ(calls.size(), 2u) << "no callback runs after the clearing";
}

}  // namespace
}  // namespace Lumaville

namespace Lumaville {
namespace {

// Covers the bar that shows one request at a time and is reused: the same object goes through
// accept, reject and time-out in turn, so each round also checks that the one before left it
// ready.
class SingleConfirmBarTest : public lv::test::EngineFixture {
 protected:
  SingleConfirmBarTest() {
    root = lv::engine::GameObject::Create("Hud");
    bar.Build(root->transform());
    bar.Initialize();
    // The callbacks are passed as confirm, time-out, reject. They share one signature, so a
    // swapped pair would compile and show only in the recorded names.
    bar.SetActionEvent([this] { calls.push_back("confirm"); }, [this] { calls.push_back("timeout"); },
                       [this] { calls.push_back("reject"); });
  }
  void TearDown() override {
    // The bar was built under this root, so destroying the root takes the bar's objects with it.
    lv::engine::Object::DestroyImmediate(root);
    EngineFixture::TearDown();
  }
  lv::engine::GameObject* root = nullptr;
  UiMaingameConfirm bar;
  std::vector<std::string> calls;
};

TEST_F(SingleConfirmBarTest, ARequestIsAcceptedRejectedOrRunsOutAndFades) {
  bar.ShowConfirmRequest("Dance with me?");
  EXPECT_TRUE(bar.IsShow());
  EXPECT_EQ(bar.messageText->text(), "Dance with me?");
  // One second has to pass first, so that the progress has moved and the scale of 1 checked after
  // the click proves a reset.
  Ticks(20, 0.05);
  ASSERT_TRUE(bar.acceptButton->Click());
  EXPECT_EQ(calls, std::vector<std::string>{"confirm"});
  EXPECT_FALSE(bar.IsShow());
  EXPECT_FLOAT_EQ(bar.progressObject->transform()->localScale().x, 1.0f) << "the bar is full again";
  // A further second lets the half-second fade finish before the bar is shown again.
  Ticks(20, 0.05);

  bar.ShowConfirmRequest("Again?");
  Ticks(20, 0.05);
  ASSERT_TRUE(bar.cancelButton->Click());
  EXPECT_EQ(calls.back(), "reject");
  Ticks(20, 0.05);

  bar.ShowWaitingRequest("Waiting for Malee");
  EXPECT_FALSE(bar.acceptButton->gameObject()->activeSelf()) << "a request the player waits on has no buttons";
  // At 9.75 s the request must still be open, with only the confirm and the reject recorded. The
  // 30 ticks after that bring the total to 11.25 s, beyond the 10.5 s that life and fade take
  // together.
  Ticks(195, 0.05);  // 9.75 s
  EXPECT_EQ(calls.size(), 2u);
  Ticks(30, 0.05);   // past 10 s and the half-second fade
  EXPECT_EQ(calls.back(), "timeout");
  EXPECT_FALSE(bar.IsShow());
  // Exactly one more entry, so the time-out ran once and not again during the fade.
  EXPECT_EQ(calls.size(), 3u);
}

}  // namespace
}  // namespace Lumaville
