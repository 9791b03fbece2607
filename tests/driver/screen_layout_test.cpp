// Every screen as a player meets it: the running client against the embedded world opens each node
// of the navigator's table, another player's profile from the community list and each kind of
// popup, and the layout check looks at what it shows (nothing outside the screen, no two buttons
// over each other, no button without a label or an icon, no text past its box, no placeholder text
// or picture). The table below names every node; a node the client gains later fails the test
// until it is named here. The arcade games' own screens and the party games' panels, which no node
// names, have their tables too.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <boost/json.hpp>

#include "app/hud/ui_main_game.hpp"
#include "app/main_scene/main_game_controller.hpp"
#include "app/detail/common_detail_panel.hpp"
#include "app/settings/delete_account.hpp"
#include "app/settings/setting_account.hpp"
#include "app/settings/setting_menu_button.hpp"
#include "app/settings/setting_panel.hpp"
#include "app/settings/setting_panel_type.hpp"
#include "base/json/json.hpp"
#include "app/road_fixture.hpp"
#include "content/sprite_loader.hpp"
#include "core/tooltip_type.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "protocol/item_enums.hpp"
#include "data/records/detail_image_type.hpp"
#include "dialog/npc_dialog.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/scene_manager.hpp"
#include "engine/screen.hpp"
#include "engine/ui/button.hpp"
#include "games/arcade/arcade_external_game_manager.hpp"
#include "games/arcade/arcade_game_launcher.hpp"
#include "games/arcade/arcade_panels.hpp"
#include "games/arcade/meow_vs_bo/meow_vs_bo_manager.hpp"
#include "games/arcade/arcade_scene_view.hpp"
#include "games/rudirudivove/mtf_game_root.hpp"
#include "games/rudirudivove/mtf_panels.hpp"
#include "games/rudirudivove/mtf_reward_panel.hpp"
#include "games/rudirudivove/mtf_ui_manager.hpp"
#include "games/vuduvadido/kkr_game_manager.hpp"
#include "games/vuduvadido/kkr_hud.hpp"
#include "inventory/craft_machine.hpp"
#include "mail/mail_panel.hpp"
#include "social/community/gift_const.hpp"
#include "social/community/gift_screen.hpp"
#include "player/reward_display.hpp"
#include "quest/core/quest_types.hpp"
#include "quest/quest_manager.hpp"
#include "quest/ui/quest_float_panel.hpp"
#include "player/reward_set_data.hpp"
#include "room/furniture/machines/machine_rules.hpp"
#include "services/content/assets.hpp"
#include "services/content/content_system.hpp"
#include "services/gameserver/local_server.hpp"
#include "server/local_world.hpp"
#include "server/world.hpp"
#include "social/profile/user_profile_navigator.hpp"
#include "support/game/screen_layout_check.hpp"
#include "ui/navigation/navigation_node.hpp"
#include "ui/navigation/navigation_scene.hpp"
#include "ui/navigation/navigator_canvas.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/node_data.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/popups/ui_tool_tip_popup.hpp"
#include "ui/popups/value_popups.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville::screen_layout_test {
namespace {

using test::LayoutFault;

// How the run reaches a node.
enum class Reach {
  // Opened from the HUD's main scene with the navigator's plain GoTo.
  Opened,
  // A scene of the start-up or of a game's own road (the splash, the title, the main scene whose
  // HUD is checked, a minigame's and a game lobby's scenes).
  Road,
  // The client builds no screen for it: no template and no scene.
  NotBuilt,
  // It opens only from its feature with what it shows (a shop's id, a game's room): GoTo without
  // them closes it again.
  NeedsItsFeature,
  // Its feature opens it with what it shows (an NPC's shop, a machine's shop, a reward, a sheet);
  // the run opens it the same way (Opener below).
  ByItsFeature,
};

struct Screen {
  Node node;
  Reach reach;
  // The faults the screen still has, each by kind; the list only shrinks.
  std::vector<LayoutFault> known = {};
};

const std::vector<Screen>& Screens() {
  static const std::vector<Screen> screens = {
      {Node::Splash, Reach::Road},
      {Node::StartGame, Reach::Road},
      {Node::MainGame, Reach::Road},
      {Node::Dialog, Reach::NotBuilt},
      {Node::InAppPurchaseStore, Reach::Opened},
      {Node::Quest, Reach::Opened},
      {Node::CashShop, Reach::NotBuilt},
      {Node::CreateCharacter, Reach::Opened},
      {Node::Minigame, Reach::Road},
      {Node::Travel, Reach::NotBuilt},
      {Node::Bag, Reach::Opened},
      {Node::Costume, Reach::Opened},
      {Node::CharacterData, Reach::Opened},
      {Node::Career, Reach::Opened},
      {Node::WorkBoard, Reach::Opened},
      {Node::Community, Reach::Opened},
      {Node::Setting, Reach::Opened},
      {Node::Mails, Reach::Opened},
      {Node::Leaderboard, Reach::Opened},
      {Node::Craft, Reach::Opened},
      {Node::Album, Reach::NotBuilt},
      {Node::Index, Reach::Opened},
      {Node::Reward, Reach::NotBuilt},
      {Node::MailDetail, Reach::NotBuilt},
      {Node::Fishing, Reach::Opened},
      {Node::Mining, Reach::Opened},
      {Node::InsectCatching, Reach::Opened},
      {Node::BirdWatching, Reach::Opened},
      {Node::Farming, Reach::NotBuilt},
      {Node::RoomEditor, Reach::Opened},
      {Node::CameraMode, Reach::Opened},
      {Node::SaveAvatar, Reach::Opened},
      {Node::Selfie, Reach::NotBuilt},
      {Node::Emotional, Reach::Opened},
      {Node::NpcDialog, Reach::ByItsFeature},
      {Node::Cheat, Reach::NotBuilt},
      {Node::ConfirmShop, Reach::Opened},
      {Node::NpcShop, Reach::NotBuilt},
      {Node::CostumeShop, Reach::NotBuilt},
      {Node::AppearanceShop, Reach::NotBuilt},
      {Node::Gift, Reach::ByItsFeature},
      {Node::UserProfile, Reach::ByItsFeature},
      {Node::DailyTarot, Reach::Opened},
      {Node::LoginReward, Reach::Opened},
      {Node::ExchangeShop, Reach::ByItsFeature},
      {Node::AdvanceCraftMachine, Reach::Opened},
      {Node::AppearanceGachaShop, Reach::NotBuilt},
      {Node::NPCRelationship, Reach::Opened},
      {Node::PrivateGameBoard, Reach::Opened},
      {Node::ArcadeGameLauncher, Reach::Opened},
      {Node::BoardGameCollection, Reach::Opened},
      {Node::GameLobby, Reach::Road},
      {Node::ItemDetail, Reach::NotBuilt},
      {Node::ClubCreate, Reach::Opened},
      {Node::NoticeBanner, Reach::Opened},
      {Node::RewardNotify, Reach::ByItsFeature},
      {Node::Club, Reach::Opened},
      {Node::RenamePlayer, Reach::Opened},
      {Node::Radio, Reach::Opened},
      {Node::CommonDetail, Reach::ByItsFeature},
      {Node::WeddingLobbyBrowse, Reach::Opened},
      {Node::WeddingRegistration, Reach::Opened},
      {Node::BoardGameSpyfallOption, Reach::NotBuilt},
      {Node::Manual, Reach::Opened},
      {Node::Loykratong, Reach::Opened},
      {Node::ReviewGame, Reach::Opened},
      {Node::Shop, Reach::ByItsFeature},
      {Node::DailyMission, Reach::Opened},
      {Node::GachaClub, Reach::Opened},
      {Node::WeddingInvitations, Reach::Opened},
      {Node::WeddingCeremony, Reach::Opened},
      {Node::SeaFishing, Reach::Opened},
      {Node::EventMenu, Reach::Opened},
      {Node::SweepLeaves, Reach::Opened},
      {Node::Songkran, Reach::NeedsItsFeature},
      {Node::GuaranteeDetail, Reach::Opened},
      {Node::FusionShop, Reach::Opened},
      {Node::CraftMachine, Reach::ByItsFeature},
      {Node::GuaranteeTargetNotice, Reach::Opened},
      {Node::RenameClub, Reach::Opened},
      {Node::RingBell, Reach::Opened},
      {Node::HalloweenDailyMission, Reach::Opened},
      {Node::FriendSuggestion, Reach::NeedsItsFeature},
      {Node::TarnSecurityHouse, Reach::Opened},
      {Node::StickerBook, Reach::Opened},
      {Node::MultiverseTravel, Reach::Opened},
      {Node::Stargazing, Reach::Opened},
      {Node::Monopoly, Reach::NotBuilt},
      {Node::FightPirate, Reach::Opened},
  };
  return screens;
}

// The panels looked at together with the world behind them: they cover none of the screen.
bool OverTheWorld(Node node) {
  return node == Node::RoomEditor || node == Node::CameraMode || node == Node::Selfie || node == Node::Emotional ||
         node == Node::NpcDialog;
}

// How a feature opens its node with what the node shows, as the player meets it: an NPC's shops
// (the town's general store, its exchange counter), a room machine's shop, the gift screen for a
// friend, a reward's notice, the career's bonus sheet, an NPC's menu, the own profile from the HUD's
// player card.
void Opener(Node node) {
  SceneNavigator* navigator = SceneNavigator::Instance();
  switch (node) {
    case Node::Shop:
      navigator->GoTo(node, SceneNavigator::ShopParameters("shop_general_00001"));
      break;
    case Node::ExchangeShop:
      navigator->GoTo(node, SceneNavigator::ShopParameters("exchange_00001"));
      break;
    case Node::CraftMachine:
      navigator->GoToNode(node, [](NavigationNode* opened) {
        if (auto* machine = dynamic_cast<CraftMachine*>(opened)) {
          machine->SetExchangeMachineData("exchange_mixer01", nullptr, nullptr, std::nullopt, ExchangeType::Mixer);
        }
      });
      break;
    case Node::Gift:
      navigator->GoToNode(node, [](NavigationNode* opened) {
        if (auto* gift = dynamic_cast<GiftScreen*>(opened)) {
          gift->Init(GiftConst::eGiftTarget::Friends, nullptr, std::vector<std::string>());
        }
      });
      break;
    case Node::RewardNotify:
      RewardSetDisplay::ShowRewardPopup(
          std::make_shared<RewardSetData>(
              lv::json::Parse<RewardSetData>(R"({"baseExp": 10, "items": {"mat00002__": {"amount": 2}}})")),
          [] {}, false, true, false);
      break;
    case Node::CommonDetail:
      CommonDetailPanel::Display(DetailSheet::CareerBonus);
      break;
    case Node::UserProfile:
      // The own profile, from the HUD's player card.
      UiMainGame::Current()->CharacterInfo().OpenOwnUserProfilePanel();
      break;
    case Node::NpcDialog:
      // A conversation's menu: the speaker and the answers to tap.
      navigator->GoToNode(node, [](NavigationNode* opened) {
        if (auto* dialog = dynamic_cast<NpcDialog*>(opened)) {
          std::vector<NpcDialogItem> rows(3);
          rows[0].message = "What is new in town?";
          rows[1].message = "Give a gift";
          rows[2].message = "Goodbye";
          dialog->Setup("Mayor Anan", rows, "npc001", true, [](int) {});
        }
      });
      break;
    default:
      ADD_FAILURE() << NodeName(node) << " has no opener";
  }
}

// The kinds of popup the navigator's canvas shows, each with the faults it still has.
enum class Popup { Alert, Confirmation, SlideValue, InputField, Tooltip, DetailImage, MoreInfo, ItemDetail };

// A screen of one of the tables below: which it is, its name in the messages and the faults it
// still has.
template <class Kind>
struct KnownScreen {
  Kind screen;
  const char* name;
  std::vector<LayoutFault> known = {};
};

using PopupScreen = KnownScreen<Popup>;

const std::vector<PopupScreen>& Popups() {
  static const std::vector<PopupScreen> popups = {
      {Popup::Alert, "alert"},
      {Popup::Confirmation, "confirmation"},
      {Popup::SlideValue, "slide value"},
      {Popup::InputField, "input field"},
      {Popup::Tooltip, "tooltip"},
      {Popup::DetailImage, "detail image"},
      {Popup::MoreInfo, "more info"},
      {Popup::ItemDetail, "item detail"},
  };
  return popups;
}

bool Built(Node node) {
  const auto entry = std::find_if(NodeTable().begin(), NodeTable().end(), [node](const NodeEntry& e) { return e.node == node; });
  if (entry == NodeTable().end()) return false;
  if (entry->type == NodeType::Panel) return lv::engine::PrefabRegistry::Contains(PanelAddress(node));
  return lv::engine::SceneManager::Current()->IsSceneRegistered(entry->name);
}

lv::engine::Vector2 ScreenSize() {
  return {static_cast<float>(lv::engine::Screen::width()), static_cast<float>(lv::engine::Screen::height())};
}

// The content's icon table ("SpriteIcons"), which the view draws sprites and icon buttons from:
// for each name, whether its icon has a glyph.
std::map<std::string, bool, std::less<>> LoadIcons() {
  namespace content = lv::services::content;
  std::map<std::string, bool, std::less<>> icons;
  content::ContentSystem* system = content::ContentSystem::Current();
  if (system == nullptr) return icons;
  content::AssetHandle<content::DataAsset> handle = system->LoadAsset<content::DataAsset>("SpriteIcons");
  const std::shared_ptr<const content::DataAsset> data = handle.WaitForCompletion();
  system->Release(handle);
  const boost::json::value* entries = data ? data->value().if_contains("Icons") : nullptr;
  if (entries == nullptr || !entries->is_object()) return icons;
  for (const auto& [name, entry] : entries->get_object()) {
    const boost::json::value* glyph = entry.is_object() ? entry.get_object().if_contains("glyph") : nullptr;
    icons[std::string(name)] = glyph != nullptr && glyph->is_string() && !glyph->get_string().empty();
  }
  return icons;
}

// The findings of one screen, grouped by kind.
struct Report {
  std::map<LayoutFault, std::vector<test::LayoutFinding>> byKind;
  void Add(const std::vector<test::LayoutFinding>& findings) {
    for (const auto& finding : findings) byKind[finding.fault].push_back(finding);
  }
};

class ScreenLayoutTest : public test::ClientRunFixture {
 protected:
  // Ticks until no overlay of an opening or a request stands (the world answers on its threads),
  // for at most a few seconds.
  void Settle() {
    lv::test::TickUntil(
        Loop(),
        [] {
          return !NavigatorState::IsAlphaOverlayShown() && !NavigatorState::IsClearOverlayShown() &&
                 !NavigatorState::IsClearOverlayNetworkShown() && !NavigatorState::IsLoadingShown();
        },
        1.0 / 60, 6000, std::chrono::microseconds(500));
  }

