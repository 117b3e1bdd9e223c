// Keeps the game playable offline after the first visit. The build writes its version and
// the digest of every file into this worker, so a new build installs a fresh copy and drops
// the old one.
//
// The page has downloaded the game just before it registers this worker, so the copy is
// taken from the browser's HTTP cache: a file comes over the network only when it is not
// there, or when what is there is not this build's (its digest differs).
"use strict";
const CACHE = "vantorum-@VERSION@";
const FILES = @FILES@;

const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, "0")).join("");

// This build's copy of one file: from the HTTP cache when it holds the right bytes, else
// past it.
async function thisBuilds(name) {
  const url = name === "index.html" ? "./" : name;
  for (const cache of ["force-cache", "reload"]) {
    const response = await fetch(new Request(url, { cache }));
    if (!response.ok) throw new Error(`${name}: ${response.status}`);
    const body = await response.arrayBuffer();
    if (hex(await crypto.subtle.digest("SHA-256", body)) !== FILES[name]) continue;
    const headers = { "Content-Type": response.headers.get("Content-Type") || "application/octet-stream" };
    return new Response(body, { headers });
  }
  throw new Error(`${name}: the server does not have this build's file`);
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await Promise.all(Object.keys(FILES).map(async (name) => {
      const response = await thisBuilds(name);
      if (name === "index.html") await cache.put("./", response.clone());
      await cache.put(name, response);
    }));
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith("vantorum-") && k !== CACHE)
                                    .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The game's own files come from the cache; anything else goes to the network.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(request, { ignoreSearch: true }).then((hit) => hit || fetch(request).catch(() =>
      request.mode === "navigate" ? cache.match("./") : Response.error()))));
});
