#include "ui/navigation/navigator_features.hpp"

#include <map>
#include <utility>

#include "engine/debug.hpp"
#include "ui/navigation/navigation_internal.hpp"

namespace Lumaville {

namespace {

struct Entries {
  std::map<std::string, NavigatorFeatures::Call, std::less<>> calls;
  std::map<std::string, NavigatorFeatures::Query, std::less<>> queries;
};

Entries& NavigatorFeaturesState() {
  static Entries entries;
  return entries;
}

}  // namespace

void NavigatorFeatures::SetCall(std::string_view key, Call call) { navigation_internal::PutOrErase(NavigatorFeaturesState().calls, key, std::move(call)); }

void NavigatorFeatures::SetQuery(std::string_view key, Query query) { navigation_internal::PutOrErase(NavigatorFeaturesState().queries, key, std::move(query)); }

bool NavigatorFeatures::HasCall(std::string_view key) { return NavigatorFeaturesState().calls.contains(key); }

bool NavigatorFeatures::HasQuery(std::string_view key) { return NavigatorFeaturesState().queries.contains(key); }

bool NavigatorFeatures::Invoke(std::string_view key, const Arguments& arguments) {
  const auto it = NavigatorFeaturesState().calls.find(key);
  if (it == NavigatorFeaturesState().calls.end()) {
    lv::engine::Debug::Log("[SceneNavigator] No feature is registered for " + std::string(key) + "; skipped");
    return false;
  }
  // A copy: the call may replace its own entry.
  const Call call = it->second;
  call(arguments);
  return true;
}

bool NavigatorFeatures::Ask(std::string_view key, bool fallback) {
  const auto it = NavigatorFeaturesState().queries.find(key);
  if (it == NavigatorFeaturesState().queries.end()) return fallback;
  const Query query = it->second;
  return query();
}

void NavigatorFeatures::ResetForTests() { NavigatorFeaturesState() = Entries{}; }

}  // namespace Lumaville