  static bool TopIs(Node node) {
    SceneNavigator* navigator = SceneNavigator::Instance();
    if (navigator->IsStackEmpty() || navigator->GetCurrentNode().node != node) return false;
    const NodeData& top = navigator->GetCurrentNode();
    return top.nodeObject != nullptr || top.navigationScene != nullptr;
  }

  static bool AtMainGame() {
    SceneNavigator* navigator = SceneNavigator::Instance();
    return navigator->IsStackEmpty() || navigator->GetCurrentNode().node == Node::MainGame;
  }

  static const lv::engine::GameObject* RootOf(const NodeData& record) {
    if (record.nodeObject != nullptr) return record.nodeObject->gameObject();
    if (record.navigationScene != nullptr) return record.navigationScene->gameObject();
    return nullptr;
  }

  // Compares a screen's findings with its known faults: a new kind fails with its widgets
  // printed, a known kind no longer found on the reference shape fails so that the list shrinks
  // (another shape may show fewer).
  void Compare(const std::string& screen, const Report& report, const std::vector<LayoutFault>& known,
               bool reference = true) {
    for (LayoutFault kind : test::kLayoutFaults) {
      const bool expected = std::find(known.begin(), known.end(), kind) != known.end();
      const auto found = report.byKind.find(kind);
      const bool has = found != report.byKind.end() && !found->second.empty();
      if (has && !expected) {
        std::ostringstream out;
        for (const auto& finding : found->second) out << "  " << finding.path << ": " << finding.detail << "\n";
        ADD_FAILURE() << screen << ": " << test::LayoutFaultName(kind) << "\n" << out.str();
      } else if (!has && expected && reference) {
        ADD_FAILURE() << screen << ": no longer " << test::LayoutFaultName(kind) << "; take it off the known faults";
      }
      if (!has) continue;
      summary_ << screen << ": " << test::LayoutFaultName(kind) << "\n";
      for (const auto& finding : found->second) summary_ << "  " << finding.path << ": " << finding.detail << "\n";
    }
  }

