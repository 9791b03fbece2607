/*
 * Fills recycled list rows from chat records, picking label, text and colours by category, sender
 * role and chat effect. A player message goes to one of two sender layouts while the other is
 * hidden; other records go to the row's plain text. The sender's icon arrives later through a load
 * action, so a row cancels its loads before it takes a new record and clears its icons when
 * disabled or destroyed. A layout's isBuildDone flag and currentUserId together mark the cleared
 * state, which is why ClearSkin sets both. The colour rules are static and hold no state.
 */
#include "social/chat/chat_box.hpp"
#include "ui/widgets/button_binding.hpp"

#include <any>
#include <utility>

#include "base/date_time.hpp"
#include "content/in_game_color_const.hpp"
#include "content/sprite_loader.hpp"
#include "core/load_action.hpp"
#include "core/time_utils.hpp"
#include "engine/game_object.hpp"
#include "social/chat/chat_record_text.hpp"
#include "engine/material.hpp"
#include "engine/rect_transform.hpp"
#include "engine/texture.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "social/chat/chat_town.hpp"
#include "ui/effects/particle_factory.hpp"
#include "localization/localization_system.hpp"
#include "town/chat_doors.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville {

using InGameColor::InGameColorConst;
using lv::engine::Color;
using lv::engine::Ref;

namespace {

// Compares with activeSelf, the object's own flag, so a part under an inactive parent still gets
// its state set. Missing parts are skipped.
template <class T>
void SetObjectActive(const Ref<T>& part, bool active) {
  if (T* p = part.Get(); p != nullptr && p->gameObject()->activeSelf() != active) p->gameObject()->SetActive(active);
}
// As a non-template overload this one is preferred for object references, which therefore never
// reach the component version above.
void SetObjectActive(const Ref<lv::engine::GameObject>& object, bool active) {
  if (lv::engine::GameObject* o = object.Get(); o != nullptr && o->activeSelf() != active) o->SetActive(active);
}

std::string SpriteName(const SpriteLoader::Sprite& sprite) { return sprite ? sprite->name() : std::string(); }

}  // namespace

// ---- the shared rules

std::string BaseChatBox::GetRoomCategoryNameByChatRoomCategory(ChatRoomCategory roomCategory,
                                                               MessageCode messageCode) {
  switch (roomCategory) {
    case ChatRoomCategory::system: return LocalizationSystem::GetText("chat_system");
    case ChatRoomCategory::zone: return LocalizationSystem::GetText("chat_zone");
    case ChatRoomCategory::channel: return LocalizationSystem::GetText("chat_channel");
    // World is the one category that also looks at the message code, because megaphone and notice
    // lines share its room. A Megaphone code in the zone category still reads as zone.
    case ChatRoomCategory::world:
      if (messageCode == MessageCode::Megaphone) return LocalizationSystem::GetText("chat_megaphone");
      if (messageCode == MessageCode::Notice) return LocalizationSystem::GetText("chat_notice");
      return LocalizationSystem::GetText("chat_world");
    case ChatRoomCategory::direct: return LocalizationSystem::GetText("chat_private");
    case ChatRoomCategory::club: return LocalizationSystem::GetText("chat_club");
    default: return {};
  }
}

// The order decides: a system line keeps its colour even from a game master. White is left for the
// player's own line without an effect colour; the same line with an effect colour turns black.
Color BaseChatBox::GetChatPanelTextColor(ChatRoomCategory chatRoomCategory, bool isSelf, bool isGameMaster,
                                         bool isCustomerService, Color effectColor) {
  if (chatRoomCategory == ChatRoomCategory::system) return InGameColorConst::SystemChat();
  if (isGameMaster || isCustomerService) return Color::black();
  if (isSelf && IsUnsetChatColor(effectColor)) return Color::white();
  return Color::black();
}

// Staff colours come before the effect colour, so a game master with a chat effect still gets the
// game master background. Self and other colours are the last fallback.
Color BaseChatBox::ColorGetChatPanelBgColor(bool isOwn, bool isGameMaster, bool isCustomerService,
                                            Color effectColor) {
  if (isGameMaster) return InGameColorConst::GmChat();
  if (isCustomerService) return InGameColorConst::CsChat();
  if (!IsUnsetChatColor(effectColor)) return effectColor;
  return isOwn ? InGameColorConst::SelfChat() : InGameColorConst::OtherChat();
}

