#!/usr/bin/env node
// Plays the web build of Tolvane in Debian's headless Chromium, driven
// through puppeteer-core, against a static server of our own on 127.0.0.1
// that answers with Cache-Control: no-store, and checks what a player
// meets: the first board against tolvane-sim's frame at a device pixel
// ratio of 1 and 2, clicks, taps and the keyboard playing a move as the
// sim's clicks do, the page following resizes, a reload resuming the
// game, the service worker starting it with the server stopped, a damaged
// stored game set aside with one warning, the About box's Hangul, the
// puts of a cascade and the quiet at rest, and the first load's size.
// Every case runs in a browser context of its own (its own storage and
// worker) under a time limit; its screenshots go to --out.
//
//   node run.js --site build-web --sim build/tolvane-sim --game build/tolvane
//               --resources resources --e2e tests/e2e --out DIR
//               [--modules DIR] [--python PYTHON] [--only NAME[,NAME]]
//
// The Linux game (--game, with the desktop window tests' session in --e2e)
// draws the About box the web build's is compared with.
//
// tools/measure-web.js measures what these cases only look at: the first
// frame's time and the processor's share in a cascade and at rest.
"use strict";

const childProcess = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");

const {StaticServer} = require("./server.js");
const {decodePng, encodePng, crop, difference} = require("./png.js");

// The picture's geometry, in its own pixels: the menu bar above the
// client area, which is what tolvane-sim draws; the HUD line's frame rate
// right of its score is the one thing that may differ from the sim's.
const MENU_BAR = 20;
const CLIENT_W = 640;
const CLIENT_H = 460;
const HUD_ROWS = 16;
const SCORE_COLUMNS = 120;
// Client pixel where the pointer rests off the board, as in the desktop tests.
const REST = [600, 440];
// The first load may bring at most this much, gzip-compressed.
const FIRST_LOAD_GZIP_LIMIT = 1.5e6;

class Failure extends Error {}

function log(line) {
  process.stdout.write(line + "\n");
}

function parseArguments(argv) {
  const args = {modules: path.join(__dirname, "node_modules"), only: null, python: "/usr/bin/python3"};
  for (let i = 2; i < argv.length; ++i) {
    const name = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) throw new Failure(`${name} needs a value`);
      return argv[++i];
    };
    if (name === "--site") args.site = path.resolve(value());
    else if (name === "--sim") args.sim = path.resolve(value());
    else if (name === "--out") args.out = path.resolve(value());
    else if (name === "--modules") args.modules = path.resolve(value());
    else if (name === "--game") args.game = path.resolve(value());
    else if (name === "--resources") args.resources = path.resolve(value());
    else if (name === "--e2e") args.e2e = path.resolve(value());
    else if (name === "--python") args.python = value();
    else if (name === "--only") args.only = value().split(",");
    else throw new Failure(`unknown argument ${name}`);
  }
  for (const needed of ["site", "sim", "out", "game", "resources", "e2e"]) {
    if (!args[needed]) throw new Failure(`--${needed} is needed`);
  }
  if (!fs.existsSync(path.join(args.site, "index.html"))) {
    throw new Failure(`${args.site} holds no index.html: build it with tools/build-web.sh`);
  }
  return args;
}

// A promise under a time limit; the step's name says what timed out.
function within(seconds, what, promise) {
  let timer = null;
  const limit = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Failure(`${what}: no result within ${seconds} s`)), seconds * 1000);
  });
  return Promise.race([promise, limit]).finally(() => clearTimeout(timer));
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// ---------------------------------------------------------------------------
// tolvane-sim's frames

class Sim {
  constructor(binary, folder) {
    this.binary = binary;
    this.folder = folder;
    this.frames = new Map();
  }

  // The frame after the script's lines, at a scale; made once per script.
  frame(lines, scale = 1) {
    const key = scale + "\n" + lines.join("\n");
    if (this.frames.has(key)) return this.frames.get(key);
    const name = `sim-${this.frames.size}`;
    const script = path.join(this.folder, name + ".txt");
    const picture = path.join(this.folder, name + ".png");
    fs.writeFileSync(script, lines.concat([`frame ${picture}`]).join("\n") + "\n");
    const result = childProcess.spawnSync(this.binary, ["--scale", String(scale), script],
                                          {cwd: this.folder, timeout: 120000, encoding: "utf8"});
    if (result.status !== 0) {
      throw new Failure(`tolvane-sim ${name} failed (${result.status}): ${(result.stderr || "").trim()}`);
    }
    const frame = decodePng(fs.readFileSync(picture));
    frame.path = picture;
    this.frames.set(key, frame);
    return frame;
  }
}

const START = [`move ${REST[0]} ${REST[1]}`, "tick"];
const START_UNTOUCHED = ["tick"];
const CLICKED = START.concat(["click 10", "tick", "click 11", "settle", "tick"]);
const KEYED = START.concat(["click 40", "tick", "click 41", "settle", "tick"]);
const CLICKED_AT_REST = CLICKED.concat([`move ${REST[0]} ${REST[1]}`, "tick"]);

// A cell's centre, in the picture's pixels (the menu bar above the client).
function cellCentre(cell) {
  return [32 + 64 * (cell % 9) + 32, MENU_BAR + 48 + 64 * Math.floor(cell / 9) + 32];
}

// ---------------------------------------------------------------------------
// The page

