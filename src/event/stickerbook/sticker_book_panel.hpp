#pragma once
// The sticker-book scene (node StickerBook): the browser of the released albums with the focused
// album's time left, an album's summary with every reward it can give, and an album's pages with
// their pictures and pieces, the piece detail where a piece's two tracks are claimed, and the
// picture claims. The rules are StickerBookRules; the claims are "sticker_book_claim_piece" and
// "sticker_book_claim_image". Pages are found by trying to load the page after the current one.
// Main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/lifetime.hpp"
#include "data/base_reward.hpp"
#include "data/sticker_book_data_container.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/ui_behaviour.hpp"
#include "protocol/shared_enums.hpp"
#include "protocol/sticker_book_records.hpp"
#include "ui/lists/start_infinite_loop.hpp"
#include "ui/navigation/navigation_scene.hpp"

namespace lv::engine {
class GameObject;
class SceneManager;
class Transform;
namespace ui {
class Button;
class Image;
class LoopScrollRect;
class Text;
}  // namespace ui
}  // namespace lv::engine

namespace Lumaville {

class ScrollSnapModule;

class RewardBoxSubModule;
class StickerBookStatDisplay;

namespace Store {
class ShowCurrency;
}

using StickerClaimPiece = std::function<lv::engine::Task<bool>(std::string imageId, std::string pieceId, bool isPremium)>;
using StickerClaimImage = std::function<lv::engine::Task<bool>(std::string imageId)>;

// One piece slot of a picture.
class StickerPieceUiComponent : public lv::engine::Cloneable<StickerPieceUiComponent, lv::engine::ui::UIBehaviour> {
 public:
  lv::engine::Ref<lv::engine::GameObject> cover;
  lv::engine::Ref<lv::engine::ui::Button> finishPieceButton;
  lv::engine::Ref<lv::engine::ui::Text> numberLabel;
  lv::engine::Ref<lv::engine::GameObject> noti;
  std::string imageId;
  std::string pieceId;
  StickerImagePieceData data;
  bool hasPremium = false;

  void Setup(StickerImagePieceData pieceData, bool isImageClaimed, std::function<void(const std::string&)> onDisplayStat);
  void UpdateState(bool isImageClaimed);
  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;
};

// One picture of a page.
class StickerImageUiComponent : public lv::engine::Cloneable<StickerImageUiComponent, lv::engine::ui::UIBehaviour> {
 public:
  std::string imageId;
  lv::engine::Ref<lv::engine::GameObject> gridImage;
  lv::engine::Ref<lv::engine::GameObject> piecesParent;
  lv::engine::Ref<lv::engine::ui::Text> descriptionLabel;
  lv::engine::Ref<lv::engine::ui::Button> claimImageButton;
  lv::engine::Ref<lv::engine::GameObject> noti;
  std::vector<lv::engine::Ref<StickerPieceUiComponent>> pieces;
  bool hasPremium = false;

  void SetupPieces(std::function<void(const std::string&)> onDisplayStat);
  void UpdateState();
  void SetCanClaimImage(StickerClaimImage onClaimImage, bool canClaim);
  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;

 private:
  lv::engine::Task<void> ClaimImage(StickerClaimImage onClaimImage);
  lv::core::Lifetime lifetime_;
};

// One page of an album.
class StickerBookPage : public lv::engine::Cloneable<StickerBookPage, lv::engine::ui::UIBehaviour> {
 public:
  std::vector<lv::engine::Ref<StickerImageUiComponent>> images;
  std::string bookId;
  std::int32_t page = 0;
  StickerClaimPiece onRequestClaimPiece;
  StickerClaimImage onRequestClaimImage;
  StickerBookStatDisplay* statDisplay = nullptr;
  bool hasPremium = false;

  void InitializePage(std::string book, std::int32_t pageNumber, StickerClaimPiece claimPiece, StickerClaimImage claimImage,
                      StickerBookStatDisplay* display, bool premium);
  void RefreshImage(const std::string& imageId);
  // Shows the picture whole with its claim button once complete (true), else false.
  bool CheckForImageCompletion(StickerImageUiComponent& picture);
  StickerImageUiComponent* Image(const std::string& imageId) const;
  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;
};

// The piece detail: the progress and the two reward boxes with their claims.
class StickerBookStatDisplay {
 public:
  static constexpr std::string_view progressTypeItem = "item";

