// The offline copy of the game: every file of one build, cached under that
// build's version. A visit is served wholly from one build's cache, so it never
// mixes one build's program with another's data; a new build is fetched whole
// beside the old one and takes over at the next visit, when no page of the old
// one is open. `scripts/web --dist` fills in the version and the files.
"use strict";

var VERSION = "@VERSION@";
var FILES = ["@FILES@"];
var CACHE = "logjam-" + VERSION;
// The one name that is not versioned: the page a visit starts from.
var START = "index.html";

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // The start page past any HTTP cache; the other names carry their content's hash.
    return cache.addAll(FILES.map(function (file) {
      return new Request(file, { cache: file === START ? "no-cache" : "default" });
    }));
  }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (key) {
      return key.indexOf("logjam-") === 0 && key !== CACHE;
    }).map(function (key) { return caches.delete(key); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener("fetch", function (event) {
  var request = event.request;
  if (request.method !== "GET") return;
  var url = new URL(request.url);
  var scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || url.pathname.indexOf(scope.pathname) !== 0) return;
  var file = url.pathname.slice(scope.pathname.length);
  if (request.mode === "navigate" && file === "") file = START;
  if (FILES.indexOf(file) < 0) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(file).then(function (hit) { return hit || fetch(request); });
  }));
});