  void CheckNode(const Screen& screen, const std::string& shape) {
    const std::string name = std::string(NodeName(screen.node)) + shape;
    SceneNavigator* navigator = SceneNavigator::Instance();
    if (screen.reach == Reach::ByItsFeature) {
      Opener(screen.node);
    } else {
      navigator->GoTo(screen.node);
    }
    const bool opened = Frames([&] { return TopIs(screen.node); }, 600);
    if (screen.reach == Reach::NeedsItsFeature) {
      EXPECT_FALSE(opened) << name << " opened on its own: check it as an opened node";
    } else {
      EXPECT_TRUE(opened) << name << " did not open\n" << Lines();
    }
    if (opened) {
      // A panel that asks the world before it is drawn is laid out once its opening ended; its
      // late arrangement runs in the frames after.
      Settle();
      Ticks(100);
      Report report;
      report.Add(test::CheckLayout(RootOf(navigator->GetCurrentNode()), ScreenSize(), Icons()));
      // A list the world fills is answered on the world's threads: on a loaded machine its rows,
      // or its words for none, can come after the frames above. Such a screen is looked at again
      // after short waits before its empty list counts.
      const bool emptyKnown =
          std::find(screen.known.begin(), screen.known.end(), LayoutFault::EmptyList) != screen.known.end();
      for (int wait = 0; wait < 20 && !emptyKnown && report.byKind.count(LayoutFault::EmptyList) != 0; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Ticks(10);
        report = Report{};
        report.Add(test::CheckLayout(RootOf(navigator->GetCurrentNode()), ScreenSize(), Icons()));
      }
      Compare(name, report, screen.known, shape.empty());
      CheckOtherPages(screen, name, shape.empty());
      // A modal panel (any but those looked at together with the world) covers the whole screen
      // with its opaque sheet, the HUD behind it: no part of the HUD shows beside it or through it.
      const NodeData& record = navigator->GetCurrentNode();
      const lv::engine::GameObject* root = RootOf(record);
      const bool sheeted = record.nodeObject != nullptr || (root != nullptr && root->transform()->childCount() > 0 &&
                                                            root->transform()->GetChild(0)->name() == "Sheet");
      if (root != nullptr && sheeted && !OverTheWorld(screen.node)) {
        for (const std::string& fault : test::CoverFaults(root, 0)) ADD_FAILURE() << name << ": " << fault;
      }
    }
    BackToMainGame(name);
  }