// Installed before any script of the page: records every put on a 2D
// canvas, and the timers, animation frames and channel messages the page
// asks for, with when their callbacks ran.
function probe() {
  const record = {puts: [], timers: [], started: performance.now(), menus: {prevented: 0, shown: 0}};
  window.tolvaneProbe = record;
  // The browser's own menu: whether the page let it open (seen last).
  window.addEventListener("contextmenu", (event) => {
    if (event.defaultPrevented) ++record.menus.prevented;
    else ++record.menus.shown;
  });
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (image, dx, dy, x, y, w, h) {
    const whole = arguments.length < 7;
    record.puts.push({
      t: performance.now(),
      x: dx + (whole ? 0 : x), y: dy + (whole ? 0 : y),
      w: whole ? image.width : w, h: whole ? image.height : h,
      canvasW: this.canvas.width, canvasH: this.canvas.height,
    });
    return put.apply(this, arguments);
  };
  const wrap = (owner, name, delayOf) => {
    const original = owner[name];
    owner[name] = function (callback, ...rest) {
      const entry = {kind: name, asked: performance.now(), delay: delayOf(rest), ran: []};
      record.timers.push(entry);
      const wrapped = typeof callback === "function" ? function () {
        entry.ran.push(performance.now());
        return callback.apply(this, arguments);
      } : callback;
      return original.call(this, wrapped, ...rest);
    };
  };
  wrap(window, "setTimeout", (rest) => rest[0] || 0);
  wrap(window, "setInterval", (rest) => rest[0] || 0);
  wrap(window, "requestAnimationFrame", () => 16.7);
  const post = MessagePort.prototype.postMessage;
  MessagePort.prototype.postMessage = function () {
    record.timers.push({kind: "postMessage", asked: performance.now(), delay: 0, ran: [performance.now()]});
    return post.apply(this, arguments);
  };
}

class Browser {
  constructor(puppeteer) {
    this.puppeteer = puppeteer;
    this.browser = null;
  }

  async launch() {
    const flags = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                   "--disable-component-update", "--disable-sync", "--hide-scrollbars", "--mute-audio",
                   // A container's /dev/shm is small; Chromium's shared memory goes to /tmp then.
                   "--disable-dev-shm-usage"];
    if (typeof process.getuid === "function" && process.getuid() === 0) flags.push("--no-sandbox");
    this.browser = await within(60, "starting chromium", this.puppeteer.launch({
      executablePath: "/usr/bin/chromium",
      headless: true,
      args: flags,
      ignoreDefaultArgs: ["--enable-automation"],
      protocolTimeout: 60000,
    }));
  }

  async close() {
    if (this.browser) await this.browser.close().catch(() => {});
    this.browser = null;
  }
}

// One player's visit: a browser context with its own storage, a page in it.
class Visit {
  constructor(test, context, viewport) {
    this.test = test;
    this.context = context;
    this.viewport = viewport;
    this.page = null;
    this.console = [];
    this.errors = [];
  }

  async open() {
    const page = await this.context.newPage();
    this.page = page;
    page.on("console", (message) => this.console.push({type: message.type(), text: message.text()}));
    page.on("pageerror", (error) => this.errors.push(String(error)));
    await page.evaluateOnNewDocument(probe);
    await page.setViewport({width: this.viewport.width, height: this.viewport.height,
                            deviceScaleFactor: this.viewport.ratio || 1, hasTouch: !!this.viewport.touch,
                            isMobile: false});
    return this;
  }

  async go(url = this.test.server.origin + "/") {
    this.console = [];
    await within(30, `loading ${url}`, this.page.goto(url, {waitUntil: "load"}));
    await this.firstFrame();
  }

  async reload() {
    this.console = [];
    await within(30, "reloading", this.page.reload({waitUntil: "load"}));
    await this.firstFrame();
  }

  async firstFrame() {
    await within(30, "the game's first frame", this.page.waitForFunction(
      () => window.Module && Module.tolvaneFrames > 0, {polling: 20}));
  }

  module(name) {
    return this.page.evaluate((key) => window.Module[key], name);
  }

  // Until no frame has been put for quietMs.
  async rest(quietMs = 400, seconds = 90) {
    await within(seconds, "the board coming to rest", this.page.waitForFunction((quiet) => {
      const puts = window.tolvaneProbe.puts;
      const last = puts.length ? puts[puts.length - 1].t : 0;
      return performance.now() - last > quiet;
    }, {polling: 50}, quietMs));
  }

  // The canvas's place in the page, in CSS pixels, and its backing store.
  canvas() {
    return this.page.evaluate(() => {
      const canvas = document.getElementById("canvas");
      const box = canvas.getBoundingClientRect();
      return {x: box.left, y: box.top, width: box.width, height: box.height,
              pixelWidth: canvas.width, pixelHeight: canvas.height,
              focused: document.activeElement === canvas, ratio: window.devicePixelRatio};
    });
  }

  // The canvas as the screen shows it, at device pixels, saved under name.
  async shot(name) {
    const box = await this.canvas();
    const file = path.join(this.test.out, `${this.test.name}-${name}.png`);
    const bytes = await within(30, `screenshot ${name}`, this.page.screenshot({
      clip: {x: box.x, y: box.y, width: box.width, height: box.height},
      captureBeyondViewport: false, type: "png"}));
    fs.writeFileSync(file, bytes);
    const image = decodePng(Buffer.from(bytes));
    image.path = file;
    return image;
  }

  // The whole viewport as the screen shows it, saved under name.
  async pageShot(name) {
    const file = path.join(this.test.out, `${this.test.name}-${name}.png`);
    const size = await this.page.evaluate(() => [window.innerWidth, window.innerHeight]);
    fs.writeFileSync(file, await within(30, `screenshot ${name}`, this.page.screenshot({
      clip: {x: 0, y: 0, width: size[0], height: size[1]}, captureBeyondViewport: false, type: "png"})));
    return file;
  }

  // A point of the picture (its own pixels) in the page's CSS pixels.
  async pagePoint(x, y) {
    const box = await this.canvas();
    const scale = box.width / 640;
    return [box.x + (x + 0.5) * scale, box.y + (y + 0.5) * scale];
  }

  async click(x, y, button = "left") {
    const [px, py] = await this.pagePoint(x, y);
    await this.page.mouse.click(px, py, {button, delay: 30});
  }

  async move(x, y) {
    const [px, py] = await this.pagePoint(x, y);
    await this.page.mouse.move(px, py, {steps: 2});
  }

  async tap(x, y) {
    const [px, py] = await this.pagePoint(x, y);
    await this.page.touchscreen.tap(px, py);
  }

