#!/usr/bin/env bash
# Builds the test programs with a sanitizer preset of CMakePresets.json and runs the whole suite
# under it, one process per test case. Usage:
#   bash scripts/sanitize.sh [asan-ubsan|tsan ...] [-- ctest options]
# Without a preset both run. Each preset builds in build-<preset>/. A finding fails its test;
# the suppressions (each with its reason) are in tools/sanitize/. Not part of CI: it takes long.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${VELMARIND_JOBS:-$(nproc)}"
presets=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do presets+=("$1"); shift; done
[ "${1:-}" = "--" ] && shift
[ ${#presets[@]} -eq 0 ] && presets=(asan-ubsan tsan)

bash "$ROOT/scripts/deps.sh"
cd "$ROOT"
status=0
for p in "${presets[@]}"; do
  case "$p" in
    asan-ubsan) run=() ;;
    # ThreadSanitizer needs the low-entropy address layout it was built for.
    tsan) run=(setarch "$(uname -m)" -R) ;;
    *) echo "unknown preset: $p (asan-ubsan or tsan)" >&2; exit 2 ;;
  esac
  echo "== $p"
  cmake --preset "$p" >/dev/null
  cmake --build --preset "$p" -j "$JOBS"
  if ! "${run[@]}" xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset "$p" -j "$JOBS" "$@"; then
    status=1
  fi
done
exit $status