  // The popups hidden and back, a node at a time, to the main game.
  void BackToMainGame(const std::string& from) {
    SceneNavigator* navigator = SceneNavigator::Instance();
    navigator->HideAllPopups();
    for (int tries = 0; tries < 5 && !AtMainGame(); ++tries) {
      navigator->Back();
      Frames([] { return AtMainGame(); }, 300);
    }
    ASSERT_TRUE(AtMainGame()) << "back from " << from;
  }

  // Another player's profile as the community list opens it when a row is tapped: the list stays
  // open beneath it, out of sight, and comes back when the profile closes.
  void CheckAnotherPlayersProfile(const std::string& shape) {
    const std::string name = std::string("another player's UserProfile") + shape;
    if (otherPlayer_.empty()) {
      // A second player of the world, made by its server directly (the test signs in no client
      // for it).
      lv::services::gameserver::LocalServer& server = world->Server();
      server.SetIdCheck(nullptr);
      otherPlayer_ = server.AuthenticateCustom("custom-anna", std::string("anna"), true, {}).UserId;
      world->Game().SetUpAccount(otherPlayer_);
    }
    SceneNavigator* navigator = SceneNavigator::Instance();
    navigator->GoTo(Node::Community);
    ASSERT_TRUE(Frames([] { return TopIs(Node::Community); }, 600)) << "the community list did not open";
    Settle();
    UserProfileNavigator::ShowUserProfilePopup(otherPlayer_, "anna", Metadata(), nullptr, true);
    const bool opened = Frames([] { return TopIs(Node::UserProfile); }, 600);
    EXPECT_TRUE(opened) << name << " did not open\n" << Lines();
    if (opened) {
      Settle();
      Ticks(100);
      const lv::engine::GameObject* root = RootOf(navigator->GetCurrentNode());
      Report report;
      report.Add(test::CheckLayout(root, ScreenSize(), Icons()));
      Compare(name, report, {}, shape.empty());
      for (const std::string& fault : test::CoverFaults(root, 0)) ADD_FAILURE() << name << ": " << fault;
    }
    BackToMainGame(name);
  }

  // A screen of several pages shows one at a time: each of the others is shown as a tap on its
  // button shows it and looked at as the first was.
  void CheckOtherPages(const Screen& screen, const std::string& name, bool reference) {
    if (screen.node != Node::Setting) return;
    SceneNavigator* navigator = SceneNavigator::Instance();
    auto* panel = dynamic_cast<SettingPanel*>(navigator->GetCurrentNode().nodeObject);
    ASSERT_NE(panel, nullptr) << name;
    for (const auto& [type, entry] : panel->menuButtonDict) {
      if (entry.menuButton == nullptr || type == panel->currentSettingPanelType()) continue;
      panel->OnClickMenuSetting(entry.menuButton);
      Ticks(60);
      const std::string page = name + " on " + std::string(SettingPanelTypeName(type));
      EXPECT_EQ(panel->currentSettingPanelType(), type) << page;
      Report report;
      report.Add(test::CheckLayout(RootOf(navigator->GetCurrentNode()), ScreenSize(), Icons()));
      Compare(page, report, screen.known, reference);
      if (type == SettingPanelType::Account) CheckDeletionConfirmation(*panel, page, reference);
    }
  }

  // The account page's deletion asks on a card across the screen's middle: its title above what to
  // type, the field below and its two buttons at the bottom, all on the card.
  void CheckDeletionConfirmation(SettingPanel& panel, const std::string& page, bool reference) {
    const std::string name = page + "'s deletion confirmation";
    const SettingPanel::Page* shown = panel.GetPage(SettingPanelType::Account);
    auto* account = shown != nullptr ? dynamic_cast<SettingAccount*>(shown->controller.get()) : nullptr;
    ASSERT_NE(account, nullptr) << name;
    Setting::DeleteAccount& deletion = account->deleteAccount;
    ASSERT_NE(deletion.accountDeletionButton, nullptr) << name;
    deletion.accountDeletionButton->onClick.Invoke();
    Ticks(30);
    lv::engine::GameObject* popup = deletion.popupGameObject.Get();
    ASSERT_TRUE(popup != nullptr && popup->activeInHierarchy()) << name << " did not open";
    Report report;
    report.Add(test::CheckLayout(popup, ScreenSize(), Icons()));
    Compare(name, report, {}, reference);
    const auto box = [popup](const char* path) {
      const auto* found = dynamic_cast<const lv::engine::RectTransform*>(popup->transform()->Find(path));
      return found != nullptr ? test::ScreenBox(found) : test::ScreenRect{};
    };
    const test::ScreenRect card = box("Card");
    ASSERT_FALSE(card.Empty()) << name << " has no card";
    EXPECT_NEAR(card.left + card.right, ScreenSize().x, 2) << name << ": the card is not across the middle";
    const auto within = [&card](const test::ScreenRect& part) {
      return !part.Empty() && part.left >= card.left && part.right <= card.right && part.bottom >= card.bottom &&
             part.top <= card.top;
    };
    const test::ScreenRect title = box("Card/Title");
    const test::ScreenRect message = box("Card/Message");
    const test::ScreenRect field = box("Card/ConfirmText");
    const test::ScreenRect cancel = box("Card/ClosePopup");
    const test::ScreenRect confirm = box("Card/ConfirmDelete");
    for (const test::ScreenRect& part : {title, message, field, cancel, confirm}) {
      EXPECT_TRUE(within(part)) << name << ": a part stands off the card";
    }
    EXPECT_GE(title.bottom, message.top - 1) << name;
    EXPECT_GE(message.bottom, field.top - 1) << name;
    EXPECT_GE(field.bottom, std::max(cancel.top, confirm.top) - 1) << name;
    EXPECT_LE(cancel.right, confirm.left) << name << ": the buttons side by side";
    deletion.HidePopup();
    Ticks(2);
    EXPECT_FALSE(popup->activeSelf()) << name;
  }