  async keys(...names) {
    for (const name of names) {
      await this.page.keyboard.press(name, {delay: 20});
      await sleep(40);
    }
  }

  warnings() {
    return this.console.filter((line) => /warning/i.test(line.text)).map((line) => line.text);
  }
}

// ---------------------------------------------------------------------------
// Comparing with the sim

// The region of a screenshot below the menu bar against the sim's frame
// at one scale: every pixel but the HUD's frame rate must be the same.
function compareWithSim(test, shot, frame, scale, name) {
  const width = CLIENT_W * scale, height = CLIENT_H * scale;
  if (shot.width !== width || shot.height !== (CLIENT_H + MENU_BAR) * scale) {
    throw new Failure(`${name}: the canvas shows ${shot.width}x${shot.height} pixels, not ` +
                      `${width}x${(CLIENT_H + MENU_BAR) * scale} (${shot.path})`);
  }
  const client = crop(shot, 0, MENU_BAR * scale, width, height);
  // The frame rate's part of the HUD line is painted over in both.
  const masked = [client, {width: frame.width, height: frame.height, rgb: Buffer.from(frame.rgb)}];
  for (const image of masked) {
    for (let y = 0; y < HUD_ROWS * scale; ++y) {
      image.rgb.fill(0, (y * width + SCORE_COLUMNS * scale) * 3, (y + 1) * width * 3);
    }
  }
  const {differing, picture} = difference(masked[0], masked[1]);
  const diffPath = path.join(test.out, `${test.name}-${name}-diff.png`);
  if (differing > 0) fs.writeFileSync(diffPath, encodePng(picture));
  log(`  ${name}: ${differing} px below the menu bar differ from tolvane-sim` +
      (scale > 1 ? ` --scale ${scale}` : "") + ` (${shot.path})`);
  return {differing, diffPath};
}

// Screenshots until one matches the sim's frame, or the time is up.
async function waitForSim(test, visit, frame, scale, name, seconds) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const shot = await visit.shot(name);
    if (countDiffering(shot, frame, scale) === 0) return compareWithSim(test, shot, frame, scale, name);
    if (Date.now() > deadline) {
      const final = compareWithSim(test, shot, frame, scale, name);
      throw new Failure(`${name}: ${final.differing} px differ from tolvane-sim after ${seconds} s ` +
                        `(${shot.path}, ${final.diffPath}, sim ${frame.path})`);
    }
    await sleep(250);
  }
}

// The pixels below the menu bar that differ from the frame (the HUD's
// frame rate left out); -1 when the sizes differ.
function countDiffering(shot, frame, scale) {
  const width = CLIENT_W * scale, height = CLIENT_H * scale;
  if (shot.width !== width || shot.height !== (CLIENT_H + MENU_BAR) * scale) return -1;
  const top = MENU_BAR * scale;
  let differing = 0;
  for (let y = 0; y < height; ++y) {
    const end = y < HUD_ROWS * scale ? SCORE_COLUMNS * scale : width;
    for (let x = 0; x < end; ++x) {
      const i = (y * width + x) * 3, j = ((top + y) * width + x) * 3;
      if (shot.rgb[j] !== frame.rgb[i] || shot.rgb[j + 1] !== frame.rgb[i + 1] ||
          shot.rgb[j + 2] !== frame.rgb[i + 2]) ++differing;
    }
  }
  return differing;
}

function expect(condition, message) {
  if (!condition) throw new Failure(message);
}

// ---------------------------------------------------------------------------
// The cases

// The About box's first line (the Hangul name, "Tolvane" and the
// version) as pieces of ink: the dark text on the box's grey face between
// the icon and the OK button, cut where a column holds no ink, each piece
// with the gap before it.
function aboutPieces(picture) {
  const left = 120, right = 430, top = 80, bottom = 150;
  const ink = (x, y) => {
    const i = (y * picture.width + x) * 3;
    return picture.rgb[i] + picture.rgb[i + 1] + picture.rgb[i + 2] < 3 * 110;
  };
  const rows = [];
  for (let y = top; y < bottom; ++y) {
    let any = false;
    for (let x = left; x < right && !any; ++x) any = ink(x, y);
    rows.push(any);
  }
  const lineTop = top + rows.indexOf(true);
  let lineBottom = lineTop;
  while (lineBottom < bottom && rows[lineBottom - top]) ++lineBottom;
  const pieces = [];
  let start = -1, end = left;
  for (let x = left; x <= right; ++x) {
    let any = false;
    for (let y = lineTop; y < lineBottom && !any && x < right; ++y) any = ink(x, y);
    if (any && start < 0) start = x;
    if (!any && start >= 0) {
      const piece = crop(picture, start, lineTop, x - start, lineBottom - lineTop);
      piece.gap = start - end;
      pieces.push(piece);
      end = x;
      start = -1;
    }
  }
  return pieces;
}

async function firstBoard(test, ratio) {
  const visit = await test.visit({width: 700, height: 480, ratio});
  await visit.go();
  await visit.rest();
  const box = await visit.canvas();
  expect(box.width === 640 && box.height === 480 && box.x === 30 && box.y === 0,
         `the canvas sits at ${box.x},${box.y} as ${box.width}x${box.height}, not 30,0 as 640x480`);
  expect(box.pixelWidth === 640 * ratio && box.pixelHeight === 480 * ratio,
         `the canvas's backing store is ${box.pixelWidth}x${box.pixelHeight}, not ${640 * ratio}x${480 * ratio}`);
  expect(box.focused, "the canvas does not have the focus");
  const result = compareWithSim(test, await visit.shot("first-board"), test.sim.frame(START_UNTOUCHED, ratio),
                                ratio, "first-board");
  expect(result.differing === 0, `the first board differs from tolvane-sim's (${result.diffPath})`);
  const sheet = await visit.module("tolvaneSheetFactor");
  log(`  sheet drawn from: tile${sheet > 1 ? "@" + sheet + "x" : ""}.pdn`);
  return visit;
}

