#include "client_view.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "app/main_scene/main_game_controller.hpp"
#include "app/splash_scene_manager.hpp"
#include "app/title_scene_manager.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/transform.hpp"
#include "games/arcade/arcade_panels.hpp"
#include "games/rudirudivove/mtf_game_root.hpp"
#include "games/rudirudivove/mtf_panels.hpp"
#include "games/vuduvadido/kkr_game_root.hpp"
#include "engine/audio/sdl_audio_output.hpp"
#include "engine/file_io.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/render/gl_context.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/icon_drawing.hpp"
#include "engine/render/view_window.hpp"
#include "engine/scene.hpp"
#include "engine/scene_manager.hpp"
#include "engine/screen.hpp"
#include "engine/screen_frames.hpp"
#include "services/content/assets.hpp"
#include "services/content/content_system.hpp"
#include "ui/navigation/image_fader.hpp"
#include "ui/navigation/navigation_scene.hpp"
#include "ui/navigation/navigator_canvas.hpp"
#include "ui/navigation/node.hpp"
#include "ui/sound/sound_manager.hpp"
#include "ui/navigation/node_data.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"
#include "world/travel_controller.hpp"
#include "content_pictures.hpp"

namespace Lumaville {
namespace {

namespace content = lv::services::content;
using lv::engine::render::Picture;

// Time between a screen opening and its picture, so that the fade between scenes (0.3 s each
// way) is over and what the screen shows on opening (its texts, its lists) is in place.
constexpr auto kSettle = std::chrono::milliseconds(700);
// How often a screen waiting for its picture is kept as it shows.
constexpr auto kKeepEvery = std::chrono::milliseconds(100);
// Below this alpha the navigator's cover still shows the screen under it.
constexpr float kClearCover = 0.05f;
// How often a picture due under a cover looks again.
constexpr auto kCoveredRetry = std::chrono::milliseconds(100);
// The window shows at most this many frames a second.
constexpr auto kWindowFrame = std::chrono::milliseconds(16);

// A node or scene name as a part of a file name.
std::string FilePart(std::string_view name) {
  std::string out;
  for (const char c : name) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    out += plain ? c : '_';
  }
  return out.empty() ? std::string("screen") : out.substr(0, 80);
}

// The splash and the title keep what they show as texts and values: their scene objects carry no
// widgets. Their face is a canvas the view puts in their scene, under the navigator's canvas, that
// shows those texts and values each frame: the name of the game, the status line, the buttons, the
// content update's step and progress, the build version, and the open popup with its choices.
class SceneFace {
 public:
  using Color = lv::engine::Color;
  using Vector2 = lv::engine::Vector2;
  using TextAnchor = lv::engine::ui::TextAnchor;

  static constexpr std::size_t kChoices = 3;
  static constexpr float kChoiceStep = 310;

  SceneFace() {
    lv::engine::GameObject* root = lv::engine::GameObject::Create("ClientFace");
    root_ = root;
    root->AddComponent<lv::engine::RectTransform>();
    auto* canvas = root->AddComponent<lv::engine::ui::Canvas>();
    canvas->SetSortingOrder(-1);
    Fill(Part("Backdrop", root->transform(), {0.5f, 0.5f}, {0, 0}, {0, 0}, true), kBackdrop);
    lv::engine::Transform* top = root->transform();
    // The game's name above the middle band where the navigator's popups open, so none covers it.
    heading_ = Label(top, "Heading", {0.5f, 0.5f}, {0, 370}, {1400, 170}, 120, TextAnchor::MiddleCenter);
    heading_->SetText("Lumaville");
    status_ = Label(top, "Status", {0.5f, 0.5f}, {0, 60}, {1600, 70}, 38, TextAnchor::MiddleCenter);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
      buttons_[i] = MakeButton(top, "Button" + std::to_string(i), {0.5f, 0.5f}, {0, -130.0f - 140.0f * i}, {460, 110});
    }
    step_ = Label(top, "Step", {0.5f, 0}, {0, 230}, {1600, 50}, 32, TextAnchor::MiddleCenter);
    barBack_ = Fill(Part("Progress", top, {0.5f, 0}, {0, 180}, {1200, 26}), kBarBack);
    bar_ = Fill(Part("Fill", barBack_->transform(), {0.5f, 0.5f}, {0, 0}, {0, 0}, true), kBar);
    bar_->SetType(lv::engine::ui::Image::Type::Filled);
    bar_->SetFillMethod(lv::engine::ui::Image::FillMethod::Horizontal);
    progress_ = Label(top, "ProgressText", {0.5f, 0}, {0, 120}, {1200, 44}, 28, TextAnchor::MiddleCenter);
    speed_ = Label(top, "Speed", {0.5f, 0}, {0, 72}, {1200, 40}, 26, TextAnchor::MiddleCenter);
    version_ = Label(top, "Version", {1, 0}, {-30, 24}, {700, 40}, 24, TextAnchor::LowerRight);

