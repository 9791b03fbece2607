/*
 * Keeps one shared set of colours and serves it through static getters. LoadData reads the colour
 * asset into the record, has InitProfileColorData fill the two id tables, derives the background
 * lookup from the record and sets the loaded flag last. The getters read the shared state without
 * looking at that flag, so a call before the load gets the defaults instead of an error. A failure
 * on the way throws out of the load and leaves the flag false.
 */
#include "content/in_game_color_const.hpp"

#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "content/pin_asset.hpp"
#include "core/color_utils.hpp"
#include "services/content/assets.hpp"

namespace Lumaville::InGameColor {

namespace {

using lv::services::content::DataAsset;
using lv::services::content::TextAsset;
namespace Addressable = ::Lumaville::Orvenic::Hollowmere::Addressable;

struct ColorState {
  // Set only as the last step of LoadData, so true means the record, both tables and the
  // backgrounds are filled.
  bool isInitailize = false;
  ::Lumaville::InGameColor::InGameColorData data;
  // Holds copies of uiColor members made by LoadData; a later SetInGameColorData does not change
  // them.
  std::map<DetailImageType, lv::engine::Color> bgColorByDetaileType;
  lv::OrderedMap<std::string, ProfileSkinColorData> profileSkinColorDatas;
  lv::OrderedMap<std::string, ProfileColor> profileColors;
};

// Built on first use and never replaced as an object, so references handed out by the getters keep
// pointing at it; loads and resets only assign to its members.
ColorState& InGameColorConstState() {
  static ColorState state;
  return state;
}

[[noreturn]] void Fail(const std::string& reason) { throw std::runtime_error("InGameColorConst: " + reason); }

// Adds the records by id in order; a repeated id fails at that record (those before stay).
template <class Record>
void AddById(lv::OrderedMap<std::string, Record>& table, std::vector<Record> records, std::string_view address) {
  for (Record& record : records) {
    // Copied before the move below, because the error text still needs the id once the record has
    // been moved from.
    const std::string id = record.id;
    if (!table.TryAdd(id, std::move(record))) Fail(std::string(address) + " holds the id \"" + id + "\" twice");
  }
}

// Takes the address by value: the coroutine frame then owns it across the await, where a view or
// reference to the caller's temporary could dangle.
lv::engine::Task<std::string> LoadText(std::string address) {
  auto pin = Addressable::PinAsset<TextAsset>::LoadAssetAsync(address);
  std::shared_ptr<const TextAsset> asset = co_await pin.GetResultOrDefaultAsync();
  // Disposed before the null check, so that a failed load lets go of its handle too; the shared
  // pointer still holds the asset for the read below.
  pin.Dispose();
  if (!asset) Fail("the table " + address + " does not load");
  co_return asset->text();
}

}  // namespace

lv::engine::Task<void> InGameColorConst::LoadData() {
  // A load that failed left the flag false, so the next call runs all the steps again.
  if (InGameColorConstState().isInitailize) co_return;

  auto pin = Addressable::PinAsset<DataAsset>::LoadAssetAsync(std::string(InGameColorAddress));
  // The profile tables are in the colour asset's bundle: the pin keeps it loaded until they are
  // read too (or the load fails), so that the bundle is read and parsed once rather than once a
  // table.
  struct Release {
    Addressable::PinAsset<DataAsset>& pin;
    // Runs on each way out once the pin exists, including a throw from a later step. The pin is
    // declared first and so destroyed last, which keeps this reference valid here.
    ~Release() { pin.Dispose(); }
  } release{pin};
  std::shared_ptr<const DataAsset> asset = co_await pin.GetResultOrDefaultAsync();
  if (!asset) Fail("the colour asset " + std::string(InGameColorAddress) + " does not load");
  auto member = asset->value().find("InGameColorData");
  if (member == asset->value().end()) Fail("the colour asset has no InGameColorData");
  // The right side is read in full first, so a record that does not read leaves the old one in
  // place. From here the getters show the new colours, though isInitailize() is still false.
  InGameColorConstState().data = lv::json::Read<::Lumaville::InGameColor::InGameColorData>(member->value());

  co_await InitProfileColorData();

  const UIColor& ui = InGameColorConstState().data.uiColor;
  // Eight types draw on six colours: the B1 and F1 images share one, while B2 and F2 have their
  // own. For example gachaHairBoyB1 and gachaHairBoyF1 both give GachaBoy1FB, but gachaHairBoyB2
  // gives GachaBoy2B.
  InGameColorConstState().bgColorByDetaileType = {
      {DetailImageType::gachaHairBoyB1, ui.GachaBoy1FB},  {DetailImageType::gachaHairBoyF1, ui.GachaBoy1FB},
      {DetailImageType::gachaHairBoyB2, ui.GachaBoy2B},   {DetailImageType::gachaHairBoyF2, ui.GachaBoy2F},
      {DetailImageType::gachaHairGirlB1, ui.GachaGirl1FB}, {DetailImageType::gachaHairGirlF1, ui.GachaGirl1FB},
      {DetailImageType::gachaHairGirlB2, ui.GachaGirl2B}, {DetailImageType::gachaHairGirlF2, ui.GachaGirl2F},
  };
  InGameColorConstState().isInitailize = true;
}

lv::engine::Task<void> InGameColorConst::InitProfileColorData() {
  // Awaited before the table is cleared, so a text that does not load leaves the previous records
  // alone.
  const std::string skins = co_await LoadText(std::string(ProfileSkinColorAddress));
  // Each table starts afresh, so that a load again after a failure does not meet its own ids.
  InGameColorConstState().profileSkinColorDatas = {};
  // The whole text is parsed before the first record is added; a text that does not parse leaves
  // this table empty, a repeated id leaves it partly filled.
  AddById(InGameColorConstState().profileSkinColorDatas, lv::json::Parse<std::vector<ProfileSkinColorData>>(skins),
          ProfileSkinColorAddress);
  // The second table starts only after the first is complete, so a failure here leaves the skins
  // filled.
  const std::string colors = co_await LoadText(std::string(ProfileColorAddress));
  InGameColorConstState().profileColors = {};
  AddById(InGameColorConstState().profileColors, lv::json::Parse<std::vector<ProfileColor>>(colors), ProfileColorAddress);
}

bool InGameColorConst::isInitailize() { return InGameColorConstState().isInitailize; }

lv::engine::Color InGameColorConst::GetBgColorByDetailType(DetailImageType detailImageType) {
  const auto& map = InGameColorConstState().bgColorByDetaileType;
  auto it = map.find(detailImageType);
  return it == map.end() ? EmptyColor : it->second;
}

const ::Lumaville::InGameColor::InGameColorData& InGameColorConst::InGameColorData() { return InGameColorConstState().data; }
// Replaces the record only: the loaded flag, the profile tables and the detail backgrounds stay as
// they are. If the flag is still false, a later LoadData overwrites what is set here.
void InGameColorConst::SetInGameColorData(::Lumaville::InGameColor::InGameColorData data) {
  InGameColorConstState().data = std::move(data);
}
const lv::OrderedMap<std::string, ProfileSkinColorData>& InGameColorConst::ProfileSkinColorDatas() {
  return InGameColorConstState().profileSkinColorDatas;
}
const lv::OrderedMap<std::string, ProfileColor>& InGameColorConst::ProfileColors() { return InGameColorConstState().profileColors; }

// The named getters return copies, so a caller that keeps a colour does not see a later load or
// reset.
lv::engine::Color InGameColorConst::Active() { return InGameColorConstState().data.uiColor.Active; }
lv::engine::Color InGameColorConst::InActive() { return InGameColorConstState().data.uiColor.InActive; }
lv::engine::Color InGameColorConst::DialogLabelQuest() { return InGameColorConstState().data.uiColor.DialogLabelQuest; }
lv::engine::Color InGameColorConst::DialogLabelOtherFeature() { return InGameColorConstState().data.uiColor.DialogLabelOtherFeature; }
lv::engine::Color InGameColorConst::DialogLabelSpecial() { return InGameColorConstState().data.uiColor.DialogLabelSpecial; }
lv::engine::Color InGameColorConst::DialogLabelExchangeShop() { return InGameColorConstState().data.uiColor.DialogLabelExchangeShop; }
lv::engine::Color InGameColorConst::DialogLabelSendGift() { return InGameColorConstState().data.uiColor.DialogLabelSendGift; }
lv::engine::Color InGameColorConst::DialogMessageNpcTalk() { return InGameColorConstState().data.uiColor.DialogMessageNpcTalk; }
lv::engine::Color InGameColorConst::DialogMessagePlayerTalk() { return InGameColorConstState().data.uiColor.DialogMessagePlayerTalk; }
lv::engine::Color InGameColorConst::QuestLabelMain() { return InGameColorConstState().data.uiColor.QuestFloatLabelBgMain; }
lv::engine::Color InGameColorConst::QuestLabelSide() { return InGameColorConstState().data.uiColor.QuestFloatLabelBgSide; }
lv::engine::Color InGameColorConst::QuestLabelComplete() { return InGameColorConstState().data.uiColor.QuestFloatLabelBgComplete; }
// The name and chat groups use the same member names, such as GameMaster, so check the group when
// adding a getter.
lv::engine::Color InGameColorConst::GmName() { return InGameColorConstState().data.nameColor.GameMaster; }
lv::engine::Color InGameColorConst::CsName() { return InGameColorConstState().data.nameColor.CustomerService; }
lv::engine::Color InGameColorConst::OtherName() { return InGameColorConstState().data.nameColor.Other; }
lv::engine::Color InGameColorConst::NpcName() { return InGameColorConstState().data.nameColor.Npc; }
lv::engine::Color InGameColorConst::SelfName() { return InGameColorConstState().data.nameColor.Self; }
lv::engine::Color InGameColorConst::GmChat() { return InGameColorConstState().data.chatColor.GameMaster; }
lv::engine::Color InGameColorConst::CsChat() { return InGameColorConstState().data.chatColor.CustomerService; }
lv::engine::Color InGameColorConst::SystemChat() { return InGameColorConstState().data.chatColor.System; }
lv::engine::Color InGameColorConst::ZoneChat() { return InGameColorConstState().data.chatColor.Zone; }
lv::engine::Color InGameColorConst::WorldChat() { return InGameColorConstState().data.chatColor.World; }
lv::engine::Color InGameColorConst::ClubChat() { return InGameColorConstState().data.chatColor.Club; }
lv::engine::Color InGameColorConst::DirectChat() { return InGameColorConstState().data.chatColor.Direct; }
lv::engine::Color InGameColorConst::SelfChat() { return InGameColorConstState().data.chatColor.Self; }
lv::engine::Color InGameColorConst::OtherChat() { return InGameColorConstState().data.chatColor.Other; }

// Assigns over the state in place: references from earlier calls stay valid but now show empty
// data.
void InGameColorConst::ResetForTests() { InGameColorConstState() = ColorState{}; }

// Does not touch the shared state, so it works before the load.
lv::engine::Color ColorConstExtension::ToColor(std::string_view colorCode) { return ColorUtils::GetRGBColor(colorCode); }

}  // namespace Lumaville::InGameColor
