/*
 * Orders UTF-8 texts by a culture's rules with ICU, either pair by pair or through sort keys whose
 * bytes carry the order. Both ways take their collator from CollatorOf, which opens it at a
 * culture's first use on a thread and keeps it for later calls there. The overloads without a
 * culture pass on the current one. A collator that cannot be opened throws, while a comparison
 * that ICU reports as failed falls back to byte order.
 */
#include "base/collation.hpp"

#include <map>
#include <memory>
#include <stdexcept>

#include <unicode/ucol.h>

#include "base/text.hpp"

namespace lv {

namespace {

struct CollatorClose {
  void operator()(UCollator* c) const { ucol_close(c); }
};
using CollatorPtr = std::unique_ptr<UCollator, CollatorClose>;

// One collator per culture and thread: a collator is not shared between threads.
const UCollator& CollatorOf(const CultureInfo& culture) {
  // Entries are never removed, so a returned reference stays valid until its thread ends.
  thread_local std::map<std::string, CollatorPtr> collators;
  auto it = collators.find(culture.Name());
  if (it != collators.end()) return *it->second;
  std::string locale = culture.Name().empty() ? std::string("root") : culture.Name();
  // ICU's locale names join their parts with an underscore: "de-DE" is opened as "de_DE".
  for (char& c : locale) {
    if (c == '-') c = '_';
  }
  UErrorCode status = U_ZERO_ERROR;
  CollatorPtr collator(ucol_open(locale.c_str(), &status));
  // Checked before the emplace, so a failed open leaves no entry and the next call tries again.
  if (U_FAILURE(status) || !collator) throw std::runtime_error("cannot open the collation of \"" + locale + "\"");
  return *collators.emplace(culture.Name(), std::move(collator)).first->second;
}

}  // namespace

int CompareCulture(std::string_view a, std::string_view b, const CultureInfo& culture) {
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult r = ucol_strcollUTF8(&CollatorOf(culture), a.data(), static_cast<int32_t>(a.size()), b.data(),
                                              static_cast<int32_t>(b.size()), &status);
  if (U_FAILURE(status)) return a.compare(b);
  return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

int CompareCulture(std::string_view a, std::string_view b) { return CompareCulture(a, b, CultureInfo::Current()); }

std::string CultureSortKey(std::string_view text, const CultureInfo& culture) {
  const std::u16string wide = Utf8ToUtf16(text);
  const UCollator* collator = &CollatorOf(culture);
  const auto* chars = reinterpret_cast<const UChar*>(wide.data());
  const auto length = static_cast<int32_t>(wide.size());
  // A first guess, 36 bytes for 5 UTF-16 units. ICU returns the size it needs even when the buffer
  // is too small, so one retry is enough.
  std::string key(wide.size() * 4 + 16, '\0');
  int32_t needed = ucol_getSortKey(collator, chars, length, reinterpret_cast<uint8_t*>(key.data()),
                                   static_cast<int32_t>(key.size()));
  if (needed > static_cast<int32_t>(key.size())) {
    key.resize(static_cast<std::size_t>(needed));
    needed = ucol_getSortKey(collator, chars, length, reinterpret_cast<uint8_t*>(key.data()),
                             static_cast<int32_t>(key.size()));
  }
  // The key ends with its terminating zero byte, which is not part of the order.
  key.resize(needed > 0 ? static_cast<std::size_t>(needed - 1) : 0);
  return key;
}

std::string CultureSortKey(std::string_view text) { return CultureSortKey(text, CultureInfo::Current()); }

}  // namespace lv