    dim_ = Part("Dim", top, {0.5f, 0.5f}, {0, 0}, {0, 0}, true)->gameObject();
    Fill(dim_->GetComponent<lv::engine::RectTransform>(), kDim);
    // Below the game's name, which stays in sight over the dimmed screen.
    lv::engine::RectTransform* panel = Part("Panel", dim_->transform(), {0.5f, 0.5f}, {0, -60}, {1000, 500});
    Fill(panel, kPanel);
    panelTitle_ = Label(panel, "Title", {0.5f, 1}, {0, -40}, {900, 70}, 44, TextAnchor::MiddleCenter);
    panelBody_ = Label(panel, "Body", {0.5f, 0.5f}, {0, 40}, {900, 180}, 32, TextAnchor::MiddleCenter);
    for (std::size_t i = 0; i < choices_.size(); ++i) {
      choices_[i] = MakeButton(panel, "Choice" + std::to_string(i), {0.5f, 0}, {0, 60}, {280, 100});
    }
  }

  SceneFace(const SceneFace&) = delete;
  SceneFace& operator=(const SceneFace&) = delete;
  ~SceneFace() {
    if (root_) lv::engine::Object::Destroy(root_.Get());
  }

  // The face's objects are there (its scene was not unloaded).
  bool Alive() const { return static_cast<bool>(root_); }

  // What the splash or the title shows now; true when one of its popups has just opened.
  bool Show(const SplashSceneManager* splash, const TitleSceneManager* title) {
    if (!root_) return false;
    Texts texts;
    if (splash != nullptr) texts = Of(*splash);
    if (title != nullptr) texts = Of(*title);
    status_->SetText(texts.status);
    for (std::size_t i = 0; i < buttons_.size(); ++i) SetButton(buttons_[i], i < texts.buttons.size() ? &texts.buttons[i] : nullptr);
    step_->SetText(texts.step);
    SetShown(barBack_->gameObject(), texts.progress.has_value());
    bar_->SetFillAmount(std::clamp(texts.progress.value_or(0.0f), 0.0f, 1.0f));
    progress_->SetText(texts.progressText);
    speed_->SetText(texts.speed);
    version_->SetText(texts.version);
    const bool opened = texts.popupTitle.has_value() && popup_ != texts.popupTitle;
    popup_ = texts.popupTitle;
    SetShown(dim_.Get(), popup_.has_value());
    panelTitle_->SetText(texts.popupTitle.value_or(""));
    panelBody_->SetText(texts.popupBody);
    const float middle = (static_cast<float>(std::min(texts.choices.size(), kChoices)) - 1) / 2;
    for (std::size_t i = 0; i < choices_.size(); ++i) {
      SetButton(choices_[i], i < texts.choices.size() ? &texts.choices[i] : nullptr);
      // The choices side by side, centred under the popup's text.
      if (auto* button = choices_[i].button.Get()) {
        button->GetComponent<lv::engine::RectTransform>()->SetAnchoredPosition({(static_cast<float>(i) - middle) * kChoiceStep, 60});
      }
    }
    return opened;
  }

