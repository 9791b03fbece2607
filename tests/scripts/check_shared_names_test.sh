#!/usr/bin/env bash
# scripts/check-shared-names passes on the tree and fails on a master table the world spells beside
# the client, on a procedure name the client spells beside the world, and on a world constant that
# repeats a client enumeration's code.
set -euo pipefail
. "$(dirname "$0")/check_harness.sh" "$@"
check_passes_on_the_tree check-shared-names

copy() {
  rm -rf "$scratch/tree"
  mkdir -p "$scratch/tree/scripts" "$scratch/tree/assets/world/masterdata"
  cp -R "$root/src" "$root/server" "$root/protocol" "$scratch/tree/"
  # The master data's tables are named by their files; their contents are not read.
  (cd "$root/assets/world/masterdata" && find . -name '*.json' -print) | while read -r f; do
    mkdir -p "$scratch/tree/assets/world/masterdata/$(dirname "$f")"
    : >"$scratch/tree/assets/world/masterdata/$f"
  done
  cp "$root/scripts/check-shared-names" "$scratch/tree/scripts/"
}
run() { "$scratch/tree/scripts/check-shared-names" "$scratch/tree" 2>&1; }
# The planted copy fails, naming what was planted (a grep pattern).
refused() {
  if out=$(run); then
    fail "$1 passed"
  elif ! grep -q "$2" <<<"$out"; then
    fail "$1 failed without naming it:"
    echo "$out" >&2
  fi
}
passes() {
  if ! out=$(run); then
    fail "$1 was refused:"
    echo "$out" >&2
  fi
}

# The world reads a master table by its own spelling of the key the client asks for by its own.
copy
echo 'const char* PlantedAsk() { return "ItemPrototypes"; }' >>"$scratch/tree/src/planted.cpp"
echo 'const char* PlantedTable() { return "ItemPrototypes"; }' >>"$scratch/tree/server/planted.cpp"
refused "a master table spelled on both sides" '"ItemPrototypes" .*by the world (server/planted.cpp)'

# The same spellings in comments are no spellings.
copy
echo '// asks for "ItemPrototypes"' >>"$scratch/tree/src/planted.cpp"
echo '/* reads "ItemPrototypes" */' >>"$scratch/tree/server/planted.cpp"
passes "a table named in a comment"

# The client calls a procedure by its own spelling of the name the world registers.
copy
echo 'const char* PlantedCall() { return "mail_claim"; }' >>"$scratch/tree/src/planted.cpp"
echo 'const char* PlantedServe() { return "mail_claim"; }' >>"$scratch/tree/server/planted.cpp"
refused "a procedure name spelled on both sides" '"mail_claim" (procedure RpcMailClaim)'

# The world numbers a notification itself.
copy
echo 'constexpr std::int32_t kReceiveNewMailNotification = 1003;' >>"$scratch/tree/server/planted.cpp"
refused "a world constant repeating a client code" 'kReceiveNewMailNotification = 1003 (server/planted.cpp) repeats NotificationCode::ReceiveNewMail'

# A constant of the same name and another value is not the code.
copy
echo 'constexpr std::int32_t kReceiveNewMail = 7;' >>"$scratch/tree/server/planted.cpp"
passes "a constant of another value"

if [ "$failures" -eq 0 ]; then
  echo "check-shared-names: the tree passes, names and codes spelled on both sides fail"
fi
exit $((failures > 0))
