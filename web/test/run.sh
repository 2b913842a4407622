#!/usr/bin/env bash
# The browser test: serves the build on 127.0.0.1 and plays it in headless Chromium.
#   web/test/run.sh BUILD_WEB_DIR
# Screenshots and the measurements go to BUILD_WEB_DIR/test/out.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$(cd "$1" && pwd)"
tdir="$out/test"
mkdir -p "$tdir/out"
if [ ! -d "$tdir/node_modules/puppeteer-core" ]; then
  [ -f "$tdir/package.json" ] || echo '{"name":"jadeloom-web-test","private":true}' >"$tdir/package.json"
  (cd "$tdir" && npm install --no-audit --no-fund puppeteer-core@22 >/dev/null)
fi
port="${JL_WEB_TEST_PORT:-$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')}"
/usr/bin/python3 "$here/../serve.py" "$out/site" "$port" --quiet &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  /usr/bin/python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null && break
  sleep 0.1
done
NODE_PATH="$tdir/node_modules" node "$here/play.mjs" "http://127.0.0.1:$port/" "$tdir/out"