 private:
  struct Widget {
    lv::engine::Ref<lv::engine::ui::Button> button;
    lv::engine::Ref<lv::engine::ui::Text> label;
  };
  struct Choice {
    std::string label;
    const TitleButton* button = nullptr;
  };
  struct Texts {
    std::string status, step, progressText, speed, version, popupBody;
    std::optional<float> progress;
    std::vector<Choice> buttons;
    std::optional<std::string> popupTitle;
    std::vector<Choice> choices;
  };

  static constexpr Color kBackdrop{0.09f, 0.11f, 0.18f, 1};
  static constexpr Color kBarBack{0.22f, 0.25f, 0.33f, 1};
  static constexpr Color kBar{0.35f, 0.70f, 1.0f, 1};
  static constexpr Color kDim{0, 0, 0, 0.55f};
  static constexpr Color kPanel{0.13f, 0.15f, 0.22f, 1};
  static constexpr Color kButton{0.22f, 0.45f, 0.80f, 1};

  static Texts Of(const SplashSceneManager& splash) {
    Texts texts;
    texts.step = splash.stepLabel;
    if (splash.progressVisible) texts.progress = splash.progressSlide;
    texts.progressText = splash.progressVisible ? splash.progressText : std::string();
    texts.speed = splash.downloadSpeedLabel;
    texts.version = splash.versionText;
    if (splash.languagePopup.IsActive()) {
      texts.popupTitle = OrDefault(splash.languagePopup.titleLabel, "Choose the language");
      for (const auto& config : splash.languagePopup.languageButtonConfigs) {
        texts.choices.push_back({config.button.label, &config.button});
      }
    }
    return texts;
  }

  static Texts Of(const TitleSceneManager& title) {
    Texts texts;
    texts.status = title.masterdataStatusVisible && !title.masterdataStatus.empty() ? title.masterdataStatus
                                                                                    : title.signinStatusLog;
    texts.version = title.versionText;
    for (const TitleButton* button : {&title.loginButton, &title.startGameButton}) {
      if (button->visible) texts.buttons.push_back({OrDefault(button->label, button == &title.loginButton ? "Login" : "Start"), button});
    }
    const ServiceAgreementPopup& terms = title.serviceAgreementPopup;
    const TitleSceneLoginPopup& signIn = title.titleSceneLoginPopup;
    if (terms.serviceAgreementPanel) {
      texts.popupTitle = OrDefault(terms.tosButton1.label, "Terms of service");
      texts.popupBody = OrDefault(terms.privacyButton1.label, "Accept the terms of service and the privacy policy");
      texts.choices.push_back({OrDefault(terms.acceptServiceButton.label, "Accept"), &terms.acceptServiceButton});
    } else if (signIn.signInOptionPopup) {
      texts.popupTitle = "Sign in";
      for (const TitleButton* button : {&signIn.guestSignInButton, &signIn.googleSignInButton,
                                        &signIn.appleSignInButton, &signIn.facebookSignInButton}) {
        if (button->visible && !button->label.empty() && texts.choices.size() < kChoices) {
          texts.choices.push_back({button->label, button});
        }
      }
      if (texts.choices.empty()) texts.choices.push_back({"Guest", &signIn.guestSignInButton});
    }
    return texts;
  }

  // A label, or the default while the label is not set.
  static std::string OrDefault(const std::string& label, const char* fallback) {
    return label.empty() ? std::string(fallback) : label;
  }

  static void SetShown(lv::engine::GameObject* object, bool shown) {
    if (object != nullptr && object->activeSelf() != shown) object->SetActive(shown);
  }

