#!/usr/bin/env bash
# Installs what is missing, builds the program (not the tests and benchmarks: scripts/test.sh
# builds those), and starts Velmarind.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$ROOT/scripts/deps.sh"
bash "$ROOT/scripts/build.sh" velmarind
exec "${VELMARIND_BUILD_DIR:-$ROOT/build}/bin/velmarind" "$@"
