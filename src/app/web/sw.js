// The game's service worker: the site's files are kept in the browser's cache on the first
// visit (once the game is on screen), so the game starts and plays without a network after
// that. A new build is a new
// cache (its name carries the build's fingerprint, written in by scripts/web.sh); the
// caches of older builds go once it is in place.
var CACHE = 'mahjong-@BUILD@';
var FILES = ['./', 'index.html', 'mahjong.js', 'mahjong.wasm', 'mahjong.data', 'mahjong-data.js',
             'mahjong-play.data', 'mahjong-play.js', 'mahjong-sound.data', 'mahjong-sound.js',
             'mahjong-maps.data', 'mahjong-maps.js',
             'manifest.webmanifest', 'icon-192.png', 'icon-512.png', 'favicon.ico'];

self.addEventListener('install', function (e) {
  // Asked again of the server rather than downloaded again: the page has just loaded them,
  // and an unchanged file comes from the browser's own cache.
  e.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES.map(function (f) { return new Request(f, { cache: 'no-cache' }); }));
  })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (e) {
  e.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) { return k.indexOf('mahjong-') === 0 && k !== CACHE; })
      .map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

// The site's own files from the cache (a page's address may carry a query); anything else,
// or a file not yet cached, from the network.
self.addEventListener('fetch', function (e) {
  if (e.request.method !== 'GET') return;
  e.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(e.request, { ignoreSearch: true }).then(function (hit) { return hit || fetch(e.request); });
  }));
});
