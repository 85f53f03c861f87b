// Tolvane's service worker: keeps the files of the build in one cache
// named after the game's version and a digest of the files, and answers
// from it first, so that after one visit the game starts without a
// network. A new build brings a new copy of this file (its name and lists
// differ), which fills a cache of its own, takes over and drops the old
// ones. tools/web-page.sh fills in the name and the lists.
"use strict";

const CACHE = "@CACHE@";
// What every start reads, kept as the worker installs.
const FILES = @FILES@;
// What only some screens read (the larger tile sheets): kept once the
// page has fetched it, and again by the next version where the last one
// held it.
const ON_DEMAND = @ON_DEMAND@;

// The files, as URLs beside this script; the page itself is also asked
// for by its folder.
const base = new URL("./", self.location.href);
const page = new URL("index.html", base).href;
const urlOf = (name) => new URL(name, base).href;
const known = new Set(FILES.concat(ON_DEMAND).map(urlOf));
const onDemand = new Set(ON_DEMAND.map(urlOf));

// Fetched for the cache: revalidated with the server, so that no file of
// an older build in the browser's HTTP cache lands in this one's.
function fresh(url) {
  return new Request(url, {cache: "no-cache"});
}

// The on-demand files an older version of the game kept.
async function keptBefore() {
  const urls = new Set();
  for (const name of await caches.keys()) {
    if (!name.startsWith("tolvane-") || name === CACHE) continue;
    const cache = await caches.open(name);
    for (const request of await cache.keys()) {
      if (onDemand.has(request.url)) urls.add(request.url);
    }
  }
  return [...urls];
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await cache.addAll(FILES.map((name) => fresh(urlOf(name))));
    for (const url of await keptBefore()) {
      // A sheet that cannot be had now is fetched when next asked for.
      try {
        await cache.add(fresh(url));
      } catch (error) {
      }
    }
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith("tolvane-") && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The page names the files it fetched before this worker answered for it
// (a first visit's): those of the lists not kept yet are fetched again.
self.addEventListener("message", (event) => {
  const names = event.data && Array.isArray(event.data.keep) ? event.data.keep : [];
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    for (const name of names) {
      const url = keyOf(String(name));
      if (!known.has(url) || await cache.match(url)) continue;
      try {
        await cache.add(fresh(url));
      } catch (error) {
      }
    }
    if (event.source) event.source.postMessage({kept: CACHE});
  })());
});

// The URL a request is kept under: the folder is the page, and a query
// does not make another file.
function keyOf(address) {
  const url = new URL(address, base);
  url.search = "";
  url.hash = "";
  if (url.href === base.href) return page;
  return url.href;
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const key = keyOf(request.url);
  if (!known.has(key)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const kept = await cache.match(key);
    if (kept) return kept;
    // Not kept yet (a sheet this screen needs first now, or an entry the
    // browser dropped): from the network, and kept for the next time.
    const response = await fetch(request);
    if (response.ok && response.type === "basic") await cache.put(key, response.clone());
    return response;
  })());
});
