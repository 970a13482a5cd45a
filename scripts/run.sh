#!/usr/bin/env bash
# Builds Varnetto and starts it. Installs the Debian packages it needs first when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
# shellcheck disable=SC2086
varnetto_require_packages $VARNETTO_BUILD_PACKAGES
varnetto_configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target varnetto -j "$(varnetto_jobs)"
exec build/app/varnetto "$@"
