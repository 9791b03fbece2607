#!/usr/bin/env bash
# The programs map no libcurl when they start: the world never makes an HTTP request, and the
# client opens libcurl only at its first one (services/web/curl_library.hpp).
#
# Usage: tests/scripts/linked_libraries_test.sh PROGRAM...
set -euo pipefail
failures=0
for program in "$@"; do
  if ! libs=$(ldd "$program" 2>&1); then
    echo "FAIL: ldd $program: $libs" >&2
    failures=$((failures + 1))
    continue
  fi
  if found=$(grep -i 'libcurl' <<<"$libs"); then
    echo "FAIL: $program maps libcurl at its start:" >&2
    echo "$found" >&2
    failures=$((failures + 1))
  fi
done
if [ "$failures" -eq 0 ]; then
  echo "linked libraries: none of $# programs maps libcurl"
fi
exit $((failures > 0))
