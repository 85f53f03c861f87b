#!/usr/bin/env node
// Measures the web build in headless Chromium: the files' sizes raw and
// gzipped, the first frame after navigation, the processor share of all
// Chromium's processes (and of the page's script) over the first cascade
// (cells 10 and 11 clicked) and at rest, with the presents and the wakes
// of the game's wait counted over each, the spacing of the cascade's
// frames, and how soon a hover's highlight is put on the canvas after the
// pointer's move.
//
//   NODE_PATH=build/web-node/node_modules node tools/measure-web.js [--site build-web]
//       [--dpr 1] [--rounds 3] [--cascade 8] [--rest 5]
//
// It serves the site itself on 127.0.0.1 with Cache-Control: no-store,
// and needs puppeteer-core (the web tests' own) and Debian's chromium.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');

function option(name, fallback) {
  const at = process.argv.indexOf('--' + name);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}
const site = path.resolve(option('site', path.join(__dirname, '..', 'build-web')));
const ratio = Number(option('dpr', '1'));
const rounds = Number(option('rounds', '3'));
const cascadeS = Number(option('cascade', '8'));
const restS = Number(option('rest', '5'));

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.webmanifest': 'application/manifest+json', '.png': 'image/png'};
function serve() {
  const server = http.createServer((request, response) => {
    let name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(site, name);
    if (!file.startsWith(site + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404, {'Cache-Control': 'no-store'});
      response.end();
      return;
    }
    response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                             'Cache-Control': 'no-store'});
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Every process of the browser, and the run time of all their threads.
function processes(root) {
  const parents = {};
  for (const pid of fs.readdirSync('/proc').filter((entry) => /^\d+$/.test(entry))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      parents[pid] = stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1];
    } catch (error) {
    }
  }
  const found = [String(root)];
  for (let grew = true; grew;) {
    grew = false;
    for (const pid in parents) {
      if (!found.includes(pid) && found.includes(parents[pid])) {
        found.push(pid);
        grew = true;
      }
    }
  }
  return found;
}
function runNs(pids) {
  let total = 0;
  for (const pid of pids) {
    try {
      for (const task of fs.readdirSync(`/proc/${pid}/task`)) {
        total += Number(fs.readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]);
      }
    } catch (error) {
    }
  }
  return total;
}

const counts = () => ({frames: Module.tolvaneFrames || 0, wakes: Module.tolvaneWakes || 0,
                       puts: Module.tolvanePuts || 0});
async function over(page, pids, seconds) {
  const before = await page.evaluate(counts);
  const metrics = await page.metrics();
  const ns = runNs(pids);
  const start = Date.now();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const elapsed = (Date.now() - start) / 1000;
  const after = await page.evaluate(counts);
  const metricsAfter = await page.metrics();
  const share = (value) => (value / elapsed * 100).toFixed(1) + ' %';
  return `Chromium ${share((runNs(pids) - ns) / 1e9)} of one core, its script ` +
         `${share(metricsAfter.ScriptDuration - metrics.ScriptDuration)}; ` +
         `${after.frames - before.frames} presents, ${after.puts - before.puts} rectangles, ` +
         `${after.wakes - before.wakes} wakes`;
}

// The spacing of the frames put so far: puts less than 2 ms apart are one
// frame's.
function spacing() {
  const frames = [];
  for (const at of window.measured.puts) {
    if (frames.length === 0 || at - frames[frames.length - 1] >= 2) frames.push(at);
  }
  const gaps = frames.slice(1).map((at, i) => at - frames[i]).filter((gap) => gap < 100).sort((a, b) => a - b);
  if (gaps.length === 0) return 'none';
  const at = (share) => gaps[Math.min(gaps.length - 1, Math.floor(share * gaps.length))].toFixed(1);
  return `${gaps.length} gaps, median ${at(0.5)} ms, 99th percentile ${at(0.99)} ms, largest ${at(1)} ms`;
}

async function main() {
  for (const name of fs.readdirSync(site).filter((entry) => fs.statSync(path.join(site, entry)).isFile()).sort()) {
    const bytes = fs.readFileSync(path.join(site, name));
    console.log(`${name}: ${bytes.length} bytes, ${zlib.gzipSync(bytes, {level: 9}).length} gzipped`);
  }
  const server = await serve();
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true,
                                          args: ['--no-sandbox', '--disable-gpu']});
  try {
    const firsts = [];
    for (let round = 0; round < rounds; ++round) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      // Every put on a canvas, and every pointer move, on the page's clock.
      await page.evaluateOnNewDocument(() => {
        window.measured = {puts: [], moves: []};
        const put = CanvasRenderingContext2D.prototype.putImageData;
        CanvasRenderingContext2D.prototype.putImageData = function(...args) {
          if (window.measured.puts.length < 100000) window.measured.puts.push(performance.now());
          return put.apply(this, args);
        };
        window.addEventListener('mousemove', (event) => window.measured.moves.push(event.timeStamp), true);
      });
      await page.setViewport({width: 640, height: 480, deviceScaleFactor: ratio});
      await page.goto(url, {waitUntil: 'load'});
      await page.waitForFunction('Module.tolvaneFrames > 0', {timeout: 30000});
      firsts.push(Math.round(await page.evaluate(() => Module.tolvaneFirstFrameMs)));
      if (round === rounds - 1) {
        const pids = processes(browser.process().pid);
        await new Promise((resolve) => setTimeout(resolve, 2000));
        const cell = (i) => ({x: 64 + 64 * (i % 9), y: 100 + 64 * Math.floor(i / 9)});
        for (const i of [10, 11]) await page.mouse.click(cell(i).x, cell(i).y);
        console.log(`first cascade, first ${cascadeS} s, dpr ${ratio}: ${await over(page, pids, cascadeS)}`);
        for (let frames = -1; frames !== await page.evaluate(() => Module.tolvaneFrames);) {
          frames = await page.evaluate(() => Module.tolvaneFrames);
          await new Promise((resolve) => setTimeout(resolve, 1000));
        }
        console.log(`at rest, ${restS} s, dpr ${ratio}: ${await over(page, pids, restS)}`);
        console.log(`the cascade's frames, dpr ${ratio}: ${await page.evaluate(spacing)}`);
        const hovers = [];
        for (const i of [20, 21, 22, 23, 24]) {
          await page.mouse.move(cell(i).x, cell(i).y);
          await new Promise((resolve) => setTimeout(resolve, 300));
          hovers.push(await page.evaluate(() => {
            const moved = window.measured.moves[window.measured.moves.length - 1];
            const put = window.measured.puts.find((at) => at >= moved);
            return put === undefined ? 'none' : (put - moved).toFixed(1);
          }));
        }
        console.log(`hover on the canvas after a pointer move, dpr ${ratio}: ${hovers.join(', ')} ms`);
      }
      await context.close();
    }
    console.log(`first frame after navigation, dpr ${ratio}: ${firsts.join(', ')} ms`);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((error) => {
  console.error('measure-web: ' + error.message);
  process.exit(1);
});
