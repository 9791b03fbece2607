#pragma once
// The VuduvAdido announcement log and the quick-chat wheel. AnnouncementManager composes a line from
// a text key and a player's name (the item's icon after it), shows it and, for a few kinds, sends it
// to the other players (peer 109; the wheel's phrases as 108), who compose it in their own language
// under the sender's display name. AnnounceMessagePanel shows each line as an AnnounceMessageElement
// taken from the shared object pool (named after the line template) until its lifetime ends; one
// line can be pinned first (the escape countdown). QuickChatPanel is the wheel of ready-made phrases; KKRUiAlertPopup the HUD's small
// alert. Main thread.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/transform.hpp"
#include "engine/ui/widgets_fwd.hpp"

namespace lv::engine {
class GameObject;
}

namespace Lumaville {

class KKRGameManager;

enum class SortOption : int { None = 0, First = 1 };

class AnnouncementManager {
 public:
  static constexpr float kLineSeconds = 3;

  // Three spaces and the inline sprite of the item's icon.
  static std::string GetItemIconFormat(std::string_view name);
  // The line of an announcement: the name, " : " and the key's text (the text alone without a
  // name); formatted, the text with the name in its place; the item's icon after it when there is
  // an item.
  static std::string ComposeLine(const std::string& userName, const std::string& messageId, bool useFormat,
                                 const std::string& itemId);
  // A quick-chat line: the name, " : " and the phrase of the wheel's table.
  static std::string ComposeQuickChatLine(const std::string& userName, const std::string& messageId);
  // The local player's phrase shown here and sent to the others (peer 108).
  static void SendQuickChatMesssage(KKRGameManager& game, const std::string& messageId, bool sync);
};

class AnnounceMessageElement final : public lv::engine::Cloneable<AnnounceMessageElement> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> messageDispaly;
  // The item's icon a line ends with (its sprite tag), shown after the text; hidden without one.
  lv::engine::Ref<lv::engine::ui::Image> itemIcon;
  // The whole line as composed (with its sprite tag), masked by the profanity filter.
  std::string shownMessage;
  std::function<void(AnnounceMessageElement*)> onDisabled;
  std::string poolName;
  float lifeTime = 0;
  int siblingIndex = 0;
  SortOption sortOption = SortOption::None;

  // The message masked by the profanity filter, shown for `lifeTime` seconds.
  void SetDisplay(const std::string& message, const std::string& pool, float seconds);
  void SetListener(std::function<void(AnnounceMessageElement*)> listener) { onDisabled = std::move(listener); }
  void ClearSorting() { sortOption = SortOption::None; }
  // Back to its pool: unpinned, the panel told, deactivated under the pool's group.
  void ReturnToPool();

 protected:
  // A copy of the line template shows its own text, not the template's.
  void Awake() override;
  void Update() override;
};

class AnnounceMessagePanel final : public lv::engine::Cloneable<AnnounceMessagePanel> {
 public:
  static constexpr int kPreload = 2;

  // The line template (inactive); the pool of lines is named after it.
  lv::engine::Ref<AnnounceMessageElement> messageElementPrefab;
  lv::engine::Ref<lv::engine::Transform> container;
  lv::engine::Ref<AnnounceMessageElement> messageElement_ref;
  lv::engine::Ref<AnnounceMessageElement> messageElementAtFirst;
  std::vector<lv::engine::Ref<AnnounceMessageElement>> announceMessageElementList;
  std::string poolName = "AnnounceMessageElement";

  // The pool named after the template, two lines preloaded unless the pool exists.
  void Initialize();
  // The panel's own line template: a text under an inactive object of the panel.
  static AnnounceMessageElement* BuildTemplate(lv::engine::Transform* parent);
  // A line for `lifeTime` seconds; First pins it at the top (the pin the previous one had goes).
  AnnounceMessageElement* CreateMessageElement(const std::string& message, float lifeTime,
                                               SortOption sortOption = SortOption::None);
  // Every line shown back to the idle ones at once.
  void Clearlogs();
  // The lines shown, top first, as composed (an item's sprite tag kept).
  std::vector<std::string> ShownTexts() const;
  // The idle lines of the pool.
  std::size_t IdleCount() const;

 private:
  friend class AnnounceMessageElement;
  void OnElementDisabled(AnnounceMessageElement* element);
};

class QuickChatElementBox final : public lv::engine::Cloneable<QuickChatElementBox> {
 public:
  // The phrase's key in the quick-chat table.
  std::string id;
  lv::engine::Ref<lv::engine::ui::Text> messageText;
  lv::engine::Ref<lv::engine::ui::Button> selectButton;
  std::string message;
  // What pressing the phrase does (the panel's send).
  std::function<void(const std::string& id)> onSelect;

  void Initialize();
};

class QuickChatPanel final : public lv::engine::Cloneable<QuickChatPanel> {
 public:
  // The wheel's phrases, by their keys in the quick-chat table.
  static constexpr const char* kPhraseIds[] = {"QuickChat_Help",  "QuickChat_Here",  "QuickChat_Follow",
                                               "QuickChat_Key",   "QuickChat_Repair", "QuickChat_Hurry",
                                               "QuickChat_Thanks", "QuickChat_Sorry"};

  lv::engine::Ref<lv::engine::ui::Text> headerDisplay;
  lv::engine::Ref<lv::engine::ui::Button> closeButton;
  lv::engine::Ref<lv::engine::RectTransform> windownTransform;
  std::vector<lv::engine::Ref<QuickChatElementBox>> messageElementBox;
  // The round a phrase is sent in.
  KKRGameManager* game = nullptr;

  void Initialize();
  void Active(bool value);
  bool IsOpen() const;
  void SetWindowPosition(float x, float y);
  // The phrase shown here and sent to everyone; the wheel closes.
  void Send(const std::string& messageId);
};

class QuickChatActivateButton final : public lv::engine::Cloneable<QuickChatActivateButton> {
 public:
  float windowX = 0;
  float windowY = 0;
  lv::engine::Ref<lv::engine::ui::Button> openButton;
  lv::engine::Ref<QuickChatPanel> panel;

  // The open button moves the wheel to the button's place and shows it.
  void Bind();
};

class KKRUiAlertPopup final : public lv::engine::Cloneable<KKRUiAlertPopup> {
 public:
  lv::engine::Ref<lv::engine::ui::Button> closePopupBtn;
  lv::engine::Ref<lv::engine::ui::Text> popupText;

  // Hidden, its close button hiding it.
  void Init();
  // The text (an empty one hides the text) and the popup shown.
  void ShowAlertPopup(const std::string& text);
  void HidePopup();
  bool IsShowing() const;
};

}  // namespace Lumaville
