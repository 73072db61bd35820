// Keeps the site's files, so that after one visit over http(s) the page opens and
// runs with no network. The network comes first while there is one, past the
// browser's HTTP cache too, so a changed file is seen at the next visit and the
// kept copy is only the fallback; the store carries the version, and the stores
// of other versions go when this one takes over.
'use strict';

const store = 'valores-@VALORES_VERSION@';
// The check view's own script too: the rest of it is kept as it is fetched.
const files = ['./', 'index.html', 'manifest.webmanifest', 'icon.svg', 'check.js'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(store)
    .then((cache) => cache.addAll(files.map((file) => new Request(file, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => event.waitUntil((async () => {
  for (const name of await caches.keys()) if (name !== store) await caches.delete(name);
  await self.clients.claim();
})()));

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith((async () => {
    const cache = await caches.open(store);
    // Each file is kept once, without its query: ?programa=NAME is the same page,
    // and its newest copy is the one to fall back on.
    const key = new URL(event.request.url);
    key.search = '';
    try {
      const response = await fetch(event.request, { cache: 'no-cache' });
      if (response.ok && key.origin === location.origin) await cache.put(key.href, response.clone());
      return response;
    } catch (error) {
      const kept = await cache.match(key.href);
      if (kept) return kept;
      throw error;
    }
  })());
});
