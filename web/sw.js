// Keeps the game playable offline after the first visit. The build writes its version into
// this file, so a new build installs a fresh copy and drops the old one.
"use strict";
const CACHE = "vantorum-@VERSION@";
const FILES = ["./", "index.html", "vantorum.js", "vantorum.wasm", "manifest.webmanifest",
               "icon-192.png", "icon-512.png", "icon-maskable-512.png", "favicon.png"];

self.addEventListener("install", (event) => {
  // Past the browser's HTTP cache: the copy must be this build's files, all of them.
  const fresh = FILES.map((f) => new Request(f, { cache: "reload" }));
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(fresh)).then(() => self.skipWaiting()));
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
      request.mode === "navigate" ? cache.match("index.html") : Response.error()))));
});
