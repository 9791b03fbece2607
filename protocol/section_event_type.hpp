#pragma once
// SectionEventType: the seasonal section events, sectionevent00000 to sectionevent00065 (each value
// is the number in its name); the reward boards and the event pages are keyed by them.
#include <cstdint>

#include "base/json/json.hpp"

namespace Lumaville {

// clang-format off
#define LUMAVILLE_SECTION_EVENT_MEMBERS(X) \
  X(00) X(01) X(02) X(03) X(04) X(05) X(06) X(07) X(08) X(09) \
  X(10) X(11) X(12) X(13) X(14) X(15) X(16) X(17) X(18) X(19) \
  X(20) X(21) X(22) X(23) X(24) X(25) X(26) X(27) X(28) X(29) \
  X(30) X(31) X(32) X(33) X(34) X(35) X(36) X(37) X(38) X(39) \
  X(40) X(41) X(42) X(43) X(44) X(45) X(46) X(47) X(48) X(49) \
  X(50) X(51) X(52) X(53) X(54) X(55) X(56) X(57) X(58) X(59) \
  X(60) X(61) X(62) X(63) X(64) X(65)
// clang-format on

#define LUMAVILLE_SECTION_EVENT_ENUMERATOR(n) sectionevent000##n = 1##n - 100,
enum class SectionEventType : std::int32_t { LUMAVILLE_SECTION_EVENT_MEMBERS(LUMAVILLE_SECTION_EVENT_ENUMERATOR) };
#undef LUMAVILLE_SECTION_EVENT_ENUMERATOR

#define LUMAVILLE_SECTION_EVENT_ENTRY(n) BOOST_DESCRIBE_ENUM_ENTRY(SectionEventType, sectionevent000##n)
BOOST_DESCRIBE_ENUM_BEGIN(SectionEventType)
LUMAVILLE_SECTION_EVENT_MEMBERS(LUMAVILLE_SECTION_EVENT_ENTRY)
BOOST_DESCRIBE_ENUM_END(SectionEventType)
#undef LUMAVILLE_SECTION_EVENT_ENTRY
LV_JSON_DETAIL_HOOKS(SectionEventType, )

static_assert(static_cast<std::int32_t>(SectionEventType::sectionevent00009) == 9);
static_assert(static_cast<std::int32_t>(SectionEventType::sectionevent00065) == 65);

}  // namespace Lumaville