  // The button shows the choice's label and presses its title button; no choice hides it.
  static void SetButton(Widget& widget, const Choice* choice) {
    lv::engine::ui::Button* button = widget.button.Get();
    if (button == nullptr) return;
    SetShown(button->gameObject(), choice != nullptr);
    if (choice == nullptr) return;
    widget.label->SetText(choice->label);
    button->onClick.RemoveAllListeners();
    if (const TitleButton* target = choice->button) button->onClick.AddListener([target] { target->Click(); });
  }

  // A rectangle at an anchor point of its parent (its pivot there), or stretched over it.
  static lv::engine::RectTransform* Part(const std::string& name, lv::engine::Transform* parent, Vector2 anchor,
                                         Vector2 offset, Vector2 size, bool stretched = false) {
    auto* rect = lv::engine::GameObject::Create(name, parent)->AddComponent<lv::engine::RectTransform>();
    rect->SetAnchorMin(stretched ? Vector2{0, 0} : anchor);
    rect->SetAnchorMax(stretched ? Vector2{1, 1} : anchor);
    rect->SetPivot(stretched ? Vector2{0.5f, 0.5f} : anchor);
    rect->SetAnchoredPosition(offset);
    rect->SetSizeDelta(size);
    return rect;
  }
  static lv::engine::ui::Image* Fill(lv::engine::RectTransform* rect, Color color) {
    auto* image = rect->gameObject()->AddComponent<lv::engine::ui::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
  }
  static lv::engine::ui::Text* Label(lv::engine::Transform* parent, const std::string& name, Vector2 anchor,
                                     Vector2 offset, Vector2 size, float fontSize, TextAnchor alignment) {
    auto* text = Part(name, parent, anchor, offset, size)->gameObject()->AddComponent<lv::engine::ui::Text>();
    text->SetFontSize(fontSize);
    text->SetAlignment(alignment);
    text->SetHorizontalOverflow(lv::engine::ui::HorizontalWrapMode::Wrap);
    text->SetRaycastTarget(false);
    return text;
  }
  static Widget MakeButton(lv::engine::Transform* parent, const std::string& name, Vector2 anchor, Vector2 offset,
                           Vector2 size) {
    lv::engine::RectTransform* rect = Part(name, parent, anchor, offset, size);
    lv::engine::ui::Image* image = Fill(rect, kButton);
    image->SetRaycastTarget(true);
    auto* button = rect->gameObject()->AddComponent<lv::engine::ui::Button>();
    button->SetTargetGraphic(image);
    Widget widget{button, Label(rect, "Label", {0.5f, 0.5f}, {0, 0}, size, 40, TextAnchor::MiddleCenter)};
    rect->gameObject()->SetActive(false);
    return widget;
  }

  lv::engine::Ref<lv::engine::GameObject> root_;
  lv::engine::Ref<lv::engine::ui::Text> heading_, status_, step_, progress_, speed_, version_, panelTitle_, panelBody_;
  lv::engine::Ref<lv::engine::ui::Image> barBack_, bar_;
  lv::engine::Ref<lv::engine::GameObject> dim_;
  std::array<Widget, 2> buttons_;
  std::array<Widget, kChoices> choices_;
  std::optional<std::string> popup_;
};

}  // namespace

// This program is the one with the view: it keeps the start.
void HandOverToView(int /*argc*/, char** /*argv*/) {}

struct ClientView::Impl {
  lv::engine::SceneManager& scenes;
  Output output;
  std::optional<std::filesystem::path> folder;
  std::unique_ptr<lv::engine::render::ViewWindow> window;
  // The window's sound (closed before the window, which ends SDL).
  std::shared_ptr<lv::engine::SdlAudioOutput> sound;
  lv::engine::render::CanvasRenderer renderer;
  ContentPictures pictures;
  std::chrono::steady_clock::time_point lastShown;
  // What is on screen.
  std::string scene;
  std::string topNode;
  std::string arcadeScreen;
  std::string kkrScreen;
  std::string mtfScreen;
  // The zone shown once the start-up has ended; a travel to another zone is a new place.
  std::string zone;
  std::uint64_t popupShows = 0;
  bool popupShowing = false;
  bool startupTaken = false;
  bool coverFading = false;
  // The next picture: its file name and the frames until it is taken.
  int order = 0;
  std::optional<std::string> pending;
  // Whether the pending picture is of a scene itself, with no panel over it: the navigator's fade
  // covers a scene, while the panels draw over the fade.
  bool pendingIsScene = false;
  std::chrono::steady_clock::time_point due;
  // The pending picture's screen as the last frame kept for it showed it.
  std::optional<lv::engine::render::Frame> lastSeen;
  std::chrono::steady_clock::time_point lastKept;

