// Keeps every file of the page, so that it opens, saves and shows without the network.
"use strict";

const Cache = "lirv-@BUILD@";
const Files = [
  "./", "index.html", "page.css", "page.js", "lirv.js", "lirv.wasm", "manifest.webmanifest",
  "status-ok.svg", "status-failed.svg", "60-lirv-controller.rules",
  "icons/lirv.svg", "icons/lirv-192.png", "icons/lirv-512.png",
];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(Cache).then((cache) => cache.addAll(Files)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name !== Cache).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

// The cached file first, the network only for what the cache does not hold.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(
    caches.open(Cache).then((cache) =>
      cache.match(event.request, { ignoreSearch: true }).then((hit) => hit ?? fetch(event.request))));
});
