#pragma once
// The channel-selection popup: for a location of the town it shows one node per map (or the one
// map's picture), asks the server for the channels of the selected map's zones and shows one
// button per channel with the population of each zone, coloured by how full it is. Choosing a
// channel that has room fades the screen, closes the popup and hands the channel to the caller.
// It lives once on the navigator canvas, in the "MatchSelect" place. Main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "world/match/match_records.hpp"
#include "content/pin_asset.hpp"
#include "core/lifetime.hpp"
#include "engine/component.hpp"
#include "engine/tasks.hpp"
#include "ui/popups/base_popup.hpp"

namespace lv::services::content {
class Sprite;
}

namespace Lumaville {

class ToolTipButton;

// One map of a location: its picture and name, selected or locked.
class MapSelect : public lv::engine::Cloneable<MapSelect> {
 public:
  using OnClick = std::function<void(const std::string& mapId, const std::vector<std::string>& zoneIds, bool isOpen)>;

  // The node template under the parent (hidden).
  static MapSelect* Build(lv::engine::Transform* parent);
  // A copy made from the template points at its own widgets.
  void TakeOwnWidgets();

  // Usable (unlocked and interactable) when it has a zone and is open.
  void Init(const std::string& iconSprite, const std::string& value, std::string mapId,
            std::vector<std::string> zoneIds, bool isOpen, OnClick onClick);
  void OnSelect();
  void OnDeSelect();
  void Reset();

  lv::engine::Ref<lv::engine::ui::Button> button;
  lv::engine::Ref<lv::engine::ui::Image> icon;
  lv::engine::Ref<lv::engine::ui::Text> label;
  lv::engine::Ref<lv::engine::GameObject> selectImage;
  lv::engine::Ref<lv::engine::GameObject> lockIcon;
  std::string mapId;
  std::vector<std::string> zoneIds;
  bool isOpen = false;
  OnClick onClick;
};

// One channel: its name and the population of each of its zones.
class UiMatchButton : public lv::engine::Cloneable<UiMatchButton> {
 public:
  static constexpr std::string_view lowDenseColorCode = "#84FF6E";
  static constexpr std::string_view highDenseColorCode = "#EFDC66";
  static constexpr std::string_view maxDenseColorCode = "#FF395A";
  static constexpr int kZoneRows = 4;

  static UiMatchButton* Build(lv::engine::Transform* parent);
  void TakeOwnWidgets();

  // The channel is the entry of the target zone; false (and nothing set) when the entries have no
  // such entry, or several.
  bool SetMatchData(const std::vector<SystemChannelInfo>& entries, std::function<void(const SystemChannelInfo&)> onClick,
                    const std::string& targetZoneId);
  // A channel with room runs the click action; a full one shows "popup_channel_full".
  void OnSelectChannel();
  static std::int32_t MaxLimit();
  // The colour code of a zone's population.
  static std::string_view DensityColorCode(std::int32_t population);

  lv::engine::Ref<lv::engine::ui::Text> buttonNameText;
  lv::engine::Ref<lv::engine::ui::Button> button;
  std::vector<lv::engine::Ref<lv::engine::ui::Text>> zonePopulationTexts;
  std::function<void(const SystemChannelInfo&)> onSelectChannel;
  std::optional<SystemChannelInfo> channelInfo;
};

class UiChannelSelectPopup : public BasePopup, public lv::core::WithLifetime {
 public:
  using OnFinish = std::function<void(const SystemChannelInfo& channel, const std::string& mapId)>;
  using SpriteGroup = Orvenic::Hollowmere::Addressable::PinAssetsGroup<lv::services::content::Sprite>;

  static constexpr std::string_view kChannelButtonPool = "channelButtonPrefab";
  static constexpr std::int32_t kFallbackLimit = 20;
  static constexpr std::int32_t kDeveloperExtra = 5;

  // The limits of the channels, computed on the first opening from the server's limit of system
  // segments (20 while it gives none): shown maximum and full check, the developers' full check,
  // and the two population steps of the colours.
  static inline std::int32_t ChannelLimit = 0;
  static inline std::int32_t ChannelLimitForDev = 0;
  static inline std::int32_t lowDense = 0;
  static inline std::int32_t mediumDense = 0;
  static void ComputeLimits();

  UiChannelSelectPopup();
  ~UiChannelSelectPopup() override;

  // The popup's widgets under the parent (hidden).
  void Build(lv::engine::Transform* parent);
  // The close button, the panel's fit and 20 channel buttons in their pool; this popup becomes the
  // canvas's.
  void Init() override;

  // Shows the maps of the location and the channels of the first (or chosen) map; a channel's
  // button hands the channel and the map on to onFinish. Virtual so that a test can stand in for
  // the popup where the travels open it.
  virtual void ShowChannelsPopup(std::string locationId, OnFinish onFinish);
  bool IsOpen() const { return IsShowing(); }
  // The close button: back to the node the location button was pressed on, then closed.
  void OnClose();
  void CloseChannelSelectPopup();

  // The popup of the canvas, or none.
  static UiChannelSelectPopup* Canvas();
  // The canvas's "MatchSelect" place (the match module opens the popup there, the navigator's
  // features close it and ask whether it is open).
  static void Register();
  // Drops the place's factory again.
  static void Unregister();
  static void ResetForTests();

  const std::map<std::string, MapSelect*>& MapNodes() const { return mapNodes; }
  const std::vector<UiMatchButton*>& MatchButtons() const { return uiMatchButtons; }
  const std::string& CurrentMapId() const { return currentMapId; }

  lv::engine::Ref<lv::engine::ui::Image> singleMapImage;
  lv::engine::Ref<lv::engine::RectTransform> multipleMapContainer;
  lv::engine::Ref<lv::engine::RectTransform> contentParent;
  lv::engine::Ref<lv::engine::RectTransform> subPopupObject;
  lv::engine::Ref<lv::engine::ui::Button> closeButton;
  lv::engine::Ref<ToolTipButton> toolTipButton;
  lv::engine::Ref<lv::engine::ui::Text> headerText, zoneText, npcText, descriptionText;
  lv::engine::Ref<MapSelect> mapSelectPrefab;
  lv::engine::Ref<UiMatchButton> channelButtonPrefab;

 private:
  void OnSelectMapNode(const std::string& mapId, const std::vector<std::string>& zoneIds, bool isOpen);
  static lv::engine::Task<void> OnSelectMap(UiChannelSelectPopup* self, std::string mapId,
                                            std::vector<std::string> zoneIds, bool isOpen);
  static lv::engine::Task<void> ShowMultipleMaps(UiChannelSelectPopup* self, std::string locationId,
                                                 std::vector<std::pair<std::string, std::vector<std::string>>> maps);
  static lv::engine::Task<void> ShowSingleMap(UiChannelSelectPopup* self, std::string mapId,
                                              std::vector<std::string> zoneIds);
  // The map's picture, loaded into the group once: its sprite name, empty when it has none.
  static lv::engine::Task<std::string> MapSprite(UiChannelSelectPopup* self, std::string mapId);
  void ShowChannels(const SystemChannelResponse& response, const std::string& targetZoneId);
  void CreateChannelButton(const std::vector<SystemChannelInfo>& entries, const std::string& targetZoneId);
  void ReturnChannelButtons();
  void DestroyMapNodes();
  void OnSelectChannel(const SystemChannelInfo& channel);

  std::map<std::string, MapSelect*> mapNodes;
  std::vector<UiMatchButton*> uiMatchButtons;
  OnFinish onFinish;
  std::string currentMapId;
  SpriteGroup pinAssetsGroup;
};

}  // namespace Lumaville