// Plays cells 10 and 11 with the given way of picking a point, the
// cascade fast-forwarded by Shift held (or the right button: fast "right"),
// which ends on the same board, score and random state as at normal speed.
async function playTenEleven(test, visit, pick, {scale = 1, fast = "shift"} = {}) {
  await visit.move(...cellCentre(10).map((v) => v - 20));
  await pick(...cellCentre(10));
  await sleep(300);
  await pick(...cellCentre(11));
  await sleep(100);
  if (fast === "shift") await visit.page.keyboard.down("Shift");
  if (fast === "right") await visit.page.mouse.down({button: "right"});
  try {
    await waitForSim(test, visit, test.sim.frame(CLICKED, scale), scale, "after-10-11", 90);
  } finally {
    if (fast === "shift") await visit.page.keyboard.up("Shift");
    if (fast === "right") await visit.page.mouse.up({button: "right"});
  }
}

// Until the game's files are written out to the browser's storage.
async function stored(visit) {
  await within(30, "the saved game reaching the browser's storage", visit.page.waitForFunction(
    () => Module.tolvaneSynced > 0 && !Module.tolvaneSyncing, {polling: 50}));
}

const CASES = [
  {name: "first-board-1x", run: (test) => firstBoard(test, 1)},
  {name: "first-board-2x", run: (test) => firstBoard(test, 2)},

  {name: "clicks", async run(test) {
    // The cascade fast-forwarded by the right button held over the canvas,
    // which opens no menu there.
    const visit = await test.visit({width: 640, height: 480});
    await visit.go();
    await visit.rest();
    const started = Date.now();
    await playTenEleven(test, visit, (x, y) => visit.click(x, y), {fast: "right"});
    const seconds = (Date.now() - started) / 1000;
    log(`  the move and its cascade took ${seconds.toFixed(1)} s with the right button held`);
    expect(seconds < 20, "the right button held did not fast-forward the cascade (about 29 s at normal speed)");
    const menus = await visit.page.evaluate(() => window.tolvaneProbe.menus);
    expect(menus.shown === 0 && menus.prevented > 0,
           `the browser's menu over the canvas: ${menus.prevented} kept back, ${menus.shown} let through`);
  }},

  {name: "taps", async run(test) {
    const visit = await test.visit({width: 640, height: 480, touch: true});
    await visit.go();
    await visit.rest();
    await playTenEleven(test, visit, (x, y) => visit.tap(x, y));
    // A touch neither scrolls nor zooms the page.
    const view = await visit.page.evaluate(() => ({x: window.scrollX, y: window.scrollY,
                                                   zoom: window.visualViewport ? visualViewport.scale : 1}));
    expect(view.x === 0 && view.y === 0 && view.zoom === 1, `the page moved under the taps: ${JSON.stringify(view)}`);
  }},

  {name: "keys", async run(test) {
    const visit = await test.visit({width: 640, height: 480});
    await visit.go();
    await visit.move(...REST.map((v, i) => v + (i ? MENU_BAR : 0)));
    await visit.rest();
    await visit.keys(...Array(5).fill("ArrowDown"), ...Array(4).fill("ArrowRight"), "Space");
    await sleep(500);
    await visit.keys("ArrowRight", "Space");
    await sleep(100);
    await visit.page.keyboard.down("Shift");
    try {
      await waitForSim(test, visit, test.sim.frame(KEYED), 1, "after-keys", 90);
    } finally {
      await visit.page.keyboard.up("Shift");
    }
    const scrolled = await visit.page.evaluate(() => window.scrollY + window.scrollX);
    expect(scrolled === 0, "the arrow keys scrolled the page");
  }},

  {name: "resize", async run(test) {
    // A window of 1280 by 1000 holds the picture at twice its size; one
    // of 1000 by 600 at 800 by 600, centred; turned on its side, 480 wide.
    const visit = await test.visit({width: 1280, height: 1000});
    await visit.go();
    await visit.rest();
    let box = await visit.canvas();
    expect(box.width === 1280 && box.height === 960 && box.y === 20 && box.pixelWidth === 1280,
           `at 1280x1000 the canvas is ${JSON.stringify(box)}`);
    await waitForSim(test, visit, test.sim.frame(START_UNTOUCHED, 2), 2, "at-1280x960", 20);
    const shapes = [[1000, 600, 800, 600, 100, 0], [480, 800, 480, 360, 0, 220], [641, 481, 640, 480, 0, 0], [1001, 751, 1000, 750, 0, 0]];
    for (const [w, h, cw, ch, x, y] of shapes) {
      await visit.page.setViewport({width: w, height: h, deviceScaleFactor: 1});
      await within(10, `the canvas following a ${w}x${h} viewport`, visit.page.waitForFunction((cw, ch) => {
        const canvas = document.getElementById("canvas");
        return canvas.width === cw && canvas.height === ch;
      }, {polling: 20}, cw, ch));
      box = await visit.canvas();
      expect(box.width === cw && box.height === ch && Math.round(box.x) === x && Math.round(box.y) === y,
             `at ${w}x${h} the canvas is ${JSON.stringify(box)}, not ${cw}x${ch} at ${x},${y}`);
      await visit.rest();
      await visit.pageShot(`page-${w}x${h}`);
    }
    // A change of devicePixelRatio alone (a zoom, another screen).
    await visit.page.setViewport({width: 640, height: 480, deviceScaleFactor: 1.5});
    await within(10, "the backing store following a ratio of 1.5", visit.page.waitForFunction(
      () => document.getElementById("canvas").width === 960, {polling: 20}));
    await visit.rest();
    await visit.shot("at-640x480-ratio-1.5");
  }},

  {name: "reload", async run(test) {
    const visit = await test.visit({width: 640, height: 480});
    await visit.go();
    await visit.rest();
    await playTenEleven(test, visit, (x, y) => visit.click(x, y));
    await stored(visit);
    await visit.reload();
    await visit.move(...REST.map((v, i) => v + (i ? MENU_BAR : 0)));
    await waitForSim(test, visit, test.sim.frame(CLICKED_AT_REST), 1, "resumed", 20);
    expect(visit.warnings().length === 0, `warnings after the reload: ${visit.warnings().join(" | ")}`);
  }},

  {name: "offline", async run(test) {
    const visit = await test.visit({width: 640, height: 480});
    await visit.go();
    await within(60, "the service worker keeping the files", visit.page.waitForFunction(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      if (!registration || !registration.active || !navigator.serviceWorker.controller) return false;
      const names = (await caches.keys()).filter((name) => name.startsWith("tolvane-"));
      if (names.length !== 1) return false;
      const kept = (await (await caches.open(names[0])).keys()).map((request) => request.url);
      return ["index.html", "tolvane.js", "tolvane.wasm", "tolvane.data"].every(
        (name) => kept.includes(location.origin + "/" + name));
    }, {polling: 200}));
    await visit.rest();
    await playTenEleven(test, visit, (x, y) => visit.click(x, y));
    await stored(visit);
    log("  kept by the worker: " + await visit.page.evaluate(async () => {
      const cache = await caches.open((await caches.keys())[0]);
      return (await cache.keys()).map((request) => new URL(request.url).pathname.slice(1)).join(" ");
    }));
    await test.server.stop();
    try {
      const failed = [];
      visit.page.on("requestfailed", (request) => failed.push(`${request.url()} (${request.failure() ? request.failure().errorText : "?"})`));
      await visit.reload();
      await visit.move(...REST.map((v, i) => v + (i ? MENU_BAR : 0)));
      await waitForSim(test, visit, test.sim.frame(CLICKED_AT_REST), 1, "offline-resumed", 20);
      const fromWorker = await visit.page.evaluate(() => performance.getEntriesByType("navigation")[0].workerStart > 0);
      expect(fromWorker, "the page was not answered by the service worker");
      expect(failed.length === 0, `requests failed offline: ${failed.join(" ")}`);
    } finally {
      await test.server.start();
    }
  }},

  {name: "new-version", async run(test) {
    // The same site with another version of the page: the next visit's
    // worker keeps it under a new name and drops the old cache.
    const visit = await test.visit({width: 640, height: 480});
    await visit.go();
    const first = await within(60, "the first worker's cache", visit.page.waitForFunction(async () => {
      const names = (await caches.keys()).filter((name) => name.startsWith("tolvane-"));
      return navigator.serviceWorker.controller && names.length === 1 ? names[0] : false;
    }, {polling: 200})).then((handle) => handle.jsonValue());
    // The next build: its game differs by one line, and tools/web-page.sh
    // makes its worker anew.
    const changed = test.copySite((folder) => {
      fs.appendFileSync(path.join(folder, "tolvane.js"), "\nModule.tolvaneNextBuild = true;\n");
      const made = childProcess.spawnSync(path.join(__dirname, "..", "..", "tools", "web-page.sh"), [folder],
                                          {encoding: "utf8", timeout: 60000});
      if (made.status !== 0) throw new Failure(`tools/web-page.sh: ${made.stderr}`);
    });
    await test.serve(changed);
    await visit.reload();
    const second = await within(60, "the new worker's cache replacing the old", visit.page.waitForFunction(
      async (old) => {
        const names = (await caches.keys()).filter((name) => name.startsWith("tolvane-"));
        return names.length === 1 && names[0] !== old ? names[0] : false;
      }, {polling: 200}, first)).then((handle) => handle.jsonValue());
    log(`  cache ${first} replaced by ${second}`);
    await visit.reload();
    expect(await visit.module("tolvaneNextBuild"), "the reload after the new worker took over runs the old build");
    expect(await visit.page.evaluate(() => performance.getEntriesByType("navigation")[0].workerStart > 0),
           "the new build's page was not answered by its worker");
  }},

  {name: "damaged-game", async run(test) {
    const visit = await test.visit({width: 640, height: 480});
    await visit.go();
    await visit.rest();
    // A stored game the game cannot read, as a crash halfway through a
    // write or another program could leave it, in the browser's storage.
    const file = await visit.page.evaluate(async () => {
      const FS = Module.FS;
      const folder = "/home/web_user/.local/share/tolvane";
      const name = folder + "/game";
      FS.mkdirTree(folder);
      FS.writeFile(name, "tolvane saved game 1\ngame 1\nscore banana\n");
      await new Promise((resolve, reject) => FS.syncfs(false, (error) => (error ? reject(error) : resolve())));
      return name;
    });
    await visit.reload();
    await visit.move(...REST.map((v, i) => v + (i ? MENU_BAR : 0)));
    await waitForSim(test, visit, test.sim.frame(START), 1, "game-1-again", 20);
    const warnings = visit.warnings();
    expect(warnings.length === 1 && /kept game/.test(warnings[0]) && /game\.bad/.test(warnings[0]),
           `not one warning naming the kept game and game.bad: ${JSON.stringify(warnings)}`);
    log(`  warned: ${warnings[0]}`);
    const listing = await visit.page.evaluate((name) => Module.FS.readdir(name.replace(/\/game$/, "")), file);
    expect(listing.includes("game.bad"), `no game.bad beside the kept game: ${listing.join(" ")}`);
  }},

  {name: "about", async run(test) {
    const visit = await test.visit({width: 640, height: 480});
    await visit.go();
    await visit.move(...REST.map((v, i) => v + (i ? MENU_BAR : 0)));
    await visit.rest();
    await visit.page.keyboard.down("Alt");
    await visit.page.keyboard.press("h");
    await visit.page.keyboard.up("Alt");
    await sleep(200);
    await visit.keys("a");
    await visit.rest(300, 20);
    const shot = await visit.shot("about-open");
    // The Linux game's About box draws the same glyphs from the whole
    // faces; the Hangul name's must be the same ink, wherever the line's
    // shaping puts them (the web's SDL_ttf shapes without HarfBuzz).
    const linux = test.linuxAbout();
    const web = aboutPieces(shot), desktop = aboutPieces(linux);
    // The name's pieces: those before the second gap of 3 columns or more.
    let count = 0;
    for (let words = 0; count < web.length; ++count) {
      if (count > 0 && web[count].gap >= 3 && ++words === 2) break;
    }
    log(`  About's Hangul name: ${count} pieces of ink, ${web.slice(0, count).map((p) => p.width).join(",")} px ` +
        `wide on the web, ${desktop.slice(0, count).map((p) => p.width).join(",")} on Linux (${linux.path})`);
    expect(count >= 5, `the About box's Hangul name shows as ${count} pieces of ink (${shot.path})`);
    for (let i = 0; i < count; ++i) {
      const a = web[i], b = desktop[i];
      const same = b && a.width === b.width && a.height === b.height && difference(a, b).differing === 0;
      expect(same, `the About box's Hangul name differs from Linux's at its piece ${i + 1} ` +
                   `(${shot.path}, ${linux.path})`);
    }
    // The icon beside them, and the box's face around it, as on Linux but
    // for the rounding of its blending (the web's own present blends it,
    // Linux's SDL renderer does): no channel more than 2 levels off.
    const web32 = crop(shot, 60, 85, 56, 50), linux32 = crop(linux, 60, 85, 56, 50);
    let iconOff = 0, iconDiffering = 0;
    for (let i = 0; i < web32.rgb.length; ++i) {
      const d = Math.abs(web32.rgb[i] - linux32.rgb[i]);
      iconOff = Math.max(iconOff, d);
      if (d > 0) ++iconDiffering;
    }
    log(`  About's icon: ${iconDiffering} channels differ from Linux's, by ${iconOff} levels at most`);
    expect(iconOff <= 2, `the About box's icon is not Linux's (${iconOff} levels off; ${shot.path}, ${linux.path})`);
    expect(visit.warnings().length === 0, `warnings: ${visit.warnings().join(" | ")}`);
    await visit.keys("Escape");
    await waitForSim(test, visit, test.sim.frame(START), 1, "about-closed", 10);
  }},

  {name: "cascade-and-rest", async run(test) {
    const visit = await test.visit({width: 640, height: 480});
    await visit.go();
    await visit.rest(600);
    // The first move and its cascade: the puts that draw it.
    const before = await visit.page.evaluate(() => window.tolvaneProbe.puts.length);
    const framesBefore = await visit.module("tolvaneFrames");
    await playTenEleven(test, visit, (x, y) => visit.click(x, y));
    await visit.rest(600);
    const puts = await visit.page.evaluate((from) => window.tolvaneProbe.puts.slice(from), before);
    const frames = (await visit.module("tolvaneFrames")) - framesBefore;
    const whole = puts.filter((put) => put.w >= put.canvasW && put.h >= put.canvasH);
    const area = puts.reduce((sum, put) => sum + put.w * put.h, 0);
    log(`  first cascade: ${frames} frames, ${puts.length} puts, ${whole.length} of the whole canvas, ` +
        `on average ${(100 * area / (frames * 640 * 480)).toFixed(1)} % of the canvas a frame`);
    expect(frames > 30, `only ${frames} frames in the first cascade`);
    expect(whole.length === 0, `${whole.length} puts of the whole canvas in the first cascade`);
    // At rest: no puts, and no timer, frame or message sooner than a tick.
    const quiet = await visit.page.evaluate(async () => {
      const record = window.tolvaneProbe;
      const from = performance.now(), puts = record.puts.length, timers = record.timers.length;
      await new Promise((resolve) => setTimeout(resolve, 2000));
      const asked = record.timers.slice(timers);
      return {puts: record.puts.length - puts, asked: asked.slice(0, -1).map((entry) => [entry.kind, entry.delay]),
              wakes: Module.tolvaneWakes, seconds: (performance.now() - from) / 1000};
    });
    log(`  at rest for ${quiet.seconds.toFixed(1)} s: ${quiet.puts} puts, timers asked ${JSON.stringify(quiet.asked)}`);
    expect(quiet.puts === 0, `${quiet.puts} puts at rest`);
    const eager = quiet.asked.filter(([kind, delay]) => kind === "requestAnimationFrame" || delay < 16);
    expect(eager.length === 0, `at rest the page asked for ${JSON.stringify(eager)}`);
  }},

  {name: "page-controls", async run(test) {
    const visit = await test.visit({width: 800, height: 480}, {ownContext: false});
    await visit.go();
    await visit.rest();
    const menu = await visit.page.evaluate(() => {
      const canvas = document.getElementById("canvas");
      const event = new MouseEvent("contextmenu", {bubbles: true, cancelable: true, button: 2});
      return !canvas.dispatchEvent(event);
    });
    expect(menu, "a right click over the canvas opens the browser's menu");
    // The right button held fast-forwards: the first move ends sooner.
    const fullscreen = await visit.page.evaluate(() => !document.getElementById("fullscreen").hidden);
    log(`  fullscreen button shown: ${fullscreen}`);
    if (fullscreen) {
      await visit.page.click("#fullscreen");
      await within(10, "fullscreen", visit.page.waitForFunction(() => !!document.fullscreenElement, {polling: 50}));
      const box = await visit.canvas();
      expect(box.focused, "the canvas lost the focus to the fullscreen button");
      await visit.page.evaluate(() => document.exitFullscreen());
    }
    // F11 is the game's, which asks for the page's fullscreen and back.
    for (const wanted of [true, false]) {
      await visit.keys("F11");
      await within(10, `F11 ${wanted ? "into" : "out of"} fullscreen`, visit.page.waitForFunction(
        (into) => !!document.fullscreenElement === into, {polling: 50}, wanted));
    }
    const style = await visit.page.evaluate(() => {
      const canvas = getComputedStyle(document.getElementById("canvas"));
      const body = getComputedStyle(document.body);
      return {touch: canvas.touchAction, select: body.userSelect || body.webkitUserSelect, overflow: body.overflow};
    });
    expect(style.touch === "none" && style.select === "none" && style.overflow === "hidden",
           `the page's touch and selection style: ${JSON.stringify(style)}`);
    // Installable: Chromium reads the manifest without errors and finds
    // nothing missing (name, icons, standalone display, a worker that
    // answers the page's requests).
    await within(60, "the service worker taking over", visit.page.waitForFunction(
      () => !!navigator.serviceWorker.controller, {polling: 100}));
    const session = await visit.page.createCDPSession();
    const manifest = await session.send("Page.getAppManifest");
    const parsed = JSON.parse(manifest.data || "{}");
    expect(manifest.errors.length === 0 && parsed.display === "standalone" && parsed.icons.length === 2,
           `the manifest: ${JSON.stringify(manifest.errors)} ${manifest.data}`);
    const installable = await session.send("Page.getInstallabilityErrors");
    expect(installable.installabilityErrors.length === 0,
           `not installable: ${JSON.stringify(installable.installabilityErrors)}`);
    const title = await visit.page.title();
    log(`  title: ${title}`);
    expect(/Tolvane/.test(title), `the page's title is ${title}`);
  }},

  {name: "boxes", async run(test) {
    // How to Play (F1) and Help, Scores each wait in a loop of their own;
    // Escape closes them and the board plays on.
    const visit = await test.visit({width: 640, height: 480});
    await visit.go();
    await visit.move(...REST.map((v, i) => v + (i ? MENU_BAR : 0)));
    await visit.rest();
    const opened = async (name) => {
      await visit.rest(300, 20);
      const shot = await visit.shot(name);
      expect(countDiffering(shot, test.sim.frame(START), 1) > 5000, `no box shows after ${name} (${shot.path})`);
    };
    await visit.keys("F1");
    await opened("how-to-play");
    await visit.keys("Escape");
    await waitForSim(test, visit, test.sim.frame(START), 1, "how-to-play-closed", 10);
    await visit.page.keyboard.down("Alt");
    await visit.page.keyboard.press("h");
    await visit.page.keyboard.up("Alt");
    await sleep(200);
    await visit.keys("s");
    await opened("scores");
    await visit.keys("Escape");
    await waitForSim(test, visit, test.sim.frame(START), 1, "scores-closed", 10);
    await playTenEleven(test, visit, (x, y) => visit.click(x, y));
  }},

  {name: "same-size-resize", async run(test) {
    // A resize that changes nothing still has SDL set the backing store
    // again, which clears the canvas: the picture must come back, without
    // the game presenting anew.
    const visit = await test.visit({width: 640, height: 480});
    await visit.go();
    await visit.move(...REST.map((v, i) => v + (i ? MENU_BAR : 0)));
    await visit.rest();
    const frames = await visit.module("tolvaneFrames");
    await visit.page.evaluate(() => window.dispatchEvent(new Event("resize")));
    await sleep(300);
    await waitForSim(test, visit, test.sim.frame(START), 1, "after-resize-event", 10);
    const after = await visit.module("tolvaneFrames");
    expect(after === frames, `the game presented ${after - frames} frames for a resize that changed nothing`);
  }},

  {name: "sheets", async run(test) {
    // On an 800 by 600 screen at a ratio of 1 the canvas needs no larger
    // sheet to start, and fullscreen would need the 2x one (1.25 times the
    // picture), which comes after the first frame; the 3x and 4x never. At
    // a ratio of 2 the 2x sheet comes before the first frame, and the 3x
    // one fullscreen would need (2.5 times) after it; the 4x never.
    for (const ratio of [1, 2]) {
      const visit = await test.visit({width: 640, height: 480, ratio});
      test.server.log.length = 0;
      await visit.go();
      await visit.rest();
      await sleep(500);
      const fetched = test.server.log.map(([name]) => name);
      const factor = await visit.module("tolvaneSheetFactor");
      const sheet = await visit.page.evaluate(() => {
        const entry = performance.getEntriesByType("resource").find((e) => /tile@2x\.pdn$/.test(e.name));
        return {first: Module.tolvaneFirstFrameMs, start: entry ? entry.startTime : -1,
                end: entry ? entry.responseEnd : -1, arrived: Module.FS.readdir("/usr/share/tolvane")};
      });
      log(`  ratio ${ratio}: sheet factor ${factor}; tile@2x.pdn fetched from ${sheet.start.toFixed(0)} to ` +
          `${sheet.end.toFixed(0)} ms, the first frame at ${sheet.first.toFixed(0)} ms`);
      expect(factor === ratio + 1, `the sheet factor at a ratio of ${ratio} on an 800x600 screen is ${factor}`);
      expect(sheet.start >= 0 && sheet.arrived.includes("tile@2x.pdn"), "the 2x sheet never arrived");
      if (ratio === 1) expect(sheet.start >= sheet.first, "at a ratio of 1 the 2x sheet was asked for before the first frame");
      if (ratio === 2) expect(sheet.end <= sheet.first, "at a ratio of 2 the 2x sheet came after the first frame");
      const needless = fetched.filter((name) => /tile@(\d)x/.test(name) && +/tile@(\d)x/.exec(name)[1] > factor);
      expect(needless.length === 0, `a sheet this screen never needs: ${needless.join(" ")}`);
    }
  }},

  {name: "game-end", async run(test) {
    // Escape ends the game; the page says so and offers another.
    const visit = await test.visit({width: 640, height: 480});
    await visit.go();
    await visit.rest();
    await visit.keys("Escape");
    await within(10, "the game ending", visit.page.waitForFunction(() => Module.tolvaneEnded === true, {polling: 50}));
    const status = await visit.page.evaluate(() => document.getElementById("status").textContent);
    await visit.pageShot("ended");
    expect(/The game has ended/.test(status) && /Play again/.test(status), `the page says "${status}"`);
  }},

  {name: "first-load", async run(test) {
    // What a first visit's page fetches, on a screen of 640 by 480, and
    // its size compressed as a server would send it; the worker's own
    // copies and the browser's fetches for the manifest come besides.
    const visit = await test.visit({width: 640, height: 480});
    const session = await visit.page.createCDPSession();
    await session.send("Emulation.setDeviceMetricsOverride", {width: 640, height: 480, deviceScaleFactor: 1,
                                                              mobile: false, screenWidth: 640, screenHeight: 480});
    await visit.go();
    const fetched = await visit.page.evaluate(() => [location.href].concat(
      performance.getEntriesByType("resource").map((entry) => entry.name)));
    const names = [...new Set(fetched.map((url) => new URL(url).pathname))];
    let raw = 0, gzip = 0;
    for (const name of names) {
      const file = path.join(test.site, name === "/" ? "index.html" : name.slice(1));
      if (!fs.existsSync(file)) continue;
      const bytes = fs.readFileSync(file);
      const packed = zlib.gzipSync(bytes, {level: 9}).length;
      raw += bytes.length;
      gzip += packed;
      log(`  ${name}: ${bytes.length} bytes, ${packed} gzip`);
    }
    const firstFrame = await visit.module("tolvaneFirstFrameMs");
    log(`  first load: ${names.length} files, ${raw} bytes, ${gzip} gzip; first frame ${firstFrame.toFixed(0)} ms ` +
        "after navigation");
    expect(gzip <= FIRST_LOAD_GZIP_LIMIT, `the first load is ${gzip} bytes gzip, over ${FIRST_LOAD_GZIP_LIMIT}`);
    // Its time is measured by tools/measure-web.js on a quiet machine; here,
    // beside the rest of the suite, only a start gone badly slow fails.
    expect(firstFrame < 3000, `the first frame came ${firstFrame.toFixed(0)} ms after navigation`);
    expect(!names.some((name) => /tile@\dx/.test(name)), `a larger sheet fetched for a 640x480 screen: ${names}`);
  }},
];

