// Keeps the site's files, so that after one visit over http(s) the page opens and
// runs with no network. The network comes first while there is one, so a new
// version is never hidden behind an old copy.
'use strict';

const store = 'valores';
const files = ['./', 'index.html', 'style.css', 'programs.js', 'screen.js', 'console.js', 'page.js',
  'manifest.webmanifest', 'icon.svg'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(store).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith((async () => {
    const cache = await caches.open(store);
    try {
      const response = await fetch(event.request);
      if (response.ok && new URL(event.request.url).origin === location.origin) {
        await cache.put(event.request, response.clone());
      }
      return response;
    } catch (error) {
      // ?programa=NAME is the same page.
      const kept = await cache.match(event.request, { ignoreSearch: true });
      if (kept) return kept;
      throw error;
    }
  })());
});