  // The face of the splash or the title while one of them is the active scene.
  std::unique_ptr<SceneFace> face;

  Impl(lv::engine::SceneManager& s, Output o) : scenes(s), output(std::move(o)) {}

  // Gives the splash and the title their face and shows their values on it; true when one of their
  // popups has just opened.
  bool ShowFace() {
    const auto* splash = lv::engine::Object::FindObjectOfType<SplashSceneManager>();
    const auto* title = lv::engine::Object::FindObjectOfType<TitleSceneManager>();
    // A navigation scene opened over the title (character creation) is the screen: the face steps
    // aside while it lives.
    const bool sceneOver = lv::engine::Object::FindObjectOfType<NavigationScene>() != nullptr;
    if ((splash == nullptr && title == nullptr) || sceneOver) {
      face.reset();
      return false;
    }
    // A new scene destroys the old face with its objects: make it again there.
    if (!face || !face->Alive()) face = std::make_unique<SceneFace>();
    return face->Show(splash, title);
  }

  void Draw() { renderer.Draw(std::max(1, lv::engine::Screen::width()), std::max(1, lv::engine::Screen::height())); }

  // Takes the picture due now, of the screen as it is; with `asLastSeen`, of the screen as the last
  // frame kept for it showed it (the screen it names has just been left).
  void TakePending(bool asLastSeen = false) {
    if (!pending) return;
    const std::filesystem::path file = *folder / *pending;
    pending.reset();
    std::optional<lv::engine::render::Frame> frame = std::move(lastSeen);
    lastSeen.reset();
    if (asLastSeen && !frame && pendingIsScene && FadeCovers()) {
      // Left while the fade between scenes still covered it: the player never saw it, and its
      // picture would be of the black cover.
      output("Picture skipped: " + file.string() + " (left before its cover cleared)");
      return;
    }
    if (!asLastSeen || !frame) {
      Draw();
      frame = renderer.ReadFrame();
    }
    try {
      lv::engine::File::WriteAllBytes(file, frame->EncodePng());
      output("Picture: " + file.string());
    } catch (const std::exception& e) {
      output("Picture not written (" + file.string() + "): " + e.what());
    }
  }

  // While a picture waits for its screen to settle, the screen as it shows now, kept at most every
  // kKeepEvery: a screen left before it settled (an answer closed it at once) is pictured as it
  // was last seen, not as what replaced it.
  void KeepLastSeen() {
    if (!pending || Covered()) return;
    const auto now = std::chrono::steady_clock::now();
    if (lastSeen && now - lastKept < kKeepEvery) return;
    lastKept = now;
    Draw();
    lastSeen = renderer.ReadFrame();
  }

  void Schedule(const std::string& name, std::chrono::milliseconds settle = kSettle, bool isScene = false) {
    TakePending(true);  // the screen before this one keeps its picture, as it was last seen
    pendingIsScene = isScene;
    char number[16];
    std::snprintf(number, sizeof number, "%03d", ++order);
    pending = std::string(number) + "-" + FilePart(name) + ".png";
    due = std::chrono::steady_clock::now() + settle;
  }

