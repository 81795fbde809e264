// Keeps the site for visits without a network: on install it caches every file of
// the site, and it answers from that cache first, from the network otherwise. The
// build writes the list and the version (a hash over the files), so a new build's
// worker differs and takes over at once, deleting the older copies.
'use strict';

const siteVersion = '@site_version@';
const siteFiles = @site_files@;
// Per scope: another copy of the site elsewhere on the same origin keeps its own.
const cachePrefix = `marivane ${self.registration.scope} `;
const cacheName = cachePrefix + siteVersion;

self.addEventListener('install', event => {
    // Past the browser's HTTP cache, so the copy is this build's files.
    const requests = ['./', ...siteFiles].map(file => new Request(file, {cache: 'reload'}));
    event.waitUntil(caches.open(cacheName).then(cache => cache.addAll(requests)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
    event.waitUntil(caches.keys()
        .then(names => Promise.all(names.filter(name => name.startsWith(cachePrefix) && name !== cacheName)
            .map(name => caches.delete(name))))
        .then(() => self.clients.claim()));
});

self.addEventListener('fetch', event => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
    // The page's address may carry test-mode settings: any query finds the page.
    const options = {ignoreSearch: request.mode === 'navigate'};
    event.respondWith(caches.open(cacheName)
        .then(cache => cache.match(request, options))
        .then(cached => cached || fetch(request)));
});