// Staff colours go on the text here, while the panel puts them on the background. Category colours
// are reached only when no staff flag or effect colour applies; channel lines have no case of
// their own and take the OtherChat colour.
Color BaseChatBox::GetSmallChatTextColorByChatRoomCategory(ChatRoomCategory roomCategory, bool isGameMaster,
                                                           bool isCustomerService, Color effectTextColor) {
  if (roomCategory == ChatRoomCategory::system) return InGameColorConst::SystemChat();
  if (isGameMaster) return InGameColorConst::GmChat();
  if (isCustomerService) return InGameColorConst::CsChat();
  if (!IsUnsetChatColor(effectTextColor)) return effectTextColor;
  switch (roomCategory) {
    case ChatRoomCategory::zone: return InGameColorConst::ZoneChat();
    case ChatRoomCategory::world: return InGameColorConst::WorldChat();
    case ChatRoomCategory::direct: return InGameColorConst::DirectChat();
    case ChatRoomCategory::club: return InGameColorConst::ClubChat();
    default: return InGameColorConst::OtherChat();
  }
}

void BaseChatBox::InitInfiniteScrollView(const MessageContent& content) {
  MessageContent record = content;
  const Color effect = record.BoxColor();
  if (lv::engine::ui::Text* text = chatText.Get()) {
    text->SetText(record.Message);
    text->SetColor(GetChatPanelTextColor(record.Category, record.IsSelfMessage(), record.IsUseGameMasterColor(),
                                         record.IsCustomerService, effect));
  }
}

void BaseChatBox::SetChatText(const std::string& textMessage, ChatRoomCategory roomCategory, bool isGameMaster,
                              bool isCustomerService, Color effectTextColor) {
  lv::engine::ui::Text* text = chatText.Get();
  if (text == nullptr) return;
  text->SetText(textMessage);
  text->SetColor(GetSmallChatTextColorByChatRoomCategory(roomCategory, isGameMaster, isCustomerService, effectTextColor));
}

void BaseChatBox::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) { chatText = remap(chatText); }

// ---- a sender layout

void DynamicChatLayout::Init(const MessageContent& content, const std::string& categoryText, Color textColor,
                             Color boxColor) {
  // Works on a copy, so the caller's record stays as it is.
  MessageContent record = content;
  if (auto* name = displayNameTMP.Get()) {
    name->SetText(record.SenderName);
    const Color nameColor = record.NameTextColor();
    name->SetColor(IsUnsetChatColor(nameColor) ? Color::white() : nameColor);
  }
  SetChatDisplay(record.SenderAvatarData, record.SenderId);
  if (auto* pop = popImage.Get()) {
    if (!record.PopularSpriteName.empty()) {
      pop->SetSprite(SpriteName(SpriteLoader::LoadUIIconAndMainSprite(record.PopularSpriteName)));
      SetObjectActive(popImage, true);
    } else {
      // Rows are reused, so the badge of the previous sender has to be switched off explicitly.
      SetObjectActive(popImage, false);
    }
  }
  if (auto* label = chatCategoryTextTMP.Get()) label->SetText(categoryText);
  if (auto* bg = messageBg.Get()) {
    bg->SetColor(boxColor);
    // A sticker shows without a plate. The colour is set regardless; only the enabled flag differs
    // between the two kinds of record.
    bg->SetEnabled(!record.IsSticker);
  }
  // Drops the sticker of the record shown before, so a text record never keeps an old picture in
  // its hidden item image.
  if (auto* item = itemImage.Get()) item->SetSprite("");
  if (auto* text = chatText.Get()) {
    text->SetColor(textColor);
    SetObjectActive(chatText, !record.IsSticker);
    if (!record.IsSticker) {
      text->SetRichText(record.IsRichText);
      text->SetText(record.Message);
    }
  }
  if (record.IsSticker) {
    // For a sticker record, Message holds the item id and not text to read. That is also why the
    // text part above is hidden and left unfilled.
    if (auto* item = itemImage.Get()) item->SetSprite(SpriteName(SpriteLoader::LoadItemIcon(record.Message)));
  }
  SetObjectActive(itemImage, record.IsSticker);
  if (lv::engine::GameObject* vfx = vfxAvatar.Get()) {
    const auto children = vfx->transform()->children();
    // The previous sender's effect goes back to the factory before a new one is made, otherwise
    // effects would pile up on a reused row. Only the first child is returned, so nothing else
    // should be placed under this object.
    if (!children.empty()) ParticleFactory::ReturnParticle(children.front()->gameObject());
    if (record.ChatEffectData && !record.ChatEffectData->chatAvatarVfxName.empty()) {
      ParticleFactory::GenerateParticle("vip/chat/" + record.ChatEffectData->chatAvatarVfxName, {0, 0, 0},
                                        vfx->transform(), {1, 1, 1}, false);
    }
  }
  if (auto* info = infoButton.Get()) {
    // The click handler outlives this call and the local record, so it captures its own copies of
    // the id and name.
    std::string userId = record.SenderId;
    std::string userName = record.SenderName;
    BindOnlyClick(info, [userId, userName] { OpenProfile(userId, userName); });
  }
  if (auto* time = timeText.Get()) time->SetText(TimeText(record.CreateTime));
  // The root is activated last, once the parts have the new record's content.
  SetObjectActive(layoutObject, true);
}

