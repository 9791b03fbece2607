#!/usr/bin/env bash
# scripts/check-layers passes on the tree and fails, naming the line, on each kind of include
# against the layers planted in a scratch copy of the tree.
set -euo pipefail
. "$(dirname "$0")/check_harness.sh" "$@"
check_passes_on_the_tree check-layers

# A fresh copy of the sources for one planted include; the check must name exactly that line.
copy() {
  rm -rf "$scratch/tree"
  mkdir -p "$scratch/tree"
  local d
  for d in CMakeLists.txt platform protocol src server tests apps bench tools; do
    [ -e "$root/$d" ] && cp -R "$root/$d" "$scratch/tree/"
  done
  mkdir -p "$scratch/tree/scripts"
  cp "$root/scripts/check-layers" "$scratch/tree/scripts/"
}
# expect_fault FILE INCLUDE [HEADER]: plants `#include "INCLUDE"` at the end of FILE (created when
# missing), after creating HEADER, the file the include names, when it is given. With ANGLED=1 the
# include is written `#include <INCLUDE>`.
expect_fault() {
  local file=$1 inc=$2 out open='"' close='"'
  [ "${ANGLED:-0}" = 1 ] && open='<' && close='>'
  copy
  if [ $# -gt 2 ]; then
    mkdir -p "$(dirname "$scratch/tree/$3")"
    echo "#pragma once" >"$scratch/tree/$3"
  fi
  mkdir -p "$(dirname "$scratch/tree/$file")"
  echo "#include $open$inc$close" >>"$scratch/tree/$file"
  local line
  line=$(wc -l <"$scratch/tree/$file")
  if out=$("$scratch/tree/scripts/check-layers" "$scratch/tree" 2>&1); then
    fail "$file including \"$inc\" passed"
  elif ! grep -qF "$file:$line: includes \"$inc\"" <<<"$out"; then
    fail "$file including \"$inc\" failed without naming the line:"
    echo "$out" >&2
  fi
}
# expect_pass FILE INCLUDE: the same, for an include along the arrows.
expect_pass() {
  local file=$1 inc=$2 out
  copy
  mkdir -p "$(dirname "$scratch/tree/$file")"
  echo "#include \"$inc\"" >>"$scratch/tree/$file"
  if ! out=$("$scratch/tree/scripts/check-layers" "$scratch/tree" 2>&1); then
    fail "$file including \"$inc\" was refused:"
    echo "$out" >&2
  fi
}

# One existing header of a folder, to include from elsewhere.
header_of() { (cd "$root" && find "$1" -name '*.hpp' | sort | head -1 | sed "s|^$2/||"); }
base_h=$(header_of platform/base platform)
engine_h=$(header_of platform/engine platform)
services_h=$(header_of platform/services platform)
web_h=$(header_of platform/services/web platform)
core_h=$(header_of src/core src)
data_h=$(header_of src/data src)
player_h=$(header_of src/player src)
app_h=$(header_of src/app src)
room_h=$(header_of src/room src)
minigame_h=$(header_of src/minigame src)
party_h=$(header_of src/games/party src)
mail_h=$(header_of src/mail src)
driver_h=$(header_of src/driver src)
ui_h=$(header_of src/ui/navigation src)
ui_state_h=$(header_of src/ui_state src)
protocol_h=$(header_of protocol .)

expect_fault platform/base/planted.cpp "$engine_h"         # base below engine
expect_fault platform/base/planted.hpp "$services_h"       # base below services
expect_fault platform/engine/planted.cpp "$services_h"     # engine below services
expect_fault platform/services/planted.cpp "$core_h"       # the platform below src
expect_fault platform/services/web/planted.cpp "$services_h"  # the HTTP client below the other services
expect_fault src/core/planted.cpp "$data_h"                # core below data
expect_fault src/data/planted.hpp "$player_h"              # data below player
expect_fault src/player/planted.cpp "$app_h"               # player below app
expect_fault tests/base/planted_test.cpp "$core_h"         # platform suites stay on the platform
expect_fault tests/support/planted.hpp "$data_h"           # so does the platform test support
expect_fault server/planted.cpp "$player_h"                # the world reaches the protocol only
expect_fault server/planted.cpp "$data_h"                  # ... not the client's data
expect_fault server/planted.cpp "$core_h"
expect_fault protocol/planted.cpp "$data_h"                # the protocol stands on the platform alone
expect_fault protocol/planted.hpp server/planted.hpp server/planted.hpp
expect_fault src/app/planted.cpp server/planted.hpp server/planted.hpp  # nothing of src includes the world
expect_fault src/ui_state/planted.cpp "$ui_h"          # what the canvas presents stands below the UI framework
expect_fault src/player/planted.cpp "$ui_h"              # the UI framework stands above the player
expect_fault src/ui/planted.cpp "world/planted.hpp" src/world/planted.hpp  # the foundation never includes a feature
expect_fault src/core/planted.cpp apps/world_switches.hpp  # nothing below includes the programs
expect_fault src/app/planted.cpp "bench/planted.hpp" bench/planted.hpp
expect_fault server/planted.cpp apps/world_switches.hpp
expect_fault src/core/planted.cpp "../$data_h"             # a path that climbs out of its folder
expect_fault src/player/deeper/planted.cpp "../../$app_h"  # ... by several steps
ANGLED=1 expect_fault src/core/planted.cpp "$data_h"       # an angle-bracket include of the tree
ANGLED=1 expect_fault platform/engine/planted.hpp "$services_h"
expect_fault src/app/planted.cpp "$driver_h"              # the client never calls the scripted player
expect_fault src/games/board/planted.cpp "$driver_h"      # ... from any of its features
expect_fault src/mail/planted.cpp "$room_h"                 # the mail stands below the features that act in the town
expect_fault src/room/planted.cpp "$minigame_h"             # the room stands below the minigames that set up its pieces
expect_fault src/world/planted.cpp "$app_h"                # no feature includes the application above it
# A source in a folder no library builds is named, whatever it includes.
copy
echo '#include "'"$player_h"'"' >"$scratch/tree/src/games/planted.cpp"
if out=$("$scratch/tree/scripts/check-layers" "$scratch/tree" 2>&1); then
  fail "src/games/planted.cpp, in no library, passed"
elif ! grep -qF "src/games/planted.cpp: in no library" <<<"$out"; then
  fail "src/games/planted.cpp, in no library, failed without naming it:"
  echo "$out" >&2
fi
expect_pass src/player/planted.cpp "$data_h"
expect_pass src/player/planted.cpp "../$data_h"
expect_pass src/player/planted.cpp "$ui_state_h"
expect_pass src/ui/planted.cpp "$ui_state_h"
expect_pass src/games/board/planted.cpp "$party_h"        # a feature includes the features its line names
expect_pass src/app/planted.cpp "$mail_h"                  # the application stands on every feature
expect_pass src/app/planted.cpp "$player_h"
expect_pass server/planted.cpp "$protocol_h"
expect_pass server/planted.cpp "$services_h"
expect_pass platform/services/content/planted.cpp "$web_h"
expect_pass src/core/planted.cpp "$protocol_h"             # the client reads the same protocol
expect_pass src/net/planted.cpp "$protocol_h"
expect_pass protocol/planted.cpp "$engine_h"
expect_pass tests/support/game/planted.hpp "$app_h"
expect_pass src/driver/planted.cpp "$app_h"              # the scripted player plays the client

if [ "$failures" -eq 0 ]; then
  echo "check-layers: the tree passes and every planted include fails"
fi
exit $((failures > 0))
