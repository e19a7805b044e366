// The page's service worker: it keeps the page's files, so that after one
// visit the game loads and plays without a network. Each file is fetched
// from the network first, and the kept copy replaced by it; only when the
// network fails is the kept copy served. A new version (another name for the
// kept files) drops the old copies once it is installed.
"use strict";

const KEPT = "textquest-@TQ_VERSION@";
const FILES = ["./", "index.html", "page.js", "textquest.js", "textquest.wasm", "xterm.js",
               "xterm.css", "fflate.js", "manifest.webmanifest", "icon-192.png", "icon-512.png"];
const SCOPE = new URL("./", self.location).href;

function keptName(url) {
  const u = new URL(url);
  u.search = "";
  u.hash = "";
  return u.href;
}

function isKept(url) {
  const name = keptName(url);
  return FILES.some((f) => new URL(f, SCOPE).href === name);
}

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches.open(KEPT)
      .then((kept) => kept.addAll(FILES.map((f) => new Request(f, { cache: "reload" }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(
        names.filter((n) => n.startsWith("textquest-") && n !== KEPT).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || !isKept(request.url)) return;
  const name = keptName(request.url);
  event.respondWith(
    fetch(new Request(name, { cache: "no-cache" })).then((response) => {
      if (response.ok) {
        const copy = response.clone();
        event.waitUntil(caches.open(KEPT).then((kept) => kept.put(name, copy)));
      }
      return response;
    }, () => caches.open(KEPT).then((kept) => kept.match(name)).then(
      (response) => response || Response.error())));
});