std::string DynamicChatLayout::TimeText(const std::string& createTime) {
  if (createTime.empty()) return {};
  const std::optional<lv::DateTimeOffset> when = lv::DateTimeOffset::TryParse(createTime);
  // A creation time that cannot be parsed gives an empty label, the same as a missing one.
  if (!when) return {};
  return TimeUtils::GetDateTimeTextFull(*when, false, true, false, "\n");
}

void DynamicChatLayout::OpenProfile(const std::string& userId, const std::string& userName) {
  const ChatDoors* doors = ChatTown::Door<ChatDoors>();
  // Without the chat's doors there is nothing to ask whether profiles may open, so the click does
  // nothing.
  if (doors == nullptr || !doors->SenderProfilesOpen()) return;
  if (SceneNavigator* navigator = ChatTown::Navigator()) {
    // The profile node gets its parameters by position: user id first, then name.
    navigator->GoTo(Node::UserProfile, OpenNodeParameters{std::any(userId), std::any(userName)});
  }
}

void DynamicChatLayout::SetChatDisplay(std::shared_ptr<const AvatarData> avatarData, const std::string& userId) {
  if (!loadAction) {
    // The handler captures the picture reference and not this, because the layout lives inside a
    // row that can be destroyed while the load action is still held elsewhere.
    Ref<lv::engine::ui::RawImage> picture = displayImage;
    loadAction = std::make_shared<LoadAction>([picture](LoadAction&) {
      if (auto* image = picture.Get()) {
        image->SetTexture({});
        image->SetColor(Color::clear());
      }
    });
  }
  // isBuildDone becomes true only in ClearSkin, which also empties the id, so this skips only a
  // cleared layout asked for the empty id. Showing sender "u1" twice in a row starts the load
  // twice.
  if (isBuildDone && userId == currentUserId) return;
  currentUserId = userId;
  isBuildDone = false;
  // Without an id or avatar data the layout is only marked as not built, and no load starts.
  if (userId.empty() || !avatarData) return;
  Ref<lv::engine::ui::RawImage> picture = displayImage;
  AvatarDataV2 key = AvatarDataV2::From(*avatarData);
  loadAction
      ->StartNew([picture, key](LoadAction& action, lv::engine::CancellationToken token) -> lv::engine::Task<void> {
        // This lambda is not a coroutine itself: it hands copies of picture and key to one that
        // takes them by value, so the load does not depend on the lambda's captures while it
        // waits. The action is passed by reference and must stay alive until the load ends.
        return LoadChatAvatarIcon(action, token, picture, key, [] { return Color::white(); });
      })
      .Forget();
}

lv::engine::Task<void> LoadChatAvatarIcon(LoadAction& action, lv::engine::CancellationToken token,
                                          Ref<lv::engine::ui::RawImage> picture, AvatarDataV2 key,
                                          std::function<Color()> color) {
  ChatDoors* doors = ChatTown::Door<ChatDoors>();
  if (doors == nullptr) co_return;
  std::shared_ptr<lv::engine::RenderTexture> icon = co_await doors->LoadStaticIcon(key, token);
  action.AppendDisposeSubject([key] {
    // The doors are looked up again when the icon is returned, since those that loaded it may be
    // gone by then.
    if (ChatDoors* live = ChatTown::Door<ChatDoors>()) live->ReturnStaticIcon(key);
  });
  // The picture is resolved only after the wait, as it may have been destroyed meanwhile. The
  // colour function is also called now, so it gives the colour valid at display time. A null icon
  // sets an empty texture name.
  if (auto* image = picture.Get()) {
    image->SetTexture(icon ? icon->name : std::string());
    image->SetColor(color ? color() : Color::white());
  }
}

// The argument refers to the very member that SetChatDisplay assigns, which is a plain
// self-assignment. On a cleared layout the call returns at once.
void DynamicChatLayout::UpdateDisplay() { SetChatDisplay(nullptr, currentUserId); }

void DynamicChatLayout::ClearSkin() {
  if (auto* image = displayImage.Get()) {
    image->SetTexture({});
    image->SetColor(Color::clear());
  }
  // True together with an empty id is the cleared state that SetChatDisplay tests for. The load
  // action is disposed but kept, and the next load starts on the same object.
  isBuildDone = true;
  currentUserId.clear();
  if (loadAction) loadAction->Dispose();
}

void DynamicChatLayout::Hide() {
  if (lv::engine::GameObject* root = layoutObject.Get(); root != nullptr && root->activeInHierarchy()) {
    root->SetActive(false);
  }
}

// Stops a running load but leaves id, flag and picture alone, unlike ClearSkin.
void DynamicChatLayout::Cancel() {
  if (loadAction) loadAction->Cancel();
}

