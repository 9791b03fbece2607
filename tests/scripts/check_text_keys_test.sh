#!/usr/bin/env bash
# scripts/check-text-keys passes on the tree, and in a scratch tree fails, naming the line and the
# language, on a key without a text in a language; keys that have their texts, prefixes and keys
# of other tables are left alone.
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/../..}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

if ! out=$("$root/scripts/check-text-keys" "$root" 2>&1); then
  fail "the tree itself does not pass:"
  echo "$out" >&2
fi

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

if [ "$failures" -eq 0 ]; then
  echo "check-text-keys: the tree passes and every planted missing text fails"
fi
exit $((failures > 0))
