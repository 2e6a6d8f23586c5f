// What the browser tests and the benchmark share: a static server for the
// browser build (gzip where the browser takes it, as tools/web/serve.py),
// Debian's chromium through playwright-core, and the native game's
// headless runs to compare with.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

export const HERE = path.dirname(new URL(import.meta.url).pathname);

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'application/javascript', '.json': 'application/json',
  '.wasm': 'application/wasm', '.svg': 'image/svg+xml', '.png': 'image/png', '.woff': 'font/woff',
  '.webmanifest': 'application/manifest+json', '.txt': 'text/plain', '.ini': 'text/plain',
};

export function args() {
  const out = {};
  const a = process.argv.slice(2);
  for (let i = 0; i < a.length; i += 2) out[a[i].replace(/^--/, '')] = a[i + 1];
  return out;
}

// Serves `root` and, under /scripts/, the tests' input scripts.
export function serve(root) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://x');
    let file = url.pathname.startsWith('/scripts/')
      ? path.join(HERE, decodeURIComponent(url.pathname))
      : path.join(root, decodeURIComponent(url.pathname));
    if (file.endsWith('/')) file += 'index.html';
    if (!file.startsWith(root) && !file.startsWith(HERE)) { res.writeHead(403); res.end(); return; }
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404); res.end(); return; }
      const type = TYPES[path.extname(file)] || 'application/octet-stream';
      const headers = { 'Content-Type': type, 'Cache-Control': 'no-cache' };
      if (/gzip/.test(req.headers['accept-encoding'] || '') && !/png|woff/.test(type)) {
        body = zlib.gzipSync(body, { level: 6 });
        headers['Content-Encoding'] = 'gzip';
      }
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    resolve({ server, base: `http://127.0.0.1:${server.address().port}/` });
  }));
}

export async function launchChromium(executablePath) {
  const modulePath = path.join(HERE, 'node_modules', 'playwright-core', 'index.mjs');
  if (!fs.existsSync(modulePath)) return null;
  const { chromium } = await import(modulePath);
  return chromium.launch({ executablePath, args: ['--autoplay-policy=no-user-gesture-required'] });
}

// A chromium with a profile of its own in `userDataDir` (not incognito, so
// the page can be installed): its one context, or null without playwright-core.
export async function launchProfileChromium(executablePath, userDataDir, args, options = {}) {
  const modulePath = path.join(HERE, 'node_modules', 'playwright-core', 'index.mjs');
  if (!fs.existsSync(modulePath)) return null;
  const { chromium } = await import(modulePath);
  return chromium.launchPersistentContext(userDataDir, { executablePath, args, ...options });
}

// One headless run of the native game: its trace, its stderr and the
// screenshots asked for (frame -> PNG file).
export function nativeRun(binary, { seed, room, frames, script, shots = [], saveDir }) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vimbo-native-'));
  const trace = path.join(dir, 'trace.jsonl');
  const argv = ['--headless', '--frames', String(frames), '--seed', String(seed), '--trace', trace,
                '--save-dir', saveDir];
  if (room) argv.push('--room', room);
  if (script) argv.push('--input', path.join(HERE, 'scripts', script));
  const files = {};
  for (const f of shots) {
    files[f] = path.join(dir, `shot-${f}.png`);
    argv.push('--screenshot', `${f}:${files[f]}`);
  }
  const r = spawnSync(binary, argv, { encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`native run failed (${r.status}): ${r.stderr}`);
  return { trace: fs.readFileSync(trace, 'utf8'), stderr: r.stderr, shots: files };
}

// The same run in the page: its trace, what it wrote on the console and the
// frames asked for (frame -> PNG data URL).
export async function pageRun(page, base, { seed, room, frames, script, shots = [] }) {
  const q = new URLSearchParams({ seed: String(seed), frames: String(frames), nosw: '1' });
  if (room) q.set('room', room);
  if (script) q.set('script', `scripts/${script}`);
  if (shots.length) q.set('shots', shots.join(','));
  const consoleLines = [];
  const listen = (m) => consoleLines.push(m.text());
  page.on('console', listen);
  await page.goto(`${base}?${q}`);
  await page.waitForFunction(() => window.VimboPage && VimboPage.done, null, { timeout: 60000 });
  const result = await page.evaluate(() => ({ trace: VimboPage.report, shots: VimboPage.shots }));
  page.off('console', listen);
  return { ...result, console: consoleLines };
}

// The tests of one file, each in a browser context of its own; end() says
// how they went and exits with 1 when one failed.
// `only`: the name of the one part to run (see `part`); every part when empty.
export function suite(browser, server, only = '') {
  const failures = [];
  let current = '';
  let ran = 0;
  // The tests that follow belong to the part `name`, a test of its own for
  // CTest, so that no one of them runs long enough to meet its time limit.
  function part(name) {
    current = name;
  }
  async function test(name, body, contextOptions = {}) {
    if (only && current !== only) return;
    ++ran;
    const context = await browser.newContext({ viewport: { width: 480, height: 800 },
                                               ...contextOptions });
    const page = await context.newPage();
    page.on('pageerror', (e) => console.log(`  page error: ${e.message}`));
    const started = Date.now();
    try {
      await body(page, context);
      console.log(`ok   ${name} (${Date.now() - started} ms)`);
    } catch (e) {
      failures.push(name);
      console.log(`FAIL ${name}: ${e.stack || e}`);
    } finally {
      await context.close();
    }
  }
  async function end() {
    server.close();
    await browser.close();
    if (ran === 0) failures.push(`no test belongs to the part "${only}"`);
    console.log(failures.length ? `${failures.length} failed: ${failures.join('; ')}` : 'all passed');
    process.exit(failures.length ? 1 : 0);
  }
  return { part, test, end };
}

// What a test file of the browser build starts with: chromium, a server for
// the build folder `opts.web` and the suite; exits 77 (skipped) when
// playwright-core is not installed in tests/web.
export async function browserSuite(opts) {
  const browser = await launchChromium(opts.chromium || '/usr/bin/chromium');
  if (!browser) {
    console.log('skipped: playwright-core is not installed in tests/web (./run test installs it)');
    process.exit(77);
  }
  const { server, base } = await serve(path.resolve(opts.web));
  return { base, ...suite(browser, server) };
}
