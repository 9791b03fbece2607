#!/usr/bin/env bash
# scripts/check-cycles passes on the tree and fails on a planted include that brings a new folder
# into a cycle, and on a planted global look-up above the ceiling.
set -euo pipefail
. "$(dirname "$0")/check_harness.sh" "$@"
check_passes_on_the_tree check-cycles

copy() {
  rm -rf "$scratch/tree"
  mkdir -p "$scratch/tree/scripts" "$scratch/tree/docs"
  cp -R "$root/src" "$scratch/tree/"
  cp "$root/docs/architecture.md" "$scratch/tree/docs/"
  cp "$root/scripts/check-cycles" "$scratch/tree/scripts/"
}
world_h=$(cd "$root/src" && find world -name '*.hpp' | sort | head -1)

# A new feature folder and the town's world including each other: a cycle the docs do not list.
copy
mkdir -p "$scratch/tree/src/planted"
echo "#include \"$world_h\"" >"$scratch/tree/src/planted/planted.hpp"
echo '#include "planted/planted.hpp"' >>"$scratch/tree/src/world/planted.cpp"
if out=$("$scratch/tree/scripts/check-cycles" "$scratch/tree" 2>&1); then
  fail "a new folder in a cycle passed"
elif ! grep -q "UNLISTED cycle .*planted" <<<"$out"; then
  fail "a new folder in a cycle failed without naming it:"
  echo "$out" >&2
fi

# The same new folder standing on the world alone: no cycle, it passes.
copy
mkdir -p "$scratch/tree/src/planted"
echo "#include \"$world_h\"" >"$scratch/tree/src/planted/planted.hpp"
if ! out=$("$scratch/tree/scripts/check-cycles" "$scratch/tree" 2>&1); then
  fail "a folder standing on the world was refused:"
  echo "$out" >&2
fi

# One more global look-up outside src/app than the ceiling allows.
copy
echo 'int Planted() { return Lumaville::Something::Instance().Value(); }' >>"$scratch/tree/src/world/planted.cpp"
if out=$("$scratch/tree/scripts/check-cycles" "$scratch/tree" 2>&1); then
  fail "a look-up above the ceiling passed"
elif ! grep -q "above the ceiling" <<<"$out"; then
  fail "a look-up above the ceiling failed without saying so:"
  echo "$out" >&2
fi

# The same look-up in the scripted player, which stands above the client as the application does:
# not counted.
copy
mkdir -p "$scratch/tree/src/driver"
echo 'int Planted() { return Lumaville::Something::Instance().Value(); }' >>"$scratch/tree/src/driver/planted.cpp"
if ! out=$("$scratch/tree/scripts/check-cycles" "$scratch/tree" 2>&1); then
  fail "a look-up in the scripted player was counted:"
  echo "$out" >&2
fi

if [ "$failures" -eq 0 ]; then
  echo "check-cycles: the tree passes, a new folder in a cycle and a look-up above the ceiling fail"
fi
exit $((failures > 0))
