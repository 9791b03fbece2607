/*
 * Binds the club info widgets to the data held by the player's club record and turns button
 * presses and finished edits into server requests. ClubInfoPanel::Init wires the sub-modules once
 * and hands ClubDonate and ClubUpgrade a callback that reloads the activity board after a success.
 * Requests are coroutines that can outlive the widgets, so listeners hold a LifetimePtr and
 * coroutines test a LifetimeToken after a wait before they touch members. The displayed values
 * come from the shared ClubInfo, reread through InfoClub, while the donation and check-in state
 * comes from PlayerData::ClubInfo.
 */
#include "social/club/club_info_panel.hpp"

#include <utility>

#include "ui/widgets/emotional_button.hpp"
#include "base/format.hpp"
#include "content/sprite_loader.hpp"
#include "core/config.hpp"
#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "data/stamina_and_exp_data_container.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "mail/noti_point_controller.hpp"
#include "net/realtime/chat_records.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/player_social.hpp"
#include "player/community.hpp"
#include "player/wallet.hpp"
#include "social/chat/profanity_checker.hpp"
#include "social/club/club_manager.hpp"
#include "social/club/club_town.hpp"
#include "ui/items/sub_menu_buttons.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/popups/base_popup.hpp"
#include "ui_state/navigator_state.hpp"
#include "ui_state/popup_manager.hpp"