  // A fade to black starting from a clear screen (a screen is being left): the picture due of the
  // screen is taken now, as the player last saw it.
  void TakeBeforeCover() {
    SceneNavigator* navigator = SceneNavigator::GetExitInstance();
    NavigatorCanvas* canvas = navigator ? navigator->GetNavigatorCanvas() : nullptr;
    const ImageFader* fader = canvas ? canvas->SceneFader() : nullptr;
    const bool fading = fader != nullptr && fader->IsFading();
    if (fading && !coverFading && fader->Alpha() < kClearCover) TakePending();
    coverFading = fading;
  }

  void WatchScreens(bool facePopup) {
    TakeBeforeCover();
    const lv::engine::Scene* active = scenes.GetActiveScene();
    const std::string nowScene = active ? active->name() : std::string();
    // The stack comes top first.
    const std::vector<NodeData*> stack = SceneNavigator::GetNodeStack();
    const NodeData* topData = stack.empty() ? nullptr : stack.front();
    const std::string nowTop = topData == nullptr ? std::string() : std::string(NodeName(topData->node));
    // What a popup opens over: the top panel, else the scene.
    const bool panelOnTop = topData != nullptr && topData->nodeType != NodeType::Scene;
    const std::string under = panelOnTop ? nowTop : nowScene;
    const bool sceneChanged = nowScene != scene;
    const bool topChanged = nowTop != topNode;
    scene = nowScene;
    topNode = nowTop;
    // A new scene is named by the scene, a new screen within it by its node.
    if (sceneChanged && !nowScene.empty()) {
      Schedule(nowScene, kSettle, !panelOnTop);
    } else if (topChanged && !nowTop.empty()) {
      Schedule(nowTop, kSettle, !panelOnTop);
    }
    // An arcade game's own scene, which no navigator node names: its introduction, its play and
    // its result.
    if (const std::string arcade = ArcadeScreen(); arcade != arcadeScreen) {
      arcadeScreen = arcade;
      if (!arcade.empty()) Schedule(arcade);
    }
    // A VuduvAdido match's screens: its lobby, its play and the panels over it, its end.
    if (const std::string kkr = KKRScreen(); kkr != kkrScreen) {
      kkrScreen = kkr;
      if (!kkr.empty()) Schedule(kkr);
    }
    // A RuDiruDivove game's screens: its lobby, each round's phase, the round's end, its rewards.
    if (const std::string mtf = MTFScreen(); mtf != mtfScreen) {
      mtfScreen = mtf;
      if (!mtf.empty()) Schedule(mtf);
    }
    const AlertPopupState& popup = NavigatorState::AlertPopup();
    if (facePopup) Schedule("popup-on-" + under, std::chrono::milliseconds(0));
    if (popup.IsShowing() && (!popupShowing || popup.ShowCount() != popupShows)) {
      // A popup is in place as soon as it shows, and an answer may close it within the frame.
      Schedule("popup-on-" + under, std::chrono::milliseconds(0));
    }
    popupShowing = popup.IsShowing();
    popupShows = popup.ShowCount();
    // The end of the start-up road: the main scene with its HUD open.
    if (!startupTaken && MainGameController::StartupOutcome().value_or(false)) {
      startupTaken = true;
      zone = TravelController::CurrentZoneId();
      Schedule((nowScene.empty() ? std::string("Main") : nowScene) + "-HUD");
    } else if (startupTaken && !NavigatorState::IsLoadingShown() && !TravelController::CurrentZoneId().empty() &&
               TravelController::CurrentZoneId() != zone) {
      // Arrived in another zone: its picture once the loading screen has gone.
      zone = TravelController::CurrentZoneId();
      Schedule(nowScene + "-" + zone);
    }
    // A picture due while the loading screen or the navigator's cover still hides the screen
    // (a travel whose zone changed before its loading screen showed) waits until they have gone.
    if (pending && std::chrono::steady_clock::now() >= due) {
      if (Covered()) {
        due = std::chrono::steady_clock::now() + kCoveredRetry;
      } else {
        TakePending();
      }
    }
    KeepLastSeen();
  }

