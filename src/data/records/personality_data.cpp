/*
 * Turns six scores into a snapshot array, a maximum and a wrapping sum, and moves records to and
 * from JSON. The six-argument constructor ends in Process, so results of Add and Subtract arrive
 * processed. A default-built or JSON-read record holds only scores until someone calls Process.
 * Compare works on the snapshots, while IsSameValue looks at the live fields.
 */
#include "data/records/personality_data.hpp"

#include <cstdlib>
#include <string_view>

namespace Lumaville {
namespace {

// Adds as unsigned because signed overflow is undefined behaviour; 2147483647 + 1 becomes
// -2147483648.
std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
// Subtracts in 64 bits so the difference itself can't overflow: 3 and 10 give 7. A distance above
// 2147483647 wraps when narrowed, so 2147483647 and -1 give -2147483648.
std::int32_t AbsDiff(std::int32_t a, std::int32_t b) {
  const std::int64_t d = static_cast<std::int64_t>(a) - static_cast<std::int64_t>(b);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(d < 0 ? -d : d));
}

// The static record outlives every call, so the returned reference stays valid for a null argument
// too.
const PersonalityData& OrZero(const PersonalityData* data) {
  static const PersonalityData zero;
  return data ? *data : zero;
}

}  // namespace

// Argument order differs from member order, and all six share one type, so swapped arguments still
// compile.
PersonalityData::PersonalityData(std::int32_t artistic_, std::int32_t conventional_, std::int32_t enterprising_,
                                 std::int32_t investigative_, std::int32_t realistic_, std::int32_t social_)
    : realistic(realistic_),
      artistic(artistic_),
      enterprising(enterprising_),
      social(social_),
      conventional(conventional_),
      investigative(investigative_) {
  Process();
}

PersonalityData& PersonalityData::Process() {
  // Keeps array, maximum and sum from one moment. After a later score change, Compare still uses
  // the old array.
  if (isProcessed_) return *this;
  rawValue_ = std::array<std::int32_t, 6>{realistic, artistic, enterprising, social, conventional, investigative};
  std::int32_t sum = 0;
  for (const std::int32_t value : *rawValue_) {
    // The maximum starts at 0, so scores that are all negative leave it at 0. Scores 2, 5, 0, 1,
    // 0, 3 give maximum 5 and sum 11.
    if (value > rawMaxAttr_) rawMaxAttr_ = value;
    sum = WrapAdd(sum, value);
  }
  summary_ = sum;
  isProcessed_ = true;
  return *this;
}

bool PersonalityData::Compare(const PersonalityData* data) const {
  // Two unprocessed records are not equal here, even with identical scores.
  if (!data || !rawValue_ || !data->rawValue_) return false;
  return *rawValue_ == *data->rawValue_;
}

bool PersonalityData::IsSameValue(const PersonalityData* other) const {
  if (!other) return false;
  return realistic == other->realistic && artistic == other->artistic && enterprising == other->enterprising &&
         social == other->social && conventional == other->conventional && investigative == other->investigative;
}

PersonalityData PersonalityData::Add(const PersonalityData* a, const PersonalityData* b) {
  const PersonalityData& x = OrZero(a);
  const PersonalityData& y = OrZero(b);
  return PersonalityData(WrapAdd(x.artistic, y.artistic), WrapAdd(x.conventional, y.conventional),
                         WrapAdd(x.enterprising, y.enterprising), WrapAdd(x.investigative, y.investigative),
                         WrapAdd(x.realistic, y.realistic), WrapAdd(x.social, y.social));
}

PersonalityData PersonalityData::Subtract(const PersonalityData* a, const PersonalityData* b) {
  const PersonalityData& x = OrZero(a);
  const PersonalityData& y = OrZero(b);
  // Swapping a and b gives the same result.
  return PersonalityData(AbsDiff(x.artistic, y.artistic), AbsDiff(x.conventional, y.conventional),
                         AbsDiff(x.enterprising, y.enterprising), AbsDiff(x.investigative, y.investigative),
                         AbsDiff(x.realistic, y.realistic), AbsDiff(x.social, y.social));
}

}  // namespace Lumaville

namespace lv::json {
namespace {

struct Score {
  std::string_view name;
  std::int32_t Lumaville::PersonalityData::*member;
};
// Same order as the rawValue array; Write emits the score keys in this order.
constexpr Score kScores[] = {
    {"realistic", &::Lumaville::PersonalityData::realistic},
    {"artistic", &::Lumaville::PersonalityData::artistic},
    {"enterprising", &::Lumaville::PersonalityData::enterprising},
    {"social", &::Lumaville::PersonalityData::social},
    {"conventional", &::Lumaville::PersonalityData::conventional},
    {"investigative", &::Lumaville::PersonalityData::investigative},
};

}  // namespace

void JsonConverter<::Lumaville::PersonalityData>::Read(const boost::json::value& json,
                                                       ::Lumaville::PersonalityData& out, ReadContext& ctx) {
  const boost::json::object* object = json.if_object();
  if (!object) throw JsonError("expected object");
  for (const Score& score : kScores) {
    // A missing or null score leaves the field in out as it was.
    const boost::json::value* member = object->if_contains(score.name);
    if (!member || member->is_null()) continue;
    try {
      ReadValue(*member, out.*score.member, ctx);
    } catch (JsonError& error) {
      // Caught by reference, so the rethrown error carries the score's name. Scores read before
      // the failure stay stored in out.
      error.PrependMember(score.name);
      throw;
    }
  }
}

void JsonConverter<::Lumaville::PersonalityData>::Write(const ::Lumaville::PersonalityData& in, boost::json::value& out,
                                                        WriteContext&) {
  boost::json::object object;
  for (const Score& score : kScores) object[score.name] = in.*score.member;
  object["rawMaxAttr"] = in.rawMaxAttr();
  // An unprocessed record writes null here, which tells it apart from a processed one with six
  // zeros.
  if (in.rawValue()) {
    boost::json::array values;
    for (const std::int32_t v : *in.rawValue()) values.push_back(v);
    object["rawValue"] = std::move(values);
  } else {
    object["rawValue"] = nullptr;
  }
  object["summary"] = in.summary();
  out = std::move(object);
}

}  // namespace lv::json