  void ShowPopup(Popup popup) {
    SceneNavigator* navigator = SceneNavigator::Instance();
    switch (popup) {
      case Popup::Alert:
        navigator->ShowPopup("Notice", "The world is open.", "OK", "", [] {}, nullptr);
        break;
      case Popup::Confirmation:
        navigator->ShowConfirmationPopup("Leave", "Leave the room?", "OK", "Cancel", [] {}, [] {});
        break;
      case Popup::SlideValue: {
        UISlideValuePopupData data;
        data.title = "Use";
        data.buySellText = "How many?";
        data.maxValue = 5;
        data.confirm = "OK";
        data.cancel = "Cancel";
        navigator->ShowSlideValuePopup(std::move(data));
        break;
      }
      case Popup::InputField: {
        UIInputFieldPopupData data;
        data.titleText = "Name";
        data.messageText = "Your room's name";
        data.confirmText = "OK";
        data.onConfirm = [](std::string) {};
        navigator->ShowInputFieldPopup(std::move(data));
        break;
      }
      case Popup::Tooltip:
        SceneNavigator::ShowTooltipPopup(TooltipType::Bag);
        break;
      case Popup::DetailImage:
        // A gacha machine's pages, as the machine's detail button shows them.
        SceneNavigator::ShowDetailPopup(DetailImageType::gacha59moon, "");
        break;
      case Popup::MoreInfo:
        SceneNavigator::ShowMoreInfoPopup("Moon", "The premium currency.", UIMoreInfoPopup::Pivot::CenterScreen,
                                          dynamic_cast<lv::engine::RectTransform*>(UiMainGame::Current()->transform()));
        break;
      case Popup::ItemDetail:
        navigator->ShowItemDetailPopup("mat00002__");
        break;
    }
  }

  void CheckPopup(const PopupScreen& popup, const std::string& shape) {
    SceneNavigator* navigator = SceneNavigator::Instance();
    ShowPopup(popup.screen);
    Settle();
    Ticks(30);
    Report report;
    NavigatorCanvas* canvas = navigator->GetNavigatorCanvas();
    ASSERT_NE(canvas, nullptr);
    report.Add(test::CheckLayout(canvas->gameObject(), ScreenSize(), Icons()));
    Compare(std::string("popup ") + popup.name + shape, report, popup.known, shape.empty());
    // The item detail is a panel: its sheet covers the whole screen, whatever its shape.
    if (popup.screen == Popup::ItemDetail) {
      const lv::engine::Transform* sheeted = canvas->transform()->Find("ItemDetail/Popup");
      ASSERT_NE(sheeted, nullptr);
      for (const std::string& fault : test::CoverFaults(sheeted->gameObject(), 0))
        ADD_FAILURE() << "popup " << popup.name << shape << ": " << fault;
    }
    SceneNavigator::HideAllPopups();
    // The item detail is a panel of the canvas's own: it goes by its close button.
    if (lv::engine::Transform* close = canvas->transform()->Find("ItemDetail/Popup/Card/Close")) {
      if (auto* button = close->gameObject()->GetComponent<lv::engine::ui::Button>()) button->onClick.Invoke();
    }
    Ticks(30);
  }

  const test::IconTable& Icons() {
    if (!iconTable_) {
      iconNames_ = LoadIcons();
      iconTable_ = [this](std::string_view name) -> std::optional<bool> {
        const auto found = iconNames_.find(name);
        if (found == iconNames_.end()) return std::nullopt;
        return found->second;
      };
    }
    return iconTable_;
  }

