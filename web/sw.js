// The page's service worker: it keeps the page and the program in a cache named by a hash of
// their content (written in by make_offline_files.py), so that after one visit VEXA starts with
// the network off. A new version (another hash, so another sw.js) is installed beside the page
// running, takes over at once and serves the next start; the caches of older versions go.
'use strict';

const kCache = 'vexa-@CONTENT_HASH@';
const kFiles = ['./', 'vexa.wasm', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== kCache)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The kept files from the cache (the page whatever its query: ?trace is the same page), the
// rest from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(kCache)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((kept) => kept || fetch(request)));
});
