#!/usr/bin/env bash
# scripts/check-text-keys passes on the tree, and in a scratch tree fails, naming the line and the
# language, on a key without a text in a language; keys that have their texts, prefixes and keys
# of other tables are left alone. The tables and the lookups that read them are the client's own:
# a key of a game's table (named as a literal, a named constant or one side of a choice, with the
# suffix its lookup adds) is looked for in that table only.
set -euo pipefail
. "$(dirname "$0")/check_harness.sh" "$@"
check_passes_on_the_tree check-text-keys

# A scratch tree: two texts in English, one of them in Thai; the profile table has one key in both.
tree=$scratch/tree
mkdir -p "$tree/assets/localization" "$tree/src/ui" "$tree/apps"
cat >"$tree/assets/localization/EnglishLocalizationData.json" <<'JSON'
[{"key": "ok", "content": "OK"}, {"key": "english_only", "content": "Only in English"}]
JSON
cat >"$tree/assets/localization/ThaiLocalizationData.json" <<'JSON'
[{"key": "ok", "content": "ตกลง"}, {"key": "empty_in_thai", "content": ""}]
JSON
for language in English Thai; do
  echo '[{"key": "profile_key", "content": "x"}]' >"$tree/assets/localization/${language}ProfileLocalizationData.json"
done
# The client's list of tables and its lookups; a game's table with "Vote" in both languages and
# "Spy" in English only, a board of names under their suffix.
mkdir -p "$tree/src/localization"
cp "$root/src/localization/localization_type.hpp" "$root/src/localization/localization_system.cpp" "$tree/src/localization/"
echo '[{"key": "Vote", "content": "Vote"}, {"key": "Spy", "content": "Spy"}]' >"$tree/assets/localization/EnglishSpyfallLocalizationData.json"
echo '[{"key": "Vote", "content": "โหวต"}]' >"$tree/assets/localization/ThaiSpyfallLocalizationData.json"
for language in English Thai; do
  echo '[{"key": "weekly_name", "content": "x"}]' >"$tree/assets/localization/${language}LeaderboardLocalizationData.json"
done

# check FILE-CONTENT: runs the check on the scratch tree with src/ui/planted.cpp holding it.
check() {
  printf '%s\n' "$1" >"$tree/src/ui/planted.cpp"
  "$root/scripts/check-text-keys" "$tree" 2>&1
}

if ! out=$(check 'auto a = LocalizationSystem::GetText("ok");
auto b = LocalizationSystem::GetProfileLocalized("profile_key", true);
auto c = LocalizationSystem::GetText("chat_" + id);
text->SetKey("ok", "", true);'); then
  fail "keys with their texts, a prefix and a profile key were refused:"
  echo "$out" >&2
fi
if out=$(check 'int x = 0;
auto t = LocalizationSystem::GetTextFormat("english_only", 3);'); then
  fail "a key without a Thai text passed"
elif ! grep -qF 'src/ui/planted.cpp:2: the key "english_only" has no Thai text' <<<"$out" ||
  grep -q "English text" <<<"$out"; then
  fail "a key without a Thai text failed without naming the line and the language only:"
  echo "$out" >&2
fi
if out=$(check 'LocalizationSystem::SetLocalizedKey(label, "empty_in_thai");'); then
  fail "a key whose texts are missing or empty passed"
elif ! grep -qF '"empty_in_thai" has no English text' <<<"$out" || ! grep -qF '"empty_in_thai" has no Thai text' <<<"$out"; then
  fail "a key with no English and an empty Thai text was not named for both:"
  echo "$out" >&2
fi
if out=$(check 'auto p = LocalizationSystem::GetProfileLocalized("ok");'); then
  fail "a profile key looked up in the default table passed"
elif ! grep -qF 'in the Profile table' <<<"$out"; then
  fail "a profile key missing from the profile table was not named with its table:"
  echo "$out" >&2
fi
if ! out=$(check 'struct PlantedKey {
  static constexpr std::string_view VoteKey = "Vote";
};
auto v = LocalizationSystem::GetSpyfallLocalized("Vote");
auto w = LocalizationSystem::GetSpyfallLocalized(PlantedKey::VoteKey);
auto n = LocalizationSystem::GetLeaderBoardName("weekly");
auto u = LocalizationSystem::GetSpyfallLocalized(PlantedKey::Unknown);'); then
  fail "keys of a game's table, a named key and a suffixed key with their texts were refused:"
  echo "$out" >&2
fi
if out=$(check 'auto t = LocalizationSystem::GetSpyfallLocalized(ready ? "Vote" : "Spy");'); then
  fail "a key of a game's table without a Thai text, one side of a choice, passed"
elif ! grep -qF 'src/ui/planted.cpp:1: the key "Spy" has no Thai text in the Spyfall table' <<<"$out" ||
  grep -qF '"Vote"' <<<"$out"; then
  fail "a game's key without a Thai text was not named with its table and language only:"
  echo "$out" >&2
fi
if out=$(check 'struct PlantedKey {
  static constexpr std::string_view OkKey = "ok";
};
auto t = LocalizationSystem::GetSpyfallLocalized(PlantedKey::OkKey);'); then
  fail "a named key of the default table looked up in a game's table passed"
elif ! grep -qF 'src/ui/planted.cpp:4: the key "ok" has no English text in the Spyfall table' <<<"$out"; then
  fail "a named key missing from a game's table was not named with its table:"
  echo "$out" >&2
fi
if out=$(check 'auto t = LocalizationSystem::GetLeaderBoardDescription("weekly");'); then
  fail "a lookup's suffixed key without its texts passed"
elif ! grep -qF '"weekly_desc" has no English text in the Leaderboard table' <<<"$out"; then
  fail "a lookup's suffixed key was not named with its suffix and table:"
  echo "$out" >&2
fi
# A mail the world writes names its subject and message keys, looked up in the default table.
mkdir -p "$tree/server"
printf '%s\n' 'mail["subjectLocalizeKey"] = "ok";' 'mail["messageLocalizeKey"] = "english_only";' >"$tree/server/planted.cpp"
if out=$(check 'int x = 0;'); then
  fail "a mail's message key without a Thai text passed"
elif ! grep -qF 'server/planted.cpp:2: the key "english_only" has no Thai text' <<<"$out" || grep -qF '"ok"' <<<"$out"; then
  fail "a mail's key without a Thai text was not named with its line and language only:"
  echo "$out" >&2
fi
rm "$tree/server/planted.cpp"

if [ "$failures" -eq 0 ]; then
  echo "check-text-keys: the tree passes and every planted missing text fails"
fi
exit $((failures > 0))
