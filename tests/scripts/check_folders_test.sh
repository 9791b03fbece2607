#!/usr/bin/env bash
# scripts/check-folders passes on the tree and fails on a type that lands outside its subsystem's
# folder and on a folder that loses the types its row names, each planted in a scratch copy.
set -euo pipefail
. "$(dirname "$0")/check_harness.sh" "$@"
check_passes_on_the_tree check-folders

copy() {
  rm -rf "$scratch/tree"
  mkdir -p "$scratch/tree/scripts"
  cp -R "$root/src" "$root/protocol" "$root/docs" "$scratch/tree/"
  cp "$root/scripts/check-folders" "$scratch/tree/scripts/"
}
# expect_fault WORDS...: the check fails on the scratch tree and its message holds WORDS.
expect_fault() {
  if out=$("$scratch/tree/scripts/check-folders" "$scratch/tree" 2>&1); then
    fail "passed with $*"
  elif [[ $out != *"$*"* ]]; then
    fail "did not name \"$*\": $out"
  fi
}

# A club type defined in the quest folder.
copy
printf 'namespace Lumaville {\nclass ClubManager {\n};\n}\n' >"$scratch/tree/src/quest/club_manager.hpp"
expect_fault "\`ClubManager\` belongs in src/social/club but is defined in src/quest/club_manager.hpp"

# The club folder without its manager.
copy
rm "$scratch/tree/src/social/club/club_manager.hpp"
expect_fault "\`ClubManager\` of src/social/club is defined in no header"

# A row whose folder is gone while it still names types.
copy
rm -rf "$scratch/tree/src/work"
expect_fault "src/work (in the table) is no folder"

[ $failures -eq 0 ] || exit 1
echo "check-folders: the tree passes and each planted fault fails"