  // "Arcade-SCENE-Intro", "-Question" (the ticket's), "-Play" or "-Result" (again once its score has
  // counted up) while an arcade game's panels are loaded, else empty.
  static std::string ArcadeScreen() {
    const ArcadeExternalUIManager* ui = ArcadeExternalUIManager::Instance();
    if (ui == nullptr) return {};
    const auto shown = [](const auto& panel) { return panel && panel->gameObject()->activeInHierarchy(); };
    // The result's score is pictured once it has counted up to its total.
    if (shown(ui->resultPanel) && ui->resultPanel->IsDraining()) return {};
    const bool asking = ui->alertPopup && ui->alertPopup->IsShowing();
    const char* phase = asking                     ? "Question"
                        : shown(ui->resultPanel)   ? "Result"
                        : shown(ui->mainGamePanel) ? "Play"
                                                   : "Intro";
    return "Arcade-" + ui->transform()->root()->gameObject()->name() + "-" + phase;
  }

  // "VuduvAdido-Lobby", "-Play", "-Cipher", "-Logs", "-Rewards" while its match scene shows one.
  static std::string KKRScreen() {
    const KKRGameRoot* root = KKRGameRoot::Root;
    const VuduvAdidoUIManager* ui = root != nullptr ? root->UIManager.Get() : nullptr;
    const std::string shown = ui != nullptr ? ui->ShownScreen() : std::string();
    return shown.empty() ? shown : "VuduvAdido-" + shown;
  }

  // "RuDiruDivove-Lobby", "-M1R1-hide", "-RoundEnd", "-Rewards", "-Option" while its scene shows one.
  static std::string MTFScreen() {
    const MTFGameRoot* root = MTFGameRoot::Current();
    const MTFUIManager* ui = root != nullptr ? MTFUIManager::Of(*root) : nullptr;
    std::string shown = ui != nullptr ? ui->ShownScreen() : std::string();
    if (shown == "Play" && root->gameManager) {
      MTFPlayingState& playing = root->gameManager->PlayingState();
      const eMTFParseStateType parse = playing.CurrentParse();
      const char* phase = parse == eMTFParseStateType::ParseHide   ? "hide"
                          : parse == eMTFParseStateType::ParseSeek ? "seek"
                                                                   : nullptr;
      if (phase == nullptr) return {};
      shown = "M" + std::to_string(playing.CurrentMatch() + 1) + "R" + std::to_string(playing.CurrentRound() + 1) + "-" + phase;
    }
    return shown.empty() ? shown : "RuDiruDivove-" + shown;
  }

  // The loading screen, the dimming overlay a screen shows while it fetches what it opens on, or
  // the navigator's fade still hides the screen.
  static bool Covered() {
    return NavigatorState::IsLoadingShown() || NavigatorState::IsAlphaOverlayShown() || FadeCovers();
  }

  // The navigator's fade between scenes hides the screen.
  static bool FadeCovers() {
    SceneNavigator* navigator = SceneNavigator::GetExitInstance();
    NavigatorCanvas* canvas = navigator ? navigator->GetNavigatorCanvas() : nullptr;
    const ImageFader* fader = canvas ? canvas->SceneFader() : nullptr;
    return fader != nullptr && fader->image != nullptr && fader->image->enabled() &&
           fader->image->gameObject()->activeInHierarchy() && fader->Alpha() >= kClearCover;
  }
};

