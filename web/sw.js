// The offline copy of the tutorial. Each build has its own version: the page
// asks for its files as NAME?v=VERSION, this worker keeps one version's files
// in one cache and drops the others once it takes over. The page itself comes
// from the network while there is one (so a new version is seen on the next
// visit), from the cache when there is none. It is kept as index.html, the
// file: a learning platform serves a package's files but not its folder, so
// the folder's own URL may answer 404 there.
'use strict';

const kVersion = '@KINETRA_VERSION@';
const kFiles = [/* @KINETRA_FILES@ */];
const kCache = 'kinetra-' + kVersion;
const kPage = new URL('index.html', self.location).href;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll([kPage, ...kFiles]))
                    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
                    .then((names) => Promise.all(names.filter((name) => name.startsWith('kinetra-') && name !== kCache)
                                                   .map((name) => caches.delete(name))))
                    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(fetch(request)
                        .then((response) => {
                          if (response.ok) {
                            const copy = response.clone();
                            caches.open(kCache).then((cache) => cache.put(kPage, copy));
                          }
                          return response;
                        })
                        .catch(() => caches.match(kPage, { cacheName: kCache })
                                       .then((hit) => hit || caches.match(kPage))
                                       .then((hit) => hit || Response.error())));
    return;
  }
  event.respondWith(caches.match(request).then((hit) => hit || fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(kCache).then((cache) => cache.put(request, copy));
    }
    return response;
  })));
});
