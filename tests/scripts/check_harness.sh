# Sourced by the tests of the tree's checks (check_*_test.sh), with the test's arguments: sets
# root (the checkout: the first argument, else the one the test lies in), scratch (a folder removed
# at the exit), fail (says what failed and counts it in failures) and check_passes_on_the_tree
# CHECK, which fails the test when scripts/CHECK does not pass on the tree itself.
root=$(cd "${1:-$(dirname "$0")/../..}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

check_passes_on_the_tree() {
  local out
  if ! out=$("$root/scripts/$1" "$root" 2>&1); then
    fail "the tree itself does not pass:"
    echo "$out" >&2
  fi
}
