// The browser version served as a deployment serves it (deploy/Caddyfile
// through tools/web/serve_https.py): over HTTPS the service worker controls
// the page, chromium finds nothing that stops the app from installing, and
// the record the game posts from its score screen reaches the scoreboard
// service through the proxy, and so does a run's replay, whose "VER" link on
// the board's page plays it in the page.
//
// usage: serve_https.py --web build/web --scoreboard BINARY --port 0 --
//          node https_test.mjs --chromium /usr/bin/chromium
// (serve_https.py gives VIMBO_HTTPS_URL and VIMBO_CADDY_ROOT). Exits 77
// (skipped) when playwright-core is not installed in tests/web.
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { HERE, args, launchProfileChromium } from './harness.mjs';

const SKIPPED = 77;
// A name and a record of this run only: the service's scores stay between runs.
const PLAYER = `PHONE${crypto.randomInt(100000, 999999)}`;
const RECORD = crypto.randomInt(1000, 999999);

const opts = args();
const base = process.env.VIMBO_HTTPS_URL;
assert.ok(base && base.startsWith('https://'), 'VIMBO_HTTPS_URL is not an https:// address');
// Chromium takes the certificates of Caddy's local authority (the root and
// the intermediate that signs the site's) as valid: the page is a secure
// context, as on a real host with a public certificate.
const authority = path.dirname(process.env.VIMBO_CADDY_ROOT);
const spki = ['root.crt', 'intermediate.crt'].map((name) => {
  const cert = new crypto.X509Certificate(fs.readFileSync(path.join(authority, name)));
  return crypto.createHash('sha256')
    .update(cert.publicKey.export({ type: 'spki', format: 'der' })).digest('base64');
});
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vimbo-https-profile-'));
const context = await launchProfileChromium(opts.chromium || '/usr/bin/chromium', profile,
  [`--ignore-certificate-errors-spki-list=${spki.join(',')}`],
  { viewport: { width: 480, height: 800 } });
if (!context) {
  console.log('skipped: playwright-core is not installed in tests/web (./run test installs it)');
  process.exit(SKIPPED);
}
const failures = [];
const page = context.pages()[0] || await context.newPage();
page.on('pageerror', (e) => console.log(`  page error: ${e.message}`));

async function test(name, body) {
  const started = Date.now();
  try {
    await body();
    console.log(`ok   ${name} (${Date.now() - started} ms)`);
  } catch (e) {
    failures.push(name);
    console.log(`FAIL ${name}: ${e.stack || e}`);
  }
}

await test('the page is a secure context whose service worker controls it', async () => {
  // A player with a record, online: the score screen posts the record.
  await page.goto(`${base}index.html?nosw=1&frames=1`);
  assert.equal(await page.evaluate(() => window.isSecureContext), true);
  await page.evaluate(([name, record]) => localStorage.setItem('vimbo:vimbo_data_115.ini',
    `[player]\nplayername=${name}\n[scores]\nhiscore=${record}\nscore_http=0\n`), [PLAYER, RECORD]);
  await page.goto(`${base}?room=rm_score&seed=7`);
  await page.evaluate(() => navigator.serviceWorker.ready);
  try {
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
                               { timeout: 5000 });
  } catch {
    await page.reload();  // a worker that did not claim the page controls the next load
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
                               { timeout: 60000 });
  }
  const scope = await page.evaluate(() => navigator.serviceWorker.ready.then((r) => r.scope));
  assert.equal(scope, base);
});

await test('chromium reports no installability errors', async () => {
  const cdp = await context.newCDPSession(page);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, [], JSON.stringify(installabilityErrors));
  const manifest = await cdp.send('Page.getAppManifest');
  assert.ok(manifest.url.startsWith(base), `manifest at ${manifest.url}`);
  assert.deepEqual(manifest.errors, []);
});

await test("the game's record reaches the service through the proxy", async () => {
  // The board's public page, asked for through the same proxy.
  const listed = () => page.evaluate(() => fetch('Vimbo', { cache: 'no-store' })
    .then((r) => r.text()));
  const deadline = Date.now() + 20000;
  let text = '';
  while (Date.now() < deadline) {
    text = await listed();
    if (text.includes(PLAYER)) break;
    await page.waitForTimeout(250);
  }
  assert.ok(text.includes(PLAYER), `${PLAYER} is not on the board's page`);
  assert.match(text, new RegExp(`${PLAYER}[\\s\\S]{0,200}\\b${RECORD}\\b`));
});

await test("a run's replay is verified through the proxy and its VER link plays it", async () => {
  // A run of one point by a new player, a record: the game sends its replay
  // once the service says it takes them, and asks for a ticket.
  const player = `REPLAY${crypto.randomInt(100000, 999999)}`;
  await page.goto(`${base}index.html?nosw=1&frames=1`);
  await page.evaluate((name) => {
    localStorage.clear();
    localStorage.setItem('vimbo:vimbo_data_115.ini', `[player]\nplayername=${name}\n[scores]\nscore_http=0\n`);
  }, player);
  const script = fs.readFileSync(path.join(HERE, 'scripts', 'record_to_score.txt'), 'utf8');
  const q = new URLSearchParams({ nosw: '1', seed: '7', room: 'rm_game', frames: '15000',
                                  script: `data:text/plain,${encodeURIComponent(script)}` });
  await page.goto(`${base}?${q}`);
  await page.waitForFunction(() => window.VimboPage && VimboPage.done, null, { timeout: 60000 });
  const deadline = Date.now() + 20000;
  let link = null;
  while (Date.now() < deadline && !link) {
    const text = await page.evaluate(() => fetch('Vimbo', { cache: 'no-store' }).then((r) => r.text()));
    link = text.match(new RegExp(`${player}[\\s\\S]{0,600}?href="(/play/\\?replay=\\d+)"`));
    if (!link) await page.waitForTimeout(250);
  }
  assert.ok(link, `${player}'s verified run is not on the board's page`);
  // The link, as a visitor follows it: the page fetches /replay/ID through
  // the proxy and plays it to the run's score.
  await page.goto(`${new URL(link[1], base).href}&nosw=1`);
  await page.waitForFunction(() => window.VimboPage && VimboPage.done && VimboPage.report, null,
                             { timeout: 60000 });
  const report = await page.evaluate(() => JSON.parse(VimboPage.report));
  assert.equal(report.ok, true, JSON.stringify(report));
  assert.equal(report.score, 1);
  assert.equal(report.claimed_ok, true);
});

await context.close();
fs.rmSync(profile, { recursive: true, force: true });
console.log(failures.length ? `${failures.length} failed: ${failures.join('; ')}` : 'all passed');
process.exit(failures.length ? 1 : 0);
