#!/usr/bin/env bash
# Fails when a C++ file of the project drifts from .clang-format. The formatter is pinned to
# Debian 12's clang-format 14: another version formats some constructs differently.
# scripts/check-format.sh --fix rewrites the drifting files instead.
set -euo pipefail
cd "$(dirname "$0")/.."
formatter=$(command -v clang-format-14 || true)
[ -n "$formatter" ] || { echo "clang-format-14 is missing (Debian package clang-format)" >&2; exit 1; }
mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  exec "$formatter" -i "${files[@]}"
fi
"$formatter" --dry-run -Werror "${files[@]}"
echo "code style: ${#files[@]} files as .clang-format says"