// Points the references at the parts of a copied row. A new reference field needs a line here, or
// the copy would go on writing to the original's part.
void DynamicChatLayout::Remap(const lv::engine::ui::ReferenceRemap& remap) {
  layoutObject = Ref<lv::engine::GameObject>(remap.Map(layoutObject.Get()));
  displayNameTMP = remap(displayNameTMP);
  chatCategoryTextTMP = remap(chatCategoryTextTMP);
  chatText = remap(chatText);
  displayImage = remap(displayImage);
  itemImage = remap(itemImage);
  messageBg = remap(messageBg);
  popImage = remap(popImage);
  vfxAvatar = Ref<lv::engine::GameObject>(remap.Map(vfxAvatar.Get()));
  timeText = remap(timeText);
  infoButton = remap(infoButton);
}

// ---- a panel row

DynamicChatBox::DynamicChatBox(const DynamicChatBox& other)
    : Cloneable(other), defaultLayout(other.defaultLayout), ownLayout(other.ownLayout), isOwn(other.isOwn) {
  // A copy loads its own icons.
  defaultLayout.loadAction.reset();
  // The member copy shares the pointer, and the shared action's handler holds the original's
  // picture. Without the reset, cancelling one row's load would also cancel the other's.
  ownLayout.loadAction.reset();
  defaultLayout.isBuildDone = false;
  ownLayout.isBuildDone = false;
}

void DynamicChatBox::InitInfiniteScrollView(const MessageContent& content) {
  // Both layouts are cancelled because the previous record may have used either one; a late icon
  // must not land on the new sender's row.
  defaultLayout.Cancel();
  ownLayout.Cancel();
  MessageContent record = content;
  if (MessageContentExtension::IsMessage(record.Code)) {
    SetObjectActive(chatText, false);
    isOwn = record.IsSelfMessage();
    const std::string label = GetRoomCategoryNameByChatRoomCategory(record.Category, record.Code);
    const Color effect = record.BoxColor();
    const Color bg = ColorGetChatPanelBgColor(isOwn, record.IsUseGameMasterColor(), record.IsCustomerService, effect);
    const Color text = GetChatPanelTextColor(record.Category, isOwn, record.IsUseGameMasterColor(),
                                             record.IsCustomerService, effect);
    // Exactly one layout is filled and the other hidden, chosen by the isOwn value just stored,
    // which UpdateDisplay reads later.
    DynamicChatLayout& shown = isOwn ? ownLayout : defaultLayout;
    DynamicChatLayout& hidden = isOwn ? defaultLayout : ownLayout;
    shown.Init(record, label, text, bg);
    hidden.Hide();
    return;
  }
  const std::string line = MessageContentExtension::GetTextFromMessageCode(record);
  if (auto* plain = chatText.Get()) {
    SetObjectActive(chatText, true);
    plain->SetRichText(record.IsRichText);
    plain->SetText(line);
    // Both staff flags are passed as false, so a plain line never takes a staff colour.
    plain->SetColor(GetSmallChatTextColorByChatRoomCategory(record.Category, false, false, Color::clear()));
  }
  defaultLayout.Hide();
  ownLayout.Hide();
}

void DynamicChatBox::UpdateDisplay() {
  if (isOwn) ownLayout.UpdateDisplay();
}

// Clearing empties the sender ids, so a row enabled again shows no icon until it is given a
// record.
void DynamicChatBox::OnDisable() {
  defaultLayout.Cancel();
  ownLayout.Cancel();
  defaultLayout.ClearSkin();
  ownLayout.ClearSkin();
}

void DynamicChatBox::OnDestroy() {
  defaultLayout.ClearSkin();
  ownLayout.ClearSkin();
}

void DynamicChatBox::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) {
  // The base remaps the plain line's chatText; each layout has a separate chatText of its own.
  BaseChatBox::RemapReferences(remap);
  defaultLayout.Remap(remap);
  ownLayout.Remap(remap);
}

// ---- rounded corners

void RoundCornerAdapter::Refresh(bool force) {
  auto* rect = dynamic_cast<lv::engine::RectTransform*>(transform());
  // Returning before lastSize_ is stored means a material assigned later still gets the size on
  // the next refresh.
  if (rect == nullptr || !material) return;
  const lv::engine::Vector2 size = rect->rect().size();
  // The starting value of -1 by -1 makes the first refresh go through. A changed radius alone is
  // not noticed and needs force.
  if (!force && size.x == lastSize_.x && size.y == lastSize_.y) return;
  lastSize_ = size;
  // The colour only carries four floats: a 200 by 40 rectangle with radius 12 gives (200, 40, 12,
  // 0).
  material->SetColor(WidthHeightRadius, Color{size.x, size.y, radius, 0});
}

void RoundCornerAdapter::Update() { Refresh(); }

}  // namespace Lumaville