  lv::engine::Ref<lv::engine::GameObject> displayPanel;
  lv::engine::Ref<lv::engine::ui::Button> closeButton;
  lv::engine::Ref<lv::engine::ui::Text> titleText;
  lv::engine::Ref<lv::engine::GameObject> premiumLockOverlay;
  lv::engine::Ref<lv::engine::ui::Text> progressText;  // "have/need"
  lv::engine::Ref<lv::engine::ui::Image> progressIcon;  // the item asked for
  lv::engine::Ref<RewardBoxSubModule> normalRewardModule;
  lv::engine::Ref<RewardBoxSubModule> premiumRewardModule;
  lv::engine::Ref<lv::engine::GameObject> premiumRewardParentObject;
  StickerClaimPiece onRequestClaimPiece;
  std::string id;
  StickerImagePieceData pieceData;
  bool hasPremium = false;

  void Display(const std::string& pieceId, StickerClaimPiece claimPiece, bool premium);
  eRewardClaimState NormalState() const;
  eRewardClaimState PremiumState() const;
  void OnClickClaim(bool isPremium);

 private:
  lv::engine::Task<void> Claim(bool isPremium, lv::core::LifetimeToken alive);
  lv::core::Lifetime lifetime_;
};

// An album's pages.
class StickerBookPageSubPanel {
 public:
  static constexpr std::string_view PageAddressFormat = "Assets/QvResources/Prefabs/UI/StickerBook/BookContent/{0}/{1}.prefab";
  // Pages made from the master data (when no page template is registered at a page's address) hold
  // this many pictures each, in master-data order.
  static constexpr std::int32_t PicturesPerPage = 2;

  lv::engine::Ref<lv::engine::GameObject> panel;
  lv::engine::Ref<lv::engine::ui::Button> closeButton;
  lv::engine::Ref<lv::engine::Transform> contentContainer;
  lv::engine::Ref<lv::engine::ui::Button> previousPageButton;
  lv::engine::Ref<lv::engine::ui::Button> nextPageButton;
  StickerBookStatDisplay statDisplay;
  std::string bookId;
  std::int32_t currentPage = 1;
  std::int32_t maxPage = 1;
  std::vector<lv::engine::Ref<StickerBookPage>> pageObjects;
  // Whether the album whose pages are open is premium for the player.
  bool HasPremium = false;

  static std::string PageAddress(const std::string& bookId, std::int32_t page);

  lv::engine::Task<void> Initialize(std::string book, std::function<void()> onClickClose);
  lv::engine::Task<bool> LoadPage(std::int32_t page, bool setActive);
  lv::engine::Task<bool> HasNextPage();
  bool HasPreviousPage() const { return currentPage > 1; }
  lv::engine::Task<void> SetPageButtons();
  void ToNextPage();
  void ToPreviousPage();
  void Reset(bool closingPanel);
  void Show();
  void Hide();
  bool IsActive() const;
  StickerBookPage* CurrentPage() const;

  // The claims (with the overlay, the answer merged, the page refreshed).
  lv::engine::Task<bool> RequestClaimFinishPiece(std::string imageId, std::string pieceId, bool isPremium);
  lv::engine::Task<bool> RequestClaimFinishPicture(std::string imageId);

 private:
  // The page object: a template registered at its address, else one made from the master data.
  StickerBookPage* MakePage(std::int32_t page);
  lv::engine::Task<void> SetPageButtonsAfter(lv::core::LifetimeToken alive);
  lv::core::Lifetime lifetime_;
  bool loaded_ = false;
};

// The album covers.
class StickerAlbumCover : public lv::engine::Cloneable<StickerAlbumCover, lv::engine::ui::UIBehaviour> {
 public:
  static constexpr float SizeFocus = 1.0f;
  static constexpr float SizeNormal = 0.7f;

  lv::engine::Ref<lv::engine::ui::Image> coverImage;
  lv::engine::Ref<lv::engine::ui::Text> coverTitle;
  lv::engine::Ref<lv::engine::ui::Text> progressText;
  lv::engine::Ref<lv::engine::Transform> resizeObject;
  lv::engine::Ref<lv::engine::ui::Button> selectButton;
  lv::engine::Ref<lv::engine::GameObject> noti;
  std::string BookId;

