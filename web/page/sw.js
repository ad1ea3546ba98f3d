// The service worker: after the first visit the game plays offline. It keeps
// every file of one build (build.js names them); the game's large files are
// asked for with their build's version (?v=...), never change under one URL
// and come from the cache first; the page's own small files come from the
// network first, so that a new build is seen at the next visit, and from the
// cache when there is no network.
'use strict';

importScripts('build.js');

const build = self.COMMANDO_BUILD;
const cacheName = 'commando-' + build.version;
const versioned = ['commando.js', 'commando.wasm', 'commando.data'];
const pageFiles = Object.keys(build.files).filter((name) => !versioned.includes(name));
// How long a page file waits for the network before the cache answers.
const networkWaitMs = 3000;

self.addEventListener('install', (event) => {
  const urls = ['./', ...pageFiles, ...versioned.map((name) => name + '?v=' + build.version)];
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(urls)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('commando-') && n !== cacheName)
          .map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

function fromNetworkFirst(request) {
  const network = fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(cacheName).then((cache) => cache.put(request, copy));
    }
    return response;
  });
  const late = new Promise((resolve) => setTimeout(resolve, networkWaitMs));
  const cached = () => caches.match(request, {ignoreSearch: true})
      .then((hit) => hit || caches.match('./'));
  return Promise.race([network.catch(() => null), late.then(() => null)])
      .then((response) => response || cached().then((hit) => hit || network));
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const name = url.pathname.slice(url.pathname.lastIndexOf('/') + 1);
  if (versioned.includes(name) && url.searchParams.get('v') === build.version) {
    event.respondWith(caches.match(request).then((hit) => hit || fetch(request)));
  } else if (request.mode === 'navigate' || pageFiles.includes(name)) {
    event.respondWith(fromNetworkFirst(request));
  }
});
