// A static file server for the web tests: the site's top-level files on
// 127.0.0.1, every answer with Cache-Control: no-store, so that what a
// reload finds without the server comes from the service worker and not
// from the browser's HTTP cache. It can be stopped and started again on
// the same port (the same origin, whose worker and storage stay).
"use strict";

const fs = require("fs");
const http = require("http");
const path = require("path");

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".pdn": "application/octet-stream",
  ".png": "image/png",
  ".webmanifest": "application/manifest+json",
};

class StaticServer {
  constructor(folder) {
    this.folder = folder;
    this.port = 0;
    this.server = null;
    this.sockets = new Set();
    // What was asked for, in order: [path, status, bytes sent].
    this.log = [];
  }

  answer(request, response) {
    const url = new URL(request.url, "http://127.0.0.1");
    let name = decodeURIComponent(url.pathname).replace(/^\/+/, "");
    if (name === "") name = "index.html";
    const file = path.join(this.folder, name);
    const headers = {"Cache-Control": "no-store"};
    if (name.includes("/") || name.startsWith(".") || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      this.log.push([url.pathname, 404, 0]);
      response.writeHead(404, Object.assign(headers, {"Content-Type": "text/plain"}));
      response.end("not found\n");
      return;
    }
    const bytes = fs.readFileSync(file);
    headers["Content-Type"] = TYPES[path.extname(name)] || "application/octet-stream";
    headers["Content-Length"] = bytes.length;
    this.log.push([url.pathname, 200, bytes.length]);
    response.writeHead(200, headers);
    response.end(request.method === "HEAD" ? undefined : bytes);
  }

  // Listens on the port it had before, or on a free one the first time.
  start() {
    return new Promise((resolve, reject) => {
      this.server = http.createServer((request, response) => this.answer(request, response));
      this.server.on("connection", (socket) => {
        this.sockets.add(socket);
        socket.on("close", () => this.sockets.delete(socket));
      });
      this.server.once("error", reject);
      this.server.listen(this.port, "127.0.0.1", () => {
        this.port = this.server.address().port;
        resolve(this);
      });
    });
  }

  // Stops listening and drops the connections the browser keeps alive.
  stop() {
    return new Promise((resolve) => {
      if (this.server === null) return resolve();
      this.server.close(() => resolve());
      for (const socket of this.sockets) socket.destroy();
      this.server = null;
    });
  }

  get origin() {
    return `http://127.0.0.1:${this.port}`;
  }
}

module.exports = {StaticServer};