  void Initialize(const StickerBookData& album, std::function<void(const std::string&)> onClick);
  std::int32_t GetClaimProgression() const;
  void SetSizeFocus();
  void SetSizeNormal();
  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;
};

class StickerBookBrowseSubPanel {
 public:
  // The paged carousel of the covers (its previous and next buttons snap to the next cover).
  lv::engine::Ref<ScrollSnapModule> scrollModule;
  lv::engine::Ref<StickerAlbumCover> albumCoverPrefab;
  lv::engine::Ref<lv::engine::ui::Button> selectButton;
  lv::engine::Ref<Store::ShowCurrency> currency;
  lv::engine::Ref<lv::engine::GameObject> panel;
  lv::engine::Ref<lv::engine::ui::Text> timeLeftLabel;
  lv::engine::Ref<lv::engine::GameObject> rewardNoti;
  std::vector<lv::engine::Ref<StickerAlbumCover>> albumCovers;
  std::vector<StickerBookData> albumDatas;
  std::int32_t currentIndex = 0;
  std::function<void(const std::string&)> onClickBookContent;

  void Initialize(std::vector<StickerBookData> albums, std::function<void(const std::string&)> onClickViewSummary,
                  std::function<void(const std::string&)> onClickBookContent);
  void UpdateSelectionButtonAndCurrency();
  // The carousel settled on focusIndex: that cover is focused (ignored outside the covers), with
  // its time left.
  void UpdateCurrentSelectedBook(std::int32_t focusIndex);
  void Show();
  void Hide();
  bool IsActive() const;
};

// A reward of the summary's list.
class StickerRewardCell : public lv::engine::Cloneable<StickerRewardCell, lv::engine::ui::UIBehaviour>,
                          public IInfiniteScrollCell<BaseReward> {
 public:
  lv::engine::Ref<lv::engine::ui::Image> icon;
  lv::engine::Ref<lv::engine::ui::Text> label;
  void InitInfiniteScrollView(const BaseReward& reward) override;
  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;
};

class StickerBookSummarySubPanel {
 public:
  lv::engine::Ref<lv::engine::ui::Button> closeButton;
  lv::engine::Ref<lv::engine::ui::Text> titleLabel;
  lv::engine::Ref<lv::engine::ui::Text> descriptionLabel;
  lv::engine::Ref<lv::engine::ui::Text> expireLabel;
  lv::engine::Ref<lv::engine::ui::Image> coverImage;
  lv::engine::Ref<lv::engine::ui::Image> coverImageBg;
  lv::engine::Ref<lv::engine::ui::Image> coverImageBgBorder;
  lv::engine::Ref<lv::engine::GameObject> panel;
  lv::engine::Ref<Store::ShowCurrency> currency;
  lv::engine::Ref<lv::engine::ui::LoopScrollRect> infiniteScroll;
  lv::engine::Ref<lv::engine::GameObject> itemPrefab;
  Qv::StartInfiniteLoop startInfiniteLoop;

  // Every reward the album can give, the first of each item id, highest tier first.
  static std::vector<BaseReward> RewardPreview(const std::string& bookId);

  void ShowSummary(const StickerBookData& album, std::function<void()> onClickClose);
  const std::vector<BaseReward>& ShownRewards() const { return shown_; }
  void Show();
  void Hide();
  bool IsActive() const;

 private:
  std::vector<BaseReward> shown_;
};

class StickerBookPanel : public NavigationScene {
 public:
  StickerBookBrowseSubPanel browser;
  StickerBookSummarySubPanel albumSummary;
  StickerBookPageSubPanel pageDetail;
  std::vector<StickerBookData> availableAlbums;

  void ShowBookSummary(const std::string& bookId);
  void ShowBookContent(const std::string& bookId);
  void ReturnToBrowsePanel();
  void OnClose() override;

  // The scene "StickerBook" in the scene manager.
  static void RegisterScene(lv::engine::SceneManager& scenes);

 protected:
  void Initialize() override;
};

}  // namespace Lumaville
