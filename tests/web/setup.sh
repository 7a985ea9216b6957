#!/usr/bin/env bash
# What the page's tests need, before ctest runs them: Debian's emscripten and
# Chromium (./web installs them), and puppeteer-core from npm into
# build-web/node/, again only when tests/web/package-lock.json changed.
set -euo pipefail
cd "$(dirname "$0")/../.."
./web --install-only --tests
node_dir=build-web/node
if ! cmp -s tests/web/package-lock.json "$node_dir/package-lock.json" || [ ! -d "$node_dir/node_modules" ]; then
  rm -rf "$node_dir"
  mkdir -p "$node_dir"
  cp tests/web/package.json tests/web/package-lock.json "$node_dir/"
  (cd "$node_dir" && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
fi