// ---------------------------------------------------------------------------
// The run

class Test {
  constructor(args, browser, server, sim, name) {
    this.args = args;
    this.browser = browser;
    this.server = server;
    this.sim = sim;
    this.name = name;
    this.out = args.out;
    this.site = args.site;
    this.contexts = [];
    this.copies = [];
  }

  // A visit in a browser context of its own, or in the browser's own
  // profile (where a page can be installed; the case's server has an
  // origin of its own there, a port no other case had).
  async visit(viewport, {ownContext = true} = {}) {
    let context = this.browser.browser.defaultBrowserContext();
    if (ownContext) {
      context = await this.browser.browser.createBrowserContext();
      this.contexts.push(context);
    }
    return new Visit(this, context, viewport).open();
  }

  // The Linux game's picture with its About box open, made once.
  linuxAbout() {
    const picture = path.join(this.out, "linux-about.png");
    if (!fs.existsSync(picture) || !Test.linuxAboutMade) {
      const result = childProcess.spawnSync(this.args.python, [
        path.join(__dirname, "linux_about.py"), "--e2e", this.args.e2e, "--game", this.args.game,
        "--sim", this.args.sim, "--resources", this.args.resources, "--out", path.join(this.out, "linux"),
        "--picture", picture], {timeout: 120000, encoding: "utf8"});
      if (result.status !== 0 || !/linux About box: written/.test(result.stdout)) {
        throw new Failure(`the Linux About box: ${result.stdout}${result.stderr}`);
      }
      Test.linuxAboutMade = true;
    }
    const image = decodePng(fs.readFileSync(picture));
    image.path = picture;
    return image;
  }