namespace Lumaville::Club {

namespace {

// A label that is not bound is skipped, so a layout may leave out some of the texts.
void InfoText(const lv::engine::Ref<lv::engine::ui::Text>& label, const std::string& text) {
  if (label) label->SetText(text);
}

// The result can be null, and callers test it: number texts then fall back to 0, while
// ClubUpgrade::SetUpgradeInfoUI and ApplyClubData return without drawing.
std::shared_ptr<ClubInfo> InfoClub() { return ClubTown::Clubs().PlayerClub().ClubInfo; }

// Requests that change the club go through here when their caller needs the bool result after the
// overlay's run. The donate and check-in buttons use ExecuteWithAlphaOverlayVoid instead, because
// their coroutines handle the result themselves.
lv::engine::Task<bool> InfoUnderOverlay(std::function<lv::engine::Task<bool>()> request) {
  return ClubManager::ExecuteWithAlphaOverlay(std::move(request));
}

void InfoMessage(const std::string& key) { NavigatorState::ShowMessagePopup(LocalizationSystem::GetText(key)); }

}  // namespace

// ---- ClubDonate

void ClubDonate::Init(std::function<void()> onDonate) {
  // Init adds listeners without removing earlier ones, so it must run once per object; a second
  // call would make one press donate twice. ClubInfoPanel::Init ensures this with its IsInit
  // check.
  onDonate_ = std::move(onDonate);
  // The normal sprites go in before UpdateDonateCount runs below, since that call may replace them
  // with the disabled one. In the reverse order a currency already at its limit would look open.
  if (donateMintImage) donateMintImage->SetSprite(std::string(MintButtonSpritePath));
  if (donateMoonImage) donateMoonImage->SetSprite(std::string(MoonButtonSpritePath));
  const lv::core::LifetimePtr<ClubDonate> self = AliveSelf(this);
  if (donateButton) donateButton->onClick.AddListener([self] {
    if (ClubDonate* d = self.Get()) d->ShowDonatePanel();
  });
  if (closeButton) closeButton->onClick.AddListener([self] {
    if (ClubDonate* d = self.Get()) d->Hide();
  });
  const std::shared_ptr<ClubInfo> info = InfoClub();
  InfoText(clubDonateText, lv::Format("{0:N0}", info ? info->point.donateTotal : 0.0));
  InfoText(mintRequireText, lv::Format("{0:N0}", Config::ClubMintDonate()));
  InfoText(moonRequireText, lv::Format("{0:N0}", Config::ClubMoonDonate()));
  UpdateDonateCount();
  if (donateMintButton)
    donateMintButton->onClick.AddListener([self] {
      ClubTown::Overlays().ExecuteWithAlphaOverlayVoid([self]() -> lv::engine::Task<void> {
        // The inner lambda captures nothing and takes the pointer as a parameter. A coroutine
        // copies its parameters into its own frame but reaches captures through the lambda object,
        // which may be gone by the time the coroutine resumes.
        return [](lv::core::LifetimePtr<ClubDonate> me) -> lv::engine::Task<void> {
          if (ClubDonate* d = me.Get()) co_await d->Donate(1, 0);
        }(self);
      });
    });
  if (donateMoonButton)
    donateMoonButton->onClick.AddListener([self] {
      ClubTown::Overlays().ExecuteWithAlphaOverlayVoid([self]() -> lv::engine::Task<void> {
        return [](lv::core::LifetimePtr<ClubDonate> me) -> lv::engine::Task<void> {
          if (ClubDonate* d = me.Get()) co_await d->Donate(0, 1);
        }(self);
      });
    });
}

void ClubDonate::UpdateDonateCount() {
  // Without a personal club record both counts read as 0. With a limit of 5, a count of 4 leaves
  // the button as it is and shows 4/5, while 5 swaps the sprite, blocks the press and shows 5/5.
  const std::shared_ptr<PlayerClubInfo>& own = PlayerData::ClubInfo();
  const std::int32_t mint = own ? own->MintDonate : 0;
  const std::int32_t moon = own ? own->MoonDonate : 0;
  // At the limit or past it (a count the server raised meanwhile), the button closes.
  if (mint >= Config::ClubMintDonateLimit()) {
    if (donateMintImage) donateMintImage->SetSprite(std::string(DisbleButtonSpritePath));
    if (donateMintButton) donateMintButton->SetInteractable(false);
  }
  if (moon >= Config::ClubMoonDonateLimit()) {
    if (donateMoonImage) donateMoonImage->SetSprite(std::string(DisbleButtonSpritePath));
    if (donateMoonButton) donateMoonButton->SetInteractable(false);
  }
  InfoText(mintCountText, lv::Format("{0}/{1}", mint, Config::ClubMintDonateLimit()));
  InfoText(moonCountText, lv::Format("{0}/{1}", moon, Config::ClubMoonDonateLimit()));
}

// Checks the wallet, sends the request, announces the donation in the club chat and then redraws.
// Callers pass 1 for one currency and 0 for the other: the counts are only tested against 0 here,
// and the checked amount is the configured price of one donation. With both set, the second block
// would overwrite the activity and amount of the first.
lv::engine::Task<bool> ClubDonate::Donate(std::int32_t mint, std::int32_t moon) {
  const lv::core::LifetimeToken alive = AliveToken();
  ClubActivityAction activity = ClubActivityAction::none;
  std::int64_t amount = 0;
  if (mint != 0) {
    activity = ClubActivityAction::donate_mint;
    amount = Config::ClubMintDonate();
    WalletData price;
    price[CurrencyType::currency01] = amount;
    // A wallet that falls short ends the donation before anything is sent, so neither the chat nor
    // the counts change.
    if (!PlayerHub::Wallet().IsEnoughWallet(price, true)) co_return false;
  }
  if (moon != 0) {
    activity = ClubActivityAction::donate_moon;
    amount = Config::ClubMoonDonate();
    WalletData price;
    price[CurrencyType::currency02] = amount;
    if (!PlayerHub::Wallet().IsEnoughWallet(price, true)) co_return false;
  }
  const bool donated = co_await ClubManager::RequestDonate(mint, moon);
  if (!donated) co_return false;
  // The order is player name, then amount. The amount is the currency given, not the number of
  // donations: a press with a configured price of 500 reports 500, not 1.
  const std::vector<ActivityValue> values{PlayerData::Name, amount};
  ClubManager::SendClubChatActivity(activity, values);
  NavigatorState::ShowNotification(LocalizationSystem::GetText("club_donate_success"), false, true);
  // The chat line and the notification above use no member, so they run even if the popup was
  // destroyed during the request. Everything below touches widgets or onDonate_. The result stays
  // true because the donation itself went through.
  if (!alive) co_return true;
  const std::shared_ptr<ClubInfo> info = InfoClub();
  InfoText(clubDonateText, lv::Format("{0:N0}", info ? info->point.donateTotal : 0.0));
  UpdateDonateCount();
  if (onDonate_) onDonate_();
  co_return true;
}

// ---- ClubUpgrade

void ClubUpgrade::Init(std::function<void()> onUpgrade) {
  // Like ClubDonate::Init, this adds a listener and must run once per object.
  onUpgrade_ = std::move(onUpgrade);
  const lv::core::LifetimePtr<ClubUpgrade> self = AliveSelf(this);
  if (addLevelButton) addLevelButton->onClick.AddListener([self] {
    if (ClubUpgrade* u = self.Get()) u->ShowConfirmUpLevelClub();
  });
  SetUpgradeInfoUI();
}

void ClubUpgrade::SetUpgradeInfoUI() {
  // The club is reread at each call, so the same method serves the first display and the redraw
  // after an upgrade.
  const std::shared_ptr<ClubInfo> info = InfoClub();
  if (!info) return;
  InfoText(clubLevelText, LocalizationSystem::GetTextFormat("club_info_level", info->clubLevel));
  InfoText(clubMemberText, lv::Format("{0}/{1}", info->memberCount, info->MemberCapacity()));
}

// Builds two lines, level and member capacity, plus a third for the cost when there is one. For
// level 3 with capacities 20 and 25, the level text receives 3 and 4 and the member text 20 and
// 25. The tags are rich text for the popup's label, so translated strings are inserted between
// them unescaped.
std::string ClubUpgrade::ComposeUpgradeMessage(std::int32_t level, const ClubLevel& current, const ClubLevel& next) {
  std::string message = LocalizationSystem::GetText("club_upgrade") + " <color=#1B1BE2>" +
                        LocalizationSystem::GetTextFormat("club_upgrade_lv", level, level + 1) + "</color><br>" +
                        LocalizationSystem::GetText("club_upgrade_mem") + " <color=#1B1BE2>" +
                        LocalizationSystem::GetTextFormat("club_upgrade_members", static_cast<int>(current.memberCapacity),
                                                          static_cast<int>(next.memberCapacity)) +
                        "</color>";
  // A step without a cost entry has no need line: the server decides what it takes.
  if (current.costs.empty()) return message;
  // The first cost entry is the one shown, and ShowConfirmUpLevelClub hands that same entry to
  // UpgradeClub. Both must keep picking the same entry, or the player would confirm one price and
  // be checked against another.
  const BaseReward& cost = current.costs.front();
  const bool english = LocalizationSystem::GetCurrentLanguage() == LocalizationSystem::Language::English;
  // The plural ending is added in English for amounts above 1: 1 gives no ending, 2 gives an s,
  // and other languages get none for any amount.
  const std::string plural = cost.amount > 1 && english ? "s" : "";
  message += "<br>" + LocalizationSystem::GetText("club_upgrade_need") + " " + LocalizationSystem::GetItemName(cost.itemId) +
             " <color=#E51A4B>" + LocalizationSystem::GetTextFormat("club_upgrade_need_", cost.amount) + plural + "</color>";
  return message;
}

void ClubUpgrade::ShowConfirmUpLevelClub() {
  const std::shared_ptr<ClubInfo> info = InfoClub();
  const std::int32_t level = info ? info->clubLevel : 0;
  const StaminaAndExpDataContainer& levels = ClubTown::Database().StaminaAndExpDataContainer();
  // Level rows are counted from 0 while club levels are counted from 1. A club at level 3 reads
  // row 2 as its current level and row 3 as the next one. The cost of a step is stored in the row
  // being left, not in the one being reached.
  const ClubLevel* current = levels.GetClubLevel(level - 1);
  const ClubLevel* next = levels.GetClubLevel(level);
  // At the top level there is no next row, so the player gets the maximum message instead of a
  // confirmation. This check must stay ahead of ComposeUpgradeMessage, which takes both rows by
  // reference.
  if (current == nullptr || next == nullptr) {
    InfoMessage("club_lv_max");
    return;
  }
  // The cost is copied out of the row so that the confirm callback, which runs later, holds its
  // own value. An empty optional means that no cost is known, and UpgradeClub then skips its local
  // checks.
  std::optional<BaseReward> cost;
  if (!current->costs.empty()) cost = current->costs.front();
  UIAlertPopupData popup;
  popup.title = LocalizationSystem::GetText("club_upgrade");
  popup.message = ComposeUpgradeMessage(level, *current, *next);
  popup.confirm = LocalizationSystem::GetText("ok");
  popup.cancel = LocalizationSystem::GetText("cancel");
  const lv::core::LifetimePtr<ClubUpgrade> self = AliveSelf(this);
  popup.OnConfirm = [self, cost] {
    if (ClubUpgrade* u = self.Get()) u->UpgradeClub(cost).Forget();
  };
  NavigatorState::ShowAlertPopup(std::move(popup));
}

// Checks locally that the cost can be paid, then asks the server to upgrade. The cost is used for
// the check alone; the request carries no price.
lv::engine::Task<void> ClubUpgrade::UpgradeClub(std::optional<BaseReward> cost) {
  const lv::core::LifetimeToken alive = AliveToken();
  if (cost) {
    CurrencyType currency{};
    if (cost->rewardClass == "currency") {
      // A currency cost is the wallet's.
      if (!PlayerHub::Wallet().IsEnoughWallet(*cost, currency, true)) co_return;
    } else {
      std::int32_t amount = 0;
      bool isLocked = false;
      // Fills amount and isLocked for the item. The lock is tested before the amount, so a locked
      // item gives the lock message even when there is too little of it.
      PlayerData::Inventory.IsItemAvailable(cost->itemId, amount, isLocked, false, false);
      if (isLocked) {
        PopupManager::ShowMessageNotification(PopupMessageType::ItemLocked, true, false);
        co_return;
      }
      // Having exactly the needed amount is enough: with a cost of 10, 10 passes and 9 stops here.
      if (amount < cost->amount) {
        NavigatorState::ShowNotification(LocalizationSystem::GetText("club_upgrade_itemfailed"));
        co_return;
      }
    }
  }
  std::function<lv::engine::Task<bool>()> request = [] { return ClubManager::RequestUpgrade(); };
  const bool upgraded = co_await InfoUnderOverlay(std::move(request));
  // The success step redraws labels and calls onUpgrade_, all members, so it is skipped when the
  // object died while the request ran.
  if (upgraded && alive) OnUpgradeClubSuccess();
}

void ClubUpgrade::OnUpgradeClubSuccess() {
  InfoMessage("club_upgrade_success");
  SetUpgradeInfoUI();
  if (onUpgrade_) onUpgrade_();
}

// ---- ClubProfileImage

ClubProfileImage::ClubProfileImage() : stickerCategoryData(ItemCategory::etc, ItemType::chat, ItemSubtype::sticker) {}

// Runs at each opening of the panel. The picture and the edit permission are refreshed each time,
// while the listeners are attached once, guarded by handlersAttached_; otherwise one press would
// open or save several times.
void ClubProfileImage::Init() {
  const std::shared_ptr<ClubInfo> info = InfoClub();
  ShowClubProfileImage(info ? info->ProfileImage() : std::string(BaseClubInfo::DefaultAvatarId));
  if (profileButton)
    profileButton->SetInteractable(ClubTown::Clubs().CheckPermission(ClubActivityAction::announce, ""));
  if (handlersAttached_) return;
  handlersAttached_ = true;
  const lv::core::LifetimePtr<ClubProfileImage> self = AliveSelf(this);
  if (closeButton) closeButton->onClick.AddListener([self] {
    if (ClubProfileImage* p = self.Get()) p->OnClose().Forget();
  });
  if (profileButton) profileButton->onClick.AddListener([self] {
    if (ClubProfileImage* p = self.Get()) p->Show();
  });
}

void ClubProfileImage::ShowClubProfileImage(const std::string& stickerItemId) {
  if (!profileImage) return;
  // The category is copied so that the loading lambda holds its own values and does not depend on
  // this object.
  const CategoryData category = stickerCategoryData;
  profileImage->SetSprite(LoadedSpriteName([stickerItemId, category] { return SpriteLoader::LoadItemIcon(stickerItemId, category); },
                                           "A club's sticker"));
}

void ClubProfileImage::Show() {
  if (closeButton) closeButton->gameObject()->SetActive(true);
  if (pickerPanel) pickerPanel->SetActive(true);
  // The sticker buttons are built at the first opening and kept. Later openings just scroll back
  // to the start, until Dispose clears isInit and forces a rebuild.
  if (!isInit) {
    InitSticker();
    isInit = true;
  } else if (stickerScroll) {
    stickerScroll->SetHorizontalNormalizedPosition(0);
  }
}

void ClubProfileImage::InitSticker() {
  const lv::core::LifetimePtr<ClubProfileImage> self = AliveSelf(this);
  ClubTown::Database()
      .ItemDataContainer()
      .GetItemDataBySubtype(ItemSubtype::sticker)
      .ForEach([this, &self](const std::shared_ptr<const RawItemData>& item) {
        lv::engine::GameObject* made = nullptr;
        // With a template, a clone is made; without one, a bare object gets an EmotionalButton and
        // a Button, so the picker works in a layout that has no template.
        if (stickerTemplate) {
          made = lv::engine::Object::Instantiate(stickerTemplate.Get(), stickerContainer.Get());
        } else {
          made = lv::engine::GameObject::Create("EmotionalButton", stickerContainer.Get());
          auto* b = made->AddComponent<EmotionalButton>();
          b->button = made->AddComponent<lv::engine::ui::Button>();
        }
        made->SetActive(true);
        auto* button = made->GetComponent<EmotionalButton>();
        if (button == nullptr) return;
        // The reference inside a clone may be unset or point to a button outside the clone. It is
        // then rebound to the clone's own Button, so that a press reaches this sticker.
        if (!button->button || !button->button->transform()->IsChildOf(made->transform())) {
          button->button = made->GetComponent<lv::engine::ui::Button>();
        }
        button->Init(item, [self](std::shared_ptr<const RawItemData> chosen) {
          if (ClubProfileImage* p = self.Get()) p->OnSelectSticker(std::move(chosen));
        });
        emotionalButtons.emplace_back(button);
      });
}

void ClubProfileImage::OnSelectSticker(std::shared_ptr<const RawItemData> rawItemData) {
  if (!rawItemData) return;
  // Choosing a sticker is a preview: it keeps the key and changes the displayed picture. The
  // request goes out when the picker is closed.
  currentProfileKey = rawItemData->itemId;
  ShowClubProfileImage(currentProfileKey);
}

lv::engine::Task<void> ClubProfileImage::OnClose() {
  const lv::core::LifetimeToken alive = AliveToken();
  // An empty key means that no sticker was picked, and the picker closes without a request.
  if (!currentProfileKey.empty()) {
    const std::string key = currentProfileKey;
    std::function<lv::engine::Task<bool>()> request = [key] { return ClubManager::RequestUpdateProfileImage(key); };
    // The result is not read, so the picker closes whether the server accepted the picture or not.
    // The wait comes before the hiding, which keeps the picker open while the request runs.
    co_await InfoUnderOverlay(std::move(request));
    if (!alive) co_return;
  }
  if (closeButton) closeButton->gameObject()->SetActive(false);
  if (pickerPanel) pickerPanel->SetActive(false);
}

void ClubProfileImage::Dispose() {
  for (auto& button : emotionalButtons) {
    if (button) lv::engine::Object::Destroy(button->gameObject());
  }
  emotionalButtons.clear();
  // Must go together with clearing the list: if isInit stayed true, the next Show would open a
  // picker without buttons.
  isInit = false;
}

// ---- ClubInfoPanel

void ClubInfoPanel::ApplyInteractUISetting() {
  // One permission covers both text fields.
  const bool canEdit = manager->CheckPermission(ClubActivityAction::announce, "");
  if (introText) introText->SetInteractable(canEdit);
  if (announceText) announceText->SetInteractable(canEdit);
}

// Can be called at each opening. Permissions and the sticker module are refreshed first, then a
// panel already set up reloads its data if the membership state changed, and returns before the
// wiring below. That early return keeps the listeners here and in ClubDonate and ClubUpgrade from
// being added twice.
void ClubInfoPanel::Init() {
  ApplyInteractUISetting();
  stickerSelect.Init();
  const lv::core::LifetimePtr<ClubInfoPanel> self = AliveSelf(this);
  if (IsInit) {
    // state holds the membership state of the last completed ApplyClubData, so reopening with an
    // unchanged membership costs no new rank and log requests.
    if (state != manager->PlayerClub().MemberState) ApplyClubData().Forget();
    return;
  }
  if (introText) {
    introText->SetCharacterLimit(IntroLimitCharacter);
    introText->onEndEdit.AddListener([self](const std::string& text) {
      if (ClubInfoPanel* p = self.Get()) p->OnEndEditIntro(text);
    });
  }
  if (announceText) {
    announceText->SetCharacterLimit(AnnounceLimitCharacter);
    announceText->onEndEdit.AddListener([self](const std::string& text) {
      if (ClubInfoPanel* p = self.Get()) p->OnEngEnditAnnounce(text);
    });
  }
  if (leaveButton) leaveButton->onClick.AddListener([self] {
    if (ClubInfoPanel* p = self.Get()) p->ShowConfirmLeaveClub();
  });
  if (checkInButton)
    checkInButton->onClick.AddListener([self] {
      ClubTown::Overlays().ExecuteWithAlphaOverlayVoid([self]() -> lv::engine::Task<void> {
        return [](lv::core::LifetimePtr<ClubInfoPanel> me) -> lv::engine::Task<void> {
          if (ClubInfoPanel* p = me.Get()) co_await p->CheckIn();
        }(self);
      });
    });
  // One callback serves both donation and upgrade, since each adds an entry to the activity log
  // that the board should show.
  auto refresh = [self] {
    if (ClubInfoPanel* p = self.Get()) p->RefreshWorkboard().Forget();
  };
  clubDonate.Init(refresh);
  clubUpgrade.Init(refresh);
  clubWorkboard.Init();
  ApplyClubData().Forget();
  IsInit = true;
}

void ClubInfoPanel::Dispose() {
  stickerSelect.Dispose();
  clubWorkboard.Dispose();
}

// Fills the labels it can at once, then waits for the rank and the activity log. The club is held
// by a shared_ptr, so info stays valid across the waits even if the club record is replaced
// meanwhile.
lv::engine::Task<void> ClubInfoPanel::ApplyClubData() {
  const std::shared_ptr<ClubInfo> info = InfoClub();
  if (!info) co_return;
  // A counter and not a flag, because applications can overlap: with two running it is 2, and
  // IsApplied turns true when both have ended. It is raised after the null check, so the early
  // return leaves it balanced.
  ++applying_;
  const lv::core::LifetimeToken alive = AliveToken();
  const std::shared_ptr<PlayerClubInfo>& own = PlayerData::ClubInfo();
  // Check-in is open when the personal record exists and its Checkin is 0. own is a reference to
  // shared state and is not used after the first wait.
  if (checkInButton) checkInButton->SetInteractable(own && own->Checkin == 0);
  clubId = info->clubRawData ? info->clubRawData->Id : manager->MyClubId();
  InfoText(clubNameText, info->Name());
  InfoText(clubLeaderNameText, info->creatorName);
  InfoText(clubRepTotalText, lv::Format("{0:N0}", info->point.fameTotal));
  InfoText(clubRepMonthlyText, lv::Format("{0:N0}", info->point.fame));
  InfoText(clubDividendText, lv::Format("{0:N0} {1}", info->point.dividend, LocalizationSystem::GetText("currency01")));
  InfoText(clubDecorText, lv::Format("{0:N0}", info->point.decorateTotal));
  // The dash stays when reading the rank throws, so a failed rank does not stop the rest of the
  // panel from filling.
  std::string rank = "-";
  try {
    rank = co_await ClubManager::GetClubRank();
  } catch (const std::exception& error) {
    lv::engine::Debug::LogWarning(std::string("The club's rank did not read: ") + error.what());
  }
  if (!alive) co_return;
  InfoText(clubNumberText, LocalizationSystem::GetTextFormat("club_info_index", rank));
  // Set without notification, so that filling the field from data raises no change event.
  if (announceText) announceText->SetTextWithoutNotify(info->Announcement());
  if (introText) introText->SetTextWithoutNotify(info->Notice());
  co_await RefreshWorkboard();
  if (!alive) co_return;
  // The leave button's label and the choice in GetMessageAndAction both follow isLeader. It is
  // compared by user id, not by the displayed leader name.
  isLeader = info->HeadmasterId() == PlayerData::UserId;
  InfoText(leaveButtonText, LocalizationSystem::GetText(isLeader ? "club_info_disband" : "club_info_leave"));
  // Recorded at the end, so Init compares against a state whose data has been fully applied.
  state = manager->PlayerClub().MemberState;
  --applying_;
}

// Fills both outputs together, so the text the player reads and the action that runs on confirm
// come from the same reading of isLeader.
void ClubInfoPanel::GetMessageAndAction(std::string& message, std::function<void()>& onConfirm) {
  const lv::core::LifetimePtr<ClubInfoPanel> self = AliveSelf(this);
  if (isLeader) {
    message = LocalizationSystem::GetText("club_disband_popup");
    onConfirm = [self] {
      if (ClubInfoPanel* p = self.Get()) p->OnConfirmDisbandClub().Forget();
    };
  } else {
    message = LocalizationSystem::GetText("club_leave_popup");
    onConfirm = [self] {
      if (ClubInfoPanel* p = self.Get()) p->OnConfirmLeaveClub().Forget();
    };
  }
}

void ClubInfoPanel::ShowConfirmLeaveClub() {
  UIAlertPopupData popup;
  GetMessageAndAction(popup.message, popup.OnConfirm);
  popup.confirm = LocalizationSystem::GetText("ok");
  popup.cancel = LocalizationSystem::GetText("cancel");
  NavigatorState::ShowAlertPopup(std::move(popup));
}

lv::engine::Task<void> ClubInfoPanel::OnConfirmLeaveClub() {
  // The manager and the id are copied before the wait, as leaving can take the panel away. After
  // the request this coroutine uses locals and static calls, so it needs no lifetime check.
  ClubManager* clubs = manager;
  const std::string id = clubId;
  std::function<lv::engine::Task<bool>()> request = [id] { return ClubManager::RequestLeaveClub(id); };
  const bool left = co_await InfoUnderOverlay(std::move(request));
  if (!left) co_return;
  co_await OnLeaveClub(clubs);
  if (SceneNavigator* navigator = SceneNavigator::GetExitInstance()) navigator->Back();
  InfoMessage("club_leave_success");
}

lv::engine::Task<void> ClubInfoPanel::OnConfirmDisbandClub() {
  ClubManager* clubs = manager;
  std::function<lv::engine::Task<bool>()> request = [] { return ClubManager::RequestDisbandClub(); };
  const bool disbanded = co_await InfoUnderOverlay(std::move(request));
  if (!disbanded) co_return;
  // The disband line must go out before OnLeaveClub, which leaves the club chat; afterwards there
  // would be no club room to send it to.
  if (TownChat* chat = ClubTown::Chat()) {
    co_await chat->SendComposedLineAsync(LocalizationSystem::GetText("club_log_disband"), ChatRoomCategory::club,
                                         MessageCode::Disband);
  }
  co_await OnLeaveClub(clubs);
}

// Static, with the manager as a parameter, so the cleanup finishes even if the panel is destroyed
// midway. The steps run one after another, and the club data is refreshed last, after the chat,
// the follows and the player info.
lv::engine::Task<void> ClubInfoPanel::OnLeaveClub(ClubManager* clubs) {
  ClubTown::NotiPoints().SetStatusByCategory(NotiCategory::clubRequest, false, true);
  ClubTown::NotiPoints().SetStatusByCategory(NotiCategory::clubCheckIn, false, true);
  if (TownChat* chat = ClubTown::Chat()) co_await chat->LeaveClubChat();
  co_await PlayerSocial::Community().UnFollowAllClubMember();
  co_await PlayerHub::RefreshPlayerInfo(true);
  co_await clubs->PlayerClub().RefreshAllClubData();
}

lv::engine::Task<void> ClubInfoPanel::CheckIn() {
  const lv::core::LifetimeToken alive = AliveToken();
  // Disabled before the request so that a second press cannot send another check-in. A refusal
  // enables it again; after a success it stays disabled.
  if (checkInButton) checkInButton->SetInteractable(false);
  const bool checked = co_await ClubManager::RequestClubCheckIn();
  if (!alive) co_return;
  if (!checked) {
    if (checkInButton) checkInButton->SetInteractable(true);
    co_return;
  }
  ClubTown::NotiPoints().SetStatusByCategory(NotiCategory::clubCheckIn, false, true);
  co_await RefreshWorkboard();
  NavigatorState::ShowNotification(LocalizationSystem::GetText("club_checkin_success"), false, true);
}

lv::engine::Task<void> ClubInfoPanel::RefreshWorkboard() {
  const lv::core::LifetimeToken alive = AliveToken();
  // The id is a copy, so a change of club during the wait does not alter the request in progress.
  const std::string id = manager->PlayerClub().Id;
  std::vector<ClubActivityLog> logs = co_await ClubManager::GetClubActivityLogs(id);
  if (!alive) co_return;
  // The board is not awaited: this coroutine can end before the board has finished showing its
  // text.
  clubWorkboard.ShowWorkBoardText(std::move(logs)).Forget();
}

void ClubInfoPanel::OnEngEnditAnnounce(const std::string& text) { SaveAnnounce(text).Forget(); }

void ClubInfoPanel::OnEndEditIntro(const std::string& text) { SaveIntro(text).Forget(); }

// text is taken by value, since the field's string belongs to the event and may be gone once the
// coroutine has suspended.
lv::engine::Task<void> ClubInfoPanel::SaveAnnounce(std::string text) {
  const std::shared_ptr<ClubInfo> info = InfoClub();
  // Leaving the field without a change sends nothing. The comparison uses the text as typed,
  // before censoring.
  if (info && text == info->Announcement()) co_return;
  const lv::core::LifetimeToken alive = AliveToken();
  text = ProfanityChecker::Censoring(std::move(text));
  // Shows the censored text at once, so the field matches what is sent, without raising a change
  // event.
  if (announceText) announceText->SetTextWithoutNotify(text);
  std::function<lv::engine::Task<bool>()> request = [text] {
    // The first slot is the introduction and the second the announcement. An empty optional stands
    // for a value this edit does not touch.
    return ClubManager::RequestUpdate(std::nullopt, text, std::nullopt);
  };
  const bool saved = co_await InfoUnderOverlay(std::move(request));
  if (!saved) co_return;
  const std::vector<std::string> values{PlayerData::Name, text};
  ClubManager::SendClubChatActivity(ClubActivityAction::announce, values);
  // The chat line above uses no member and goes out regardless; the board reload needs the panel.
  if (alive) co_await RefreshWorkboard();
}

// Follows the same path as SaveAnnounce, but compares with Notice, fills the first slot of the
// update and reports the notice activity. What the panel calls the introduction is the club's
// Notice in the data.
lv::engine::Task<void> ClubInfoPanel::SaveIntro(std::string text) {
  const std::shared_ptr<ClubInfo> info = InfoClub();
  if (info && text == info->Notice()) co_return;
  const lv::core::LifetimeToken alive = AliveToken();
  text = ProfanityChecker::Censoring(std::move(text));
  if (introText) introText->SetTextWithoutNotify(text);
  std::function<lv::engine::Task<bool>()> request = [text] {
    return ClubManager::RequestUpdate(text, std::nullopt, std::nullopt);
  };
  const bool saved = co_await InfoUnderOverlay(std::move(request));
  if (!saved) co_return;
  const std::vector<std::string> values{PlayerData::Name, text};
  ClubManager::SendClubChatActivity(ClubActivityAction::notice, values);
  if (alive) co_await RefreshWorkboard();
}

}  // namespace Lumaville::Club
