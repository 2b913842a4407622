// Jadeloom's service worker: a copy of the site, named by its version, so that the game opens
// without a network after the first visit. The page and the pack home needs are copied when the
// worker installs; every other file of the site when the game first fetches it, and the rest
// once the page says it has settled ("keep-all"). A new version installs beside the old one and
// takes over at the next start (when no page of the old one is open); its install removes
// nothing, its activation removes the old copies. Requests to other sites are not touched.
const VERSION = "@VERSION@";
const SHELL = /*@SHELL@*/[];
const LATER = /*@LATER@*/[];
const CACHE = "jadeloom-" + VERSION;
const scope = new URL(self.registration.scope);
const own = new Set([...SHELL, ...LATER].map((u) => new URL(u, scope).href));

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) =>
    // Checked with the server: what the page has just fetched is not moved again.
    cache.addAll(SHELL.map((u) => new Request(new URL(u, scope), { cache: "no-cache" })))));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith("jadeloom-") && k !== CACHE)
                                    .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

async function keepAll() {
  const cache = await caches.open(CACHE);
  for (const u of LATER) {
    const url = new URL(u, scope);
    if (await cache.match(url)) continue;
    try {
      const response = await fetch(url);
      if (response.ok) await cache.put(url, response);
    } catch (e) {
      return;  // offline: the next start tries again
    }
  }
}

self.addEventListener("message", (event) => {
  if (event.data === "keep-all") event.waitUntil(keepAll());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  url.search = "";
  url.hash = "";
  if (request.mode === "navigate" && url.origin === scope.origin && url.href.startsWith(scope.href))
    url.href = scope.href;  // the page, under any address of the site's folder
  if (!own.has(url.href)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const kept = await cache.match(url);
    if (kept) return kept;
    const response = await fetch(request);
    if (response.ok && response.status === 200) await cache.put(url, response.clone());
    return response;
  })());
});