  std::string otherPlayer_;
  std::ostringstream summary_;
  std::map<std::string, bool, std::less<>> iconNames_;
  test::IconTable iconTable_;
};

TEST_F(ScreenLayoutTest, TheTableNamesEveryNodeOnce) {
  std::set<Node> named;
  for (const Screen& screen : Screens()) EXPECT_TRUE(named.insert(screen.node).second) << NodeName(screen.node);
  for (const NodeEntry& entry : NodeTable()) EXPECT_TRUE(named.count(entry.node)) << entry.name << " is not in the table";
}

// A quest's status icon ("icon_Quest_" and the status's name), which the conversation's quest rows,
// the NPC's bubble and the tracker's rows show, is in the content's icon table for every status.
TEST_F(ScreenLayoutTest, EveryQuestStatusHasItsIcon) {
  Start();
  ASSERT_TRUE(RunRoad()) << Lines();
  ASSERT_TRUE(Icons()("icon_close").has_value()) << "the content's icon table is read";
  for (const QuestStatus status : {QuestStatus::Locked, QuestStatus::Unlocked, QuestStatus::Active,
                                   QuestStatus::Completed, QuestStatus::Rewarded}) {
    const std::string name = std::string("icon_Quest_") + QuestStatusName(status);
    EXPECT_TRUE(Icons()(name).value_or(false)) << name;
  }
}

// Each source an item of the table names ("icon_" and the source's name) has its icon, which the item
// detail shows beside the source's name.
TEST_F(ScreenLayoutTest, EverySourceAnItemNamesHasItsIcon) {
  Start();
  ASSERT_TRUE(RunRoad()) << Lines();
  ASSERT_TRUE(Icons()("icon_close").has_value()) << "the content's icon table is read";
  const std::shared_ptr<const ItemDataContainer::ItemDataMap> items =
      GameDatabase::Instance().ItemDataContainer().ItemDataDict();
  ASSERT_NE(items, nullptr);
  std::set<std::string> sources;
  for (const auto& [id, item] : *items) {
    for (const SourceItemType source : {item.masterItem.source1, item.masterItem.source2, item.masterItem.source3}) {
      const char* name = boost::describe::enum_to_string(source, nullptr);
      if (source != SourceItemType::source000 && name != nullptr) sources.insert(std::string("icon_") + name);
    }
  }
  ASSERT_FALSE(sources.empty()) << "the item table names sources";
  for (const std::string& name : sources) EXPECT_TRUE(Icons()(name).value_or(false)) << name;
}
// A mail card's status icon, read or not yet read, is a picture of the content's own rather than the
// view's stand-in for a missing sprite, and the two differ.
TEST_F(ScreenLayoutTest, AMailCardsReadAndUnreadIconsAreInTheContent) {
  Start();
  ASSERT_TRUE(RunRoad()) << Lines();
  ASSERT_TRUE(Icons()("icon_close").has_value()) << "the content's icon table is read";
  for (const std::string_view name : {MailCard::ReadIcon, MailCard::IdleIcon}) {
    EXPECT_TRUE(Icons()(name).value_or(false)) << name;
  }
  const auto read = SpriteLoader::LoadSpritesFromAtlasGroup(SpriteAtlasGroup::Mail, std::string(MailCard::ReadIcon));
  const auto idle = SpriteLoader::LoadSpritesFromAtlasGroup(SpriteAtlasGroup::Mail, std::string(MailCard::IdleIcon));
  EXPECT_TRUE(read && idle) << "the mailbox finds both in its atlas";
}

// Each career shows its own picture on the career screen and the profile: no two careers share a
// glyph.
TEST_F(ScreenLayoutTest, EveryCareerHasItsOwnIcon) {
  Start();
  ASSERT_TRUE(RunRoad()) << Lines();
  namespace content = lv::services::content;
  content::ContentSystem* system = content::ContentSystem::Current();
  ASSERT_NE(system, nullptr);
  content::AssetHandle<content::DataAsset> handle = system->LoadAsset<content::DataAsset>("SpriteIcons");
  const std::shared_ptr<const content::DataAsset> data = handle.WaitForCompletion();
  system->Release(handle);
  ASSERT_NE(data, nullptr);
  const boost::json::value* entries = data->value().if_contains("Icons");
  ASSERT_TRUE(entries != nullptr && entries->is_object());
  std::map<std::string, std::string> careerOfGlyph;
  for (int career = 1; career <= 6; ++career) {
    const std::string name = "icon_car_000" + std::to_string(career);
    const boost::json::value* entry = entries->get_object().if_contains(name);
    ASSERT_TRUE(entry != nullptr && entry->is_object()) << name;
    const boost::json::value* glyph = entry->get_object().if_contains("glyph");
    ASSERT_TRUE(glyph != nullptr && glyph->is_string()) << name;
    const auto [shared, fresh] = careerOfGlyph.emplace(std::string(glyph->get_string()), name);
    EXPECT_TRUE(fresh) << name << " shows the glyph of " << shared->second;
  }
}

// The screen shapes the canvases are fitted to: the reference 16:9, a tablet's 4:3 and a tall
// phone's 19.5:9.
struct Shape {
  const char* name;
  int width;
  int height;
};
constexpr Shape kShapes[] = {{"Wide16x9", 1920, 1080}, {"Tablet4x3", 1440, 1080}, {"Tall19x9", 2340, 1080}};
// Whether the shape is the reference canvas's, and what a screen's name takes on the others.
bool IsReference(const Shape& shape) { return shape.width == kShapes[0].width && shape.height == kShapes[0].height; }
std::string SuffixOf(const Shape& shape) {
  return IsReference(shape) ? std::string() : std::string(" at ") + shape.name;
}

// The screen's size for the test's span, the reference one again after it.
class ScreenShape {
 public:
  explicit ScreenShape(const Shape& shape) { lv::engine::Screen::SetResolution(shape.width, shape.height); }
  ~ScreenShape() { lv::engine::Screen::SetResolution(kShapes[0].width, kShapes[0].height); }
  ScreenShape(const ScreenShape&) = delete;
  ScreenShape& operator=(const ScreenShape&) = delete;
};

// A whole run of the game on a screen of each shape: every shape finds the faults the reference
// knows of and no others.
class ScreenLayoutShapeTest : public ScreenLayoutTest, public ::testing::WithParamInterface<Shape> {};

TEST_P(ScreenLayoutShapeTest, EveryNodeAndPopupIsLaidOutOnTheScreen) {
  const Shape& shape = GetParam();
  const ScreenShape sized(shape);
  const bool reference = IsReference(shape);
  const std::string suffix = SuffixOf(shape);
  Start();
  ASSERT_TRUE(RunRoad()) << Lines();
  ASSERT_EQ(MainGameController::StartupOutcome(), true) << Lines();
  ASSERT_TRUE(AtMainGame());
  // The HUD as the start-up leaves it, with the mayor's quest running: its tracker lists it.
  QuestManager& quests = QuestManager::Instance();
  const auto mayors = quests.GetData(std::string("qss0001"));
  ASSERT_NE(mayors, nullptr);
  bool taken = false;
  lv::engine::Task<void> take = quests.RequestSetStatus(mayors->id, std::nullopt, std::nullopt, QuestStatus::Active,
                                                        false, false, [&taken](bool success) { taken = success; });
  lv::test::TickUntil(
      Loop(), [&take] { return take.IsCompleted(); }, 1.0 / 60, 6000, std::chrono::microseconds(500));
  ASSERT_TRUE(take.IsCompleted());
  ASSERT_TRUE(taken) << Lines();
  for (const Screen& screen : Screens()) {
    if (screen.node != Node::MainGame) continue;
    UiMainGame* hud = UiMainGame::Current();
    ASSERT_NE(hud, nullptr);
    // Taken outside a conversation, the quest shows once the HUD shows its tracker again (as
    // after a panel).
    hud->RestoreQuestFloat();
    ASSERT_TRUE(Frames([hud] { return hud->questFloat && !hud->questFloat->Rows().empty(); }, 300))
        << "the tracker lists the running quest";
    Ticks(60);
    Report report;
    report.Add(test::CheckLayout(hud->gameObject(), ScreenSize(), Icons()));
    Compare("MainGame's HUD" + suffix, report, screen.known, reference);
  }
  for (const Screen& screen : Screens()) {
    SCOPED_TRACE(std::string(NodeName(screen.node)));
    if (screen.reach == Reach::Road) continue;
    if (screen.reach == Reach::NotBuilt) {
      EXPECT_FALSE(Built(screen.node)) << NodeName(screen.node) << " is built now: check it as an opened node";
      continue;
    }
    if (!Built(screen.node)) {
      ADD_FAILURE() << NodeName(screen.node) << " has no screen: name it as not built";
      continue;
    }
    CheckNode(screen, suffix);
    if (HasFatalFailure()) break;
  }
  CheckAnotherPlayersProfile(suffix);
  for (const PopupScreen& popup : Popups()) CheckPopup(popup, suffix);
  std::cout << "Layout faults still known:\n" << summary_.str();
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenLayoutShapeTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

// An arcade game's own screens, which no node of the navigator names: its introduction, the ticket
// question, the play and the result, each with the faults it still has.
enum class ArcadeScreen { Intro, Question, Play, Result };

constexpr const char* ArcadeScreenName(ArcadeScreen screen) {
  switch (screen) {
    case ArcadeScreen::Intro:
      return "introduction";
    case ArcadeScreen::Question:
      return "ticket question";
    case ArcadeScreen::Play:
      return "play";
    case ArcadeScreen::Result:
      return "result";
  }
  return "";
}

struct ArcadeGameScreen {
  const char* gameId;
  ArcadeScreen screen;
  std::vector<LayoutFault> known = {};
};

const std::vector<ArcadeGameScreen>& ArcadeGameScreens() {
  static const std::vector<ArcadeGameScreen> screens = {
      {"ard00001", ArcadeScreen::Intro},    {"ard00001", ArcadeScreen::Question}, {"ard00001", ArcadeScreen::Play},
      {"ard00001", ArcadeScreen::Result},   {"ard00002", ArcadeScreen::Intro},    {"ard00002", ArcadeScreen::Question},
      {"ard00002", ArcadeScreen::Play},     {"ard00002", ArcadeScreen::Result},   {"ard00003", ArcadeScreen::Intro},
      {"ard00003", ArcadeScreen::Question}, {"ard00003", ArcadeScreen::Play},     {"ard00003", ArcadeScreen::Result},
      {"ard00004", ArcadeScreen::Intro},    {"ard00004", ArcadeScreen::Question}, {"ard00004", ArcadeScreen::Play},
      {"ard00004", ArcadeScreen::Result},   {"ard00005", ArcadeScreen::Intro},    {"ard00005", ArcadeScreen::Question},
      {"ard00005", ArcadeScreen::Play},     {"ard00005", ArcadeScreen::Result},   {"ard00006", ArcadeScreen::Intro},
      {"ard00006", ArcadeScreen::Question}, {"ard00006", ArcadeScreen::Play},     {"ard00006", ArcadeScreen::Result},
  };
  return screens;
}

class ArcadeScreenLayoutTest : public ScreenLayoutTest, public ::testing::WithParamInterface<Shape> {
 protected:
  // Looks at the game's panels as they stand, against the screen's row of the table.
  void CheckArcade(const std::string& gameId, ArcadeScreen screen, const std::string& suffix, bool reference) {
    const auto row = std::find_if(ArcadeGameScreens().begin(), ArcadeGameScreens().end(),
                                  [&](const ArcadeGameScreen& s) { return gameId == s.gameId && s.screen == screen; });
    const std::string name = gameId + " " + ArcadeScreenName(screen) + suffix;
    if (row == ArcadeGameScreens().end()) {
      ADD_FAILURE() << name << " is not in the table";
      return;
    }
    ArcadeExternalUIManager* panels = ArcadeExternalUIManager::Instance();
    ASSERT_NE(panels, nullptr) << name;
    Ticks(100);
    Report report;
    report.Add(test::CheckLayout(panels->gameObject(), ScreenSize(), Icons()));
    Compare(name, report, row->known, reference);
  }

  bool Until(const std::function<bool()>& done) {
    lv::test::TickUntil(Loop(), done, 1.0 / 60, 6000, std::chrono::microseconds(500));
    return done();
  }

  // One game from its start to its result and back to the town.
  void PlayThrough(const std::string& gameId, const std::string& suffix, bool reference) {
    SCOPED_TRACE(gameId);
    auto closed = std::make_shared<bool>(false);
    lv::engine::Task<bool> start = ArcadeGameLauncher::Play(gameId, [closed](bool) { *closed = true; });
    ASSERT_TRUE(Until([&start] { return start.IsCompleted(); }));
    ASSERT_TRUE(start.GetResult()) << gameId << " did not start\n" << Lines();
    ArcadeExternalGameManagerBase* game = nullptr;
    ASSERT_TRUE(Until([&game] {
      game = ArcadeGameLauncher::RunningGame();
      return game != nullptr && game->state.Current() == ArcadeGameState::Intro;
    })) << gameId
        << " shows no introduction";
    CheckArcade(gameId, ArcadeScreen::Intro, suffix, reference);
    ArcadeExternalUIManager* panels = ArcadeExternalUIManager::Instance();
    ASSERT_NE(panels, nullptr);
    // The introduction's start asks for a ticket (or says there is none): the question is looked
    // at and put away, and the play is entered as a confirmed ticket enters it.
    game->Play();
    ASSERT_TRUE(panels->alertPopup && panels->alertPopup->IsShowing()) << gameId << " asked nothing";
    CheckArcade(gameId, ArcadeScreen::Question, suffix, reference);
    // Without a ticket the alert offers only its OK, which stands in the card's middle.
    UIAlertPopupData none;
    none.message = "No ticket";
    none.confirm = "OK";
    panels->alertPopup->SetData(std::move(none), "");
    Ticks(2);
    const auto* ok = dynamic_cast<const lv::engine::RectTransform*>(panels->alertPopup->confirmButton->transform());
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(panels->alertPopup->cancelButton->gameObject()->activeSelf());
    EXPECT_EQ(ok->anchoredPosition().x, 0) << gameId << ": the lone OK stands aside";
    panels->alertPopup->HidePopup();
    game->state.Change(ArcadeGameState::Play);
    CheckArcade(gameId, ArcadeScreen::Play, suffix, reference);
    game->Lose();
    ASSERT_TRUE(
        Until([panels] { return panels->resultPanel && panels->resultPanel->gameObject()->activeInHierarchy(); }));
    Settle();
    // The duel's result shows its winner, as its rules show it when a side falls.
    if (auto* duel = ArcadeExternalUIManager::ResultPanelAs<MeowVsBoResultPanel>())
      duel->SetWinner(MeowBoUnitType::Meow);
    CheckArcade(gameId, ArcadeScreen::Result, suffix, reference);
    game->Quit();
    ASSERT_TRUE(Until([closed] { return *closed; })) << gameId << " did not close";
    ASSERT_TRUE(Until([] { return !ArcadeGameLauncher::IsPlaying(); }));
  }
};

TEST_P(ArcadeScreenLayoutTest, EveryArcadeGameScreenIsLaidOutOnTheScreen) {
  const Shape& shape = GetParam();
  const ScreenShape sized(shape);
  const bool reference = IsReference(shape);
  const std::string suffix = SuffixOf(shape);
  Start();
  ASSERT_TRUE(RunRoad()) << Lines();
  ASSERT_EQ(MainGameController::StartupOutcome(), true) << Lines();
  std::set<std::string> games;
  for (const ArcadeGameScreen& row : ArcadeGameScreens()) games.insert(row.gameId);
  for (const std::string& gameId : games) {
    PlayThrough(gameId, suffix, reference);
    if (HasFatalFailure()) break;
  }
  std::cout << "Layout faults still known:\n" << summary_.str();
}

INSTANTIATE_TEST_SUITE_P(Shapes, ArcadeScreenLayoutTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

// The party games' panels over their play, which no node of the navigator names: VuduvAdido's
// option panel, cipher machine and quick-chat wheel, and RuDiruDivove's result with its cards.
enum class PartyScreen { VuduvAdidoOption, VuduvAdidoCipher, VuduvAdidoQuickChat, RuDiruDivoveResult };

using PartyGameScreen = KnownScreen<PartyScreen>;

const std::vector<PartyGameScreen>& PartyGameScreens() {
  static const std::vector<PartyGameScreen> screens = {
      {PartyScreen::VuduvAdidoOption, "VuduvAdido option panel"},
      {PartyScreen::VuduvAdidoCipher, "VuduvAdido cipher machine"},
      {PartyScreen::VuduvAdidoQuickChat, "VuduvAdido quick-chat wheel"},
      {PartyScreen::RuDiruDivoveResult, "RuDiruDivove result"},
  };
  return screens;
}

class PartyScreenLayoutTest : public ScreenLayoutTest, public ::testing::WithParamInterface<Shape> {
 protected:
  void CheckParty(PartyScreen screen, const lv::engine::GameObject* shown, const std::string& suffix, bool reference) {
    const auto row = std::find_if(PartyGameScreens().begin(), PartyGameScreens().end(),
                                  [screen](const PartyGameScreen& s) { return s.screen == screen; });
    ASSERT_NE(row, PartyGameScreens().end());
    const std::string name = row->name + suffix;
    ASSERT_TRUE(shown != nullptr && shown->activeInHierarchy()) << name << " is not shown";
    Ticks(10);
    Report report;
    report.Add(test::CheckLayout(shown, ScreenSize(), Icons()));
    Compare(name, report, row->known, reference);
  }
};

TEST_P(PartyScreenLayoutTest, EveryPartyGamePanelIsLaidOutOnTheScreen) {
  const Shape& shape = GetParam();
  const ScreenShape sized(shape);
  const bool reference = IsReference(shape);
  const std::string suffix = SuffixOf(shape);
  Start();
  ASSERT_TRUE(RunRoad()) << Lines();

  // VuduvAdido's HUD in a round of two, its panels on their canvas.
  KKRMainGamePanel::RegisterTemplates();
  lv::engine::GameObject* house = lv::engine::GameObject::Create("VuduvAdido");
  VuduvAdidoUIManager* hud = VuduvAdidoUIManager::Build(house->transform());
  hud->Initialize();
  KKRGameManager game;
  game.SetLocalPlayer("me");
  game.SetPlayerName("me", "Albina");
  game.SetPlayerName("you", "Bruno");
  game.DefaultPlayerStats.hp = 100;
  game.OnServerPush(671, "2");
  game.OnServerPush(671, "3");
  game.OnServerPush(631, R"({"randomZone":[1,2,3,4,5,6]})");
  for (const char* id : {"you", "me"}) {
    game.OnServerPush(632, std::string(R"({"playerId":")") + id + R"(","posX":0,"posY":0,"stat":{"hp":100}})");
  }
  hud->Follow(game);
  ArcadeSceneView::ShowPanels(hud->gameObject());
  ASSERT_TRUE(hud->mainPanel()->settingButton->Click());
  CheckParty(PartyScreen::VuduvAdidoOption, hud->optionPanel()->gameObject(), suffix, reference);
  hud->optionPanel()->Close();
  game.OpenCipherPanel();
  hud->Follow(game);
  CheckParty(PartyScreen::VuduvAdidoCipher, hud->cipherMissionPanel()->gameObject(), suffix, reference);
  hud->cipherMissionPanel()->Close();
  hud->Follow(game);
  ASSERT_TRUE(hud->chatWeelButton()->openButton->Click());
  CheckParty(PartyScreen::VuduvAdidoQuickChat, hud->chatWeelPanel()->gameObject(), suffix, reference);
  hud->chatWeelPanel()->Active(false);
  lv::engine::Object::DestroyImmediate(house);

  // RuDiruDivove's result with a row and the face-down cards for each of three players.
  lv::engine::GameObject* field = lv::engine::GameObject::Create("MTFGameRoot");
  auto* root = field->AddComponent<MTFGameRoot>();
  MTFTemplates::Register();
  MTFUIManager* ui = MTFUIManager::Build(field->transform(), root);
  ui->Initialize();
  std::vector<MTFPlayerRuntimeInfo> players;
  for (const auto& [id, name] : {std::pair<const char*, const char*>{"me", "Mali"}, {"you", "Yuri"}, {"zed", "Zara"}}) {
    root->characterManager.Ensure(id, name, std::string_view(id) == "me");
    MTFPlayerRuntimeInfo info(id);
    info.role = eMTFPlayerRole::RoleHider;
    info.score = static_cast<std::int32_t>(10 * (players.size() + 1));
    info.rank = static_cast<std::int32_t>(3 - players.size());
    info.GenerateSkill();
    players.push_back(std::move(info));
  }
  root->rewardPanel = std::make_unique<MTFRewardPanel>(*root);
  root->rewardPanel->Open();
  root->rewardPanel->SetupPlayerSlotDisplay(players);
  CheckParty(PartyScreen::RuDiruDivoveResult, ui->rewardView->gameObject(), suffix, reference);
  for (const std::string& fault : test::CoverFaults(ui->rewardView->gameObject(), 0)) {
    ADD_FAILURE() << "RuDiruDivove result" << suffix << ": " << fault;
  }
  root->rewardPanel->Close();
  lv::engine::Object::DestroyImmediate(field);
  std::cout << "Layout faults still known:\n" << summary_.str();
}

INSTANTIATE_TEST_SUITE_P(Shapes, PartyScreenLayoutTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Lumaville::screen_layout_test
