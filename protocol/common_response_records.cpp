// The common answer's record: its ways of giving members and its writer that keeps their order.
#include "protocol/common_response_records.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>

namespace Lumaville {

namespace {

// The JSON name of a member of the reward set (its C++ name; the record renames none).
template <class Pointer>
std::string_view NameOf(Pointer member) {
  // Stays empty when no described member matches the pointer.
  std::string_view name;
  boost::mp11::mp_for_each<boost::describe::describe_members<RewardSetRecord, boost::describe::mod_public>>(
      [&](auto described) {
        // Pointers to members of different types cannot be compared, so only members of the
        // pointer's own type reach the comparison: a Count is checked against the std::int64_t
        // members alone.
        if constexpr (std::is_same_v<std::remove_cv_t<decltype(described.pointer)>, Pointer>) {
          if (described.pointer == member) name = described.name;
        }
      });
  return name;
}

// Records a name on its first giving only, so giving items, baseExp, then items again leaves the
// order items, baseExp.
template <class Pointer>
void NoteGiven(RewardSetRecord& record, Pointer member) {
  const std::string_view name = NameOf(member);
  if (std::find(record.order.begin(), record.order.end(), name) == record.order.end()) record.order.emplace_back(name);
}

// Moves the members of `object` named in `order` to its front, in that order.
void PutInOrder(boost::json::object& object, const std::vector<std::string>& order) {
  // Sharing the source's storage lets the values, and at the end the whole object, be moved
  // instead of copied.
  boost::json::object arranged(object.storage());
  arranged.reserve(object.size());
  for (const std::string& name : order) {
    // A name the written object lacks is skipped.
    if (boost::json::value* value = object.if_contains(name)) arranged.emplace(name, std::move(*value));
  }
  for (auto& member : object) {
    // Values moved out above leave their keys behind in the source; this check keeps those from
    // being added again. Members set without Give have no place in the order and follow here as
    // written.
    if (!arranged.contains(member.key())) arranged.emplace(member.key(), std::move(member.value()));
  }
  object = std::move(arranged);
}

// Leaves out the members the record holds as absent (written as null by the record layer), the
// others keeping their order (an object's erase moves its last member into the gap).
template <class Record>
void LeaveOutAbsent(boost::json::object& written, const Record& record) {
  std::vector<std::string_view> absent;
  boost::mp11::mp_for_each<boost::describe::describe_members<Record, boost::describe::mod_public>>([&](auto described) {
    // Needs each described member of Record to be an optional. For an answer that extends the
    // common one, Record is still CommonResponseRecord, so the extending members are not tested
    // and stay.
    if (!(record.*described.pointer).has_value()) absent.emplace_back(described.name);
  });
  if (absent.empty()) return;
  boost::json::object kept(written.storage());
  kept.reserve(written.size());
  for (auto& member : written) {
    if (std::find(absent.begin(), absent.end(), std::string_view(member.key())) == absent.end()) {
      kept.emplace(member.key(), std::move(member.value()));
    }
  }
  written = std::move(kept);
}

void ArrangeRewardSet(boost::json::object& written, const RewardSetRecord& record) {
  LeaveOutAbsent(written, record);
  PutInOrder(written, record.order);
}

}  // namespace

RewardSetRecord& RewardSetRecord::Give(Document member, StoredDocument value) {
  this->*member = std::move(value);
  NoteGiven(*this, member);
  return *this;
}

RewardSetRecord& RewardSetRecord::Give(List member, boost::json::array value) {
  this->*member = std::move(value);
  NoteGiven(*this, member);
  return *this;
}

// A count of 0 is written like any other, since presence depends on the optional and not on the
// value.
RewardSetRecord& RewardSetRecord::Give(Count member, std::int64_t value) {
  this->*member = value;
  NoteGiven(*this, member);
  return *this;
}

RewardSetRecord& RewardSetRecord::Give(Flag member, bool value) {
  this->*member = value;
  NoteGiven(*this, member);
  return *this;
}

// The reference points into the record itself: filling the document through it leaves the order
// alone, and it must not outlive the record.
StoredDocument& RewardSetRecord::DocumentOf(Document member) {
  if (!(this->*member)) Give(member, StoredDocument());
  return *(this->*member);
}

namespace detail {

void ArrangeCommonResponse(boost::json::object& written, const CommonResponseRecord& record) {
  // Rebuilds the outer object first, so the nested objects are looked up in the one that is kept.
  // The club's share has no recorded order and keeps the record layer's.
  LeaveOutAbsent(written, record);
  if (record.clubRewardSet) LeaveOutAbsent(written.at("clubRewardSet").as_object(), *record.clubRewardSet);
  if (record.rewardSet) ArrangeRewardSet(written.at("rewardSet").as_object(), *record.rewardSet);
}

}  // namespace detail

boost::json::object WriteRewardSet(const RewardSetRecord& record) {
  boost::json::value written = lv::json::Write(record, lv::json::WriteOptions{});
  ArrangeRewardSet(written.as_object(), record);
  // Moves the object out of the local value, which a plain return would copy.
  return std::move(written.as_object());
}

CommonResponseRecord ReadCommonResponse(const boost::json::value& json) {
  CommonResponseRecord record = lv::json::Read<CommonResponseRecord>(json, lv::json::ReadOptions{});
  // A reward set that was read proves the key is there and holds an object, which the lookups
  // below rely on.
  if (record.rewardSet) {
    for (const auto& member : json.as_object().at("rewardSet").as_object()) {
      // A null member reads as absent, so it gets no place: items, a null jobExp, then baseExp
      // gives the order items, baseExp.
      if (!member.value().is_null()) record.rewardSet->order.emplace_back(member.key());
    }
  }
  return record;
}

}  // namespace Lumaville

// Names the same records as the header's LV_JSON_EXTERN; a record added to one list belongs in the
// other.
LV_JSON_INSTANTIATE(Lumaville::RewardSetRecord, Lumaville::ClubRewardSetRecord, Lumaville::CommonResponseRecord,
                    Lumaville::CraftResponseRecord, Lumaville::FusionResponseRecord,
                    Lumaville::CraftUnlockResponseRecord, Lumaville::TarotDrawResponseRecord,
                    Lumaville::ExchangeResponseRecord, Lumaville::MailClaimResponseRecord,
                    Lumaville::AdvancedCraftResponseRecord, Lumaville::GachaResponseRecord,
                    Lumaville::ClubGachaResponseRecord, Lumaville::DailyMissionRerollResponseRecord,
                    Lumaville::AreaProtectResponseRecord, Lumaville::Event1YearRewardResponseRecord)
