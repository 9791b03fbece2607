#!/usr/bin/env bash
# scripts/check-functions passes on the tree, fails on a planted function of src/ over 200 lines (a
# free function, a constructor with its initializers, an inline member of a header, a lambda of a
# namespace-scope table) and on a file whose braces it cannot follow; a function of 200 lines and a
# long one in an answer-script action file pass.
set -euo pipefail
. "$(dirname "$0")/check_harness.sh" "$@"
check_passes_on_the_tree check-functions

copy() {
  rm -rf "$scratch/tree"
  mkdir -p "$scratch/tree/scripts"
  cp -R "$root/src" "$scratch/tree/"
  cp "$root/scripts/check-functions" "$scratch/tree/scripts/"
}
# N statement lines, with a brace, a string holding a brace and a comment holding one among them.
statements() {
  local i
  echo '  int total = 0;'
  echo '  if (total == 0) { total = 1; }'
  echo '  const char* text = "}";  // }'
  for ((i = 4; i <= $1; i++)); do echo "  total += $i;"; done
}
# A function of N lines in all, its head and closing brace among them.
function_of() {
  echo "int $1() {"
  statements $(($2 - 3))
  echo '  return total;'
  echo '}'
}
check() {
  "$scratch/tree/scripts/check-functions" "$scratch/tree" 2>&1
}

# A free function of 201 lines.
copy
function_of Planted 201 >>"$scratch/tree/src/world/planted.cpp"
if out=$(check); then
  fail "a function of 201 lines passed"
elif ! grep -q "src/world/planted.cpp:1: Planted has 201 lines" <<<"$out"; then
  fail "a function of 201 lines failed without naming it:"
  echo "$out" >&2
fi

# One of 200 lines passes.
copy
function_of Planted 200 >>"$scratch/tree/src/world/planted.cpp"
if ! out=$(check); then
  fail "a function of 200 lines was refused:"
  echo "$out" >&2
fi

# A constructor whose initializers hold braces and a lambda, its body long.
copy
{
  echo 'struct Planted { Planted(); int a_; int b_; };'
  echo 'Planted::Planted()'
  echo '    : a_{1},'
  echo '      b_([] { return 2; }()) {'
  statements 198
  echo '}'
} >>"$scratch/tree/src/world/planted.cpp"
if out=$(check); then
  fail "a long constructor passed"
elif ! grep -q "src/world/planted.cpp:2: Planted::Planted has 202 lines" <<<"$out"; then
  fail "a long constructor failed without naming it:"
  echo "$out" >&2
fi

# An inline member function of a class in a header.
copy
{
  echo '#pragma once'
  echo 'namespace Lumaville {'
  echo 'class Planted {'
  echo ' public:'
  echo '  int Long() const {'
  statements 210
  echo '    return total;'
  echo '  }'
  echo '};'
  echo '}  // namespace Lumaville'
} >"$scratch/tree/src/world/planted.hpp"
if out=$(check); then
  fail "a long inline member passed"
elif ! grep -q "src/world/planted.hpp:5: Long has 213 lines" <<<"$out"; then
  fail "a long inline member failed without naming it:"
  echo "$out" >&2
fi

# A lambda among the entries of a namespace-scope table.
copy
{
  echo 'const Handler kHandlers[] = {'
  echo '    {1, [](int) { return 1; }},'
  echo '    {2, [](int code) {'
  statements 205
  echo '    }},'
  echo '};'
} >>"$scratch/tree/src/world/planted.cpp"
if out=$(check); then
  fail "a long lambda of a table passed"
elif ! grep -q "src/world/planted.cpp:3: lambda has 207 lines" <<<"$out"; then
  fail "a long lambda of a table failed without naming it:"
  echo "$out" >&2
fi

# A file whose braces do not balance cannot be read, and fails.
copy
printf 'int Planted() {\n  return 1;\n' >>"$scratch/tree/src/world/planted.cpp"
if out=$(check); then
  fail "a file with an unclosed brace passed"
elif ! grep -q "src/world/planted.cpp: .*cannot read" <<<"$out"; then
  fail "a file with an unclosed brace failed without naming it:"
  echo "$out" >&2
fi

if [ "$failures" -eq 0 ]; then
  echo "check-functions: the tree passes, long functions and an unbalanced file fail and 200 lines pass"
fi
exit $((failures > 0))