  // A copy of the site, changed by change(folder).
  copySite(change) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), "tolvane-site-"));
    for (const name of fs.readdirSync(this.site)) {
      const from = path.join(this.site, name);
      if (fs.statSync(from).isFile()) fs.copyFileSync(from, path.join(folder, name));
    }
    change(folder);
    this.copies.push(folder);
    return folder;
  }

  // The server, on the same port, serving another folder.
  async serve(folder) {
    await this.server.stop();
    this.server.folder = folder;
    this.site = folder;
    await this.server.start();
  }

  async close() {
    for (const context of this.contexts) await context.close().catch(() => {});
    for (const page of await this.browser.browser.defaultBrowserContext().pages()) {
      await page.close().catch(() => {});
    }
    for (const folder of this.copies) fs.rmSync(folder, {recursive: true, force: true});
  }
}

async function runCases(args, puppeteer) {
  fs.mkdirSync(args.out, {recursive: true});
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "tolvane-web-"));
  const sim = new Sim(args.sim, work);
  const browser = new Browser(puppeteer);
  await browser.launch();
  const failed = [];
  let ran = 0;
  try {
    for (const entry of CASES) {
      if (args.only && !args.only.includes(entry.name)) continue;
      ++ran;
      const server = new StaticServer(args.site);
      await server.start();
      const test = new Test(args, browser, server, sim, entry.name);
      const started = Date.now();
      log(`${entry.name}:`);
      try {
        await within(240, entry.name, entry.run(test));
        log(`  passed in ${((Date.now() - started) / 1000).toFixed(1)} s`);
      } catch (error) {
        failed.push(entry.name);
        log(`  FAILED: ${error instanceof Failure ? error.message : error.stack}`);
      } finally {
        await test.close();
        server.folder = args.site;
        await server.stop();
      }
    }
  } finally {
    await browser.close();
    fs.rmSync(work, {recursive: true, force: true});
  }
  if (ran === 0) throw new Failure(`no case is named ${args.only}`);
  if (failed.length > 0) throw new Failure(`${failed.length} of ${ran} cases failed: ${failed.join(", ")}`);
  log(`web tests: ${ran} cases passed`);
}

async function main() {
  const args = parseArguments(process.argv);
  const puppeteer = require(path.join(args.modules, "puppeteer-core"));
  return runCases(args, puppeteer);
}

main().catch((error) => {
  process.stderr.write(`web tests: ${error instanceof Failure ? error.message : error.stack}\n`);
  process.exit(1);
});
