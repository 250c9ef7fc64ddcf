#!/usr/bin/env bash
# Builds the web page into BUILD/site (build tree BUILD/tree) for the page's tests; skips (77)
# without emscripten.
#   bash build_page.sh SOURCE_DIR BUILD
set -euo pipefail
source_dir="$1" build="$2"
command -v emcmake >/dev/null 2>&1 || { echo "SKIP: emscripten is not installed"; exit 77; }
rm -rf "$build/site"
MIRADONE_WEB_BUILD_DIR="$build/tree" "$source_dir/scripts/build-web" "$build/site"
