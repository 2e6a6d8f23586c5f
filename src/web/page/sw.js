// The offline copy: every file of this build is kept on the first visit and
// served from there afterwards; a new build replaces the old copy. The
// optional settings.ini, and page.json which says whether there is one, are
// asked for on the network first.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'vimbo-' + VERSION;

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

// The sounds the page keeps (vimbo-sounds) go with an old copy, since a new
// build may sound different; on the first visit there is none, and the
// sounds stored while this worker installed stay.
const SOUNDS = 'vimbo-sounds';
self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((keys) => {
      const old = keys.filter((k) => k.startsWith('vimbo-') && k !== CACHE && k !== SOUNDS);
      if (old.length && keys.includes(SOUNDS)) old.push(SOUNDS);
      return Promise.all(old.map((k) => caches.delete(k)));
    })
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (e) => {
  const url = new URL(e.request.url);
  if (e.request.method !== 'GET' || url.origin !== self.location.origin) return;
  if (url.pathname.endsWith('/settings.ini') || url.pathname.endsWith('/page.json')) {
    e.respondWith(fetch(e.request).then((r) => {
      if (r.ok) {
        const copy = r.clone();
        caches.open(CACHE).then((c) => c.put(e.request, copy));
      }
      return r;
    }).catch(() => caches.match(e.request).then((r) => r || new Response('', { status: 404 }))));
    return;
  }
  e.respondWith(caches.match(e.request, { ignoreSearch: true }).then((r) => r || fetch(e.request)));
});