ClientView::ClientView(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

ClientView::~ClientView() {
  if (impl_) lv::engine::SetScreenFrameSource(nullptr);
  if (impl_ && impl_->folder) impl_->TakePending();
  if (impl_ && impl_->sound) lv::engine::AudioOutput::SetCurrent(nullptr);
}

std::unique_ptr<ClientView> ClientView::Make(const ViewOptions& options, lv::engine::SceneManager& scenes,
                                             Output output) {
  if (!options.screenshots && !options.window) return nullptr;
  auto impl = std::make_unique<Impl>(scenes, output);
  if (options.screenshots) {
    std::error_code error;
    std::filesystem::create_directories(*options.screenshots, error);
    if (error) {
      throw std::runtime_error("the screenshot folder \"" + options.screenshots->string() +
                               "\" cannot be made: " + error.message());
    }
    impl->folder = options.screenshots;
    output("Pictures of the screens go to " + options.screenshots->string());
  }
  if (options.window) {
    std::string reason;
    impl->window = lv::engine::render::ViewWindow::Open("Lumaville", std::max(1, lv::engine::Screen::width()),
                                                        std::max(1, lv::engine::Screen::height()), &reason,
                                                        {options.tileIndex, options.tileCount});
    output(impl->window ? std::string("Window: open") : "Window: " + reason + "; running headless");
    if (!impl->window && !impl->folder) return nullptr;
    if (impl->window) {
      // The music plays on its own channels, the effects on theirs.
      lv::engine::SdlAudioOutput::Options sound;
      sound.musicGroup = std::string(SoundManager::BgmMixerGroup);
      std::string soundReason;
      impl->sound = lv::engine::SdlAudioOutput::Open(sound, &soundReason);
      if (impl->sound) {
        lv::engine::AudioOutput::SetCurrent(impl->sound);
        output("Sound: playing through " + impl->sound->driver());
      } else {
        output("Sound: none, " + soundReason);
      }
    }
  }
  Impl& view = *impl;
  // The GPU draws: the window's own context, else one without a display. Where neither can be
  // made nothing is drawn: pictures of the screens cannot be taken, and a window alone is given
  // up for a headless run.
  lv::engine::render::GlContext* gpu = view.window ? view.window->Gpu() : nullptr;
  if (!gpu) gpu = lv::engine::render::GlContext::SharedHeadless();
  if (gpu && view.renderer.UseGpu(gpu)) {
    output("Drawing: on the GPU (" + gpu->Renderer() + ")");
  } else {
    output("Drawing: nothing, no OpenGL ES 3 context can be made (EGL without a display, or the window's)");
    if (view.sound) lv::engine::AudioOutput::SetCurrent(nullptr);
    if (view.folder) {
      throw std::runtime_error("pictures of the screens need an OpenGL ES 3 context to draw in, and none can be made");
    }
    return nullptr;
  }
  view.renderer.SetPictureSource([&view](const std::string& name) { return view.pictures.Find(name); });
  // A camera asked to render (the photo mode's capture, the save-avatar picture) draws the scene,
  // and a screenshot (the photo mode's) is the frame the view draws.
  lv::engine::render::SceneRenderer::InstallForCameras(&view.renderer.scene());
  lv::engine::SetScreenFrameSource([&view](int width, int height, std::vector<lv::engine::Color32>& pixels) {
    return view.renderer.DrawTexturePixels(width, height, pixels);
  });
  return std::unique_ptr<ClientView>(new ClientView(std::move(impl)));
}

void ClientView::AfterFrame() {
  Impl& view = *impl_;
  const bool facePopup = view.ShowFace();
  if (view.folder) view.WatchScreens(facePopup);
  if (view.window && !view.window->closed()) {
    const auto now = std::chrono::steady_clock::now();
    if (now - view.lastShown >= kWindowFrame) {
      view.lastShown = now;
      view.Draw();
      view.window->Present(view.renderer);
    }
    view.window->PumpEvents();
  }
}

void ClientView::TakePicture(const std::string& name) {
  Impl& view = *impl_;
  if (!view.folder) return;
  if (view.pending) {
    // The screen due for a picture is still the one shown (leaving it takes its picture): the
    // picture asked for is the one of it, taken once it has settled, rather than a second one of
    // it as it opened.
    view.pending.reset();
    view.lastSeen.reset();
    --view.order;
  }
  view.Schedule(name);
}

bool ClientView::HasWindow() const { return impl_->window && !impl_->window->closed(); }

}  // namespace Lumaville
