#!/usr/bin/env bash
# The browser test: plays the build in headless Chromium and measures it.
#   web/test/run.sh BUILD_WEB_DIR
# The site is served twice on 127.0.0.1: by a plain static server with no special headers
# (python3 -m http.server), where the game is played, played again offline, and a new version
# is taken at the next start, and by
# web/serve.py (the pre-compressed copies), where a first visit is measured under throttling and
# Lighthouse looks at it. Then level 1 is played on web/serve.py while the page's accessibility
# tree is read (a11y.mjs; JL_WEB_TEST_ONLY=a11y runs that part alone). puppeteer-core and
# Lighthouse come from npm into BUILD_WEB_DIR/test; screenshots, the figures, what was heard and
# Lighthouse's report go to BUILD_WEB_DIR/test/out.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$(cd "$1" && pwd)"
tdir="$out/test"
mkdir -p "$tdir/out"
if [ ! -d "$tdir/node_modules/puppeteer-core" ] || [ ! -d "$tdir/node_modules/lighthouse" ]; then
  [ -f "$tdir/package.json" ] || echo '{"name":"jadeloom-web-test","private":true}' >"$tdir/package.json"
  (cd "$tdir" && npm install --no-audit --no-fund puppeteer-core@22 lighthouse@11 >/dev/null)
fi
free_port() { /usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
wait_for() {
  for _ in $(seq 50); do
    /usr/bin/python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$1/')" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "browser test: the server on port $1 did not start" >&2
  exit 1
}
plain_port="$(free_port)"
served_port="$(free_port)"
# The plain server serves a copy of the site, started and stopped by the test (it goes offline by
# stopping it, and makes a new version of the copy to see it taken at the next start).
rm -rf "$tdir/site-copy"
cp -a "$out/site" "$tdir/site-copy"
export JL_PLAIN_SITE="$tdir/site-copy"
export JL_PLAIN_SERVER="/usr/bin/python3 -m http.server $plain_port --bind 127.0.0.1 --directory $JL_PLAIN_SITE"
/usr/bin/python3 "$here/../serve.py" "$out/site" "$served_port" --quiet &
served=$!
trap 'kill $served 2>/dev/null || true' EXIT
wait_for "$served_port"
sandbox=()
[ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
if [ "${JL_WEB_TEST_ONLY:-}" != a11y ]; then
  NODE_PATH="$tdir/node_modules" JL_CHROMIUM_FLAGS="${sandbox[*]:-}" node "$here/play.mjs" \
    "http://127.0.0.1:$plain_port/" "http://127.0.0.1:$served_port/" "$tdir/out"
fi
NODE_PATH="$tdir/node_modules" JL_CHROMIUM_FLAGS="${sandbox[*]:-}" node "$here/a11y.mjs" \
  "http://127.0.0.1:$served_port/" "$tdir/out"
