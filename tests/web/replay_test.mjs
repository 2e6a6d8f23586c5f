// Replays in the browser build: a run recorded in the page verifies with the
// native binary to the same score; a replay given to the page plays, at the
// game's speed and without touching the saves, to the score the native
// re-play reaches; /play/?replay=ID leads there; what cannot be watched
// says why on the page.
//
// usage: node replay_test.mjs --web build/web --native build/release/vimbo --chromium /usr/bin/chromium
// Exits 77 (skipped) when playwright-core is not installed in tests/web.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { args, browserSuite, pageRun } from './harness.mjs';

// The can is tapped, the next piece is missed: a run of one point that
// ends in under five seconds at the game's speed.
const RUN = { seed: 7, room: 'rm_game', frames: 500, script: 'tap_can.txt' };
const WATCH_MS = 60000;

const opts = args();
const { base, test, end } = await browserSuite(opts);
const native = path.resolve(opts.native);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vimbo-web-replay-'));

function keepShot(name, png) {
  if (process.env.VIMBO_WEB_SHOTS) fs.writeFileSync(path.join(process.env.VIMBO_WEB_SHOTS, name), png);
}

// `vimbo --verify` on a replay's text: its JSON line.
function verify(text, name) {
  const file = path.join(work, name);
  fs.writeFileSync(file, text);
  const r = spawnSync(native, ['--verify', file], { encoding: 'utf8', timeout: 30000 });
  assert.equal(r.status, 0, `vimbo --verify failed (${r.status}): ${r.stdout}${r.stderr}`);
  return JSON.parse(r.stdout.trim());
}

function header(text, key) {
  const m = text.match(new RegExp(`^${key}: (.*)$`, 'm'));
  return m ? m[1] : null;
}

// The replay of the page's run, recorded by the browser build.
let recorded = null;
await test("a run recorded in the page verifies natively to the run's score", async (page) => {
  await pageRun(page, base, RUN);
  recorded = await page.evaluate(() => localStorage.getItem('vimbo:last_run.replay'));
  assert.ok(recorded, 'the page kept no last_run.replay');
  const v = verify(recorded, 'browser.replay');
  assert.equal(v.ok, true);
  assert.equal(v.claimed_ok, true, JSON.stringify(v));
  assert.equal(v.score, Number(header(recorded, 'score')));
  assert.equal(v.score, 1, 'the tapped can');
  assert.equal(v.frames, Number(header(recorded, 'frames')));
});

await test("the page sends its record's replay and asks for a ticket, as the desktop does", async (page) => {
  // A scoreboard on the page's own site, played by routes: it takes replays.
  const origin = base.replace(/\/$/, '');
  const hex = (n) => 'a'.repeat(n);
  const settings = `[scoreboard]\nbase_url=${origin}\ntag_id=${hex(27)}\nhash_key=${hex(27)}\n` +
    `test_tag_id=${hex(24)}\ntest_hash_key=${hex(24)}\nconnectivity_host=localhost\n`;
  const posted = [];
  await page.route('**/page.json', (r) => r.fulfill({ contentType: 'application/json', body: '{"settings": true}' }));
  await page.route('**/settings.ini', (r) => r.fulfill({ contentType: 'text/plain', body: settings }));
  await page.route('https://localhost/**', (r) => r.fulfill({ status: 200, body: '' }));
  await page.route('**/handle_score.php?**', (r) => r.fulfill({ contentType: 'application/json',
    body: '{"status": 0, "replays": true}' }));
  await page.route('**/ticket', (r) => {
    posted.push({ path: '/ticket', body: r.request().postData() });
    return r.fulfill({ contentType: 'application/json', body: '{"ticket": "12345-9999999999-ab", "seed": "12345"}' });
  });
  await page.route('**/replay?tagid=*', (r) => {
    posted.push({ path: '/replay', body: r.request().postData(), type: r.request().headers()['content-type'] });
    return r.fulfill({ contentType: 'application/json', body: '{"status": 0, "verified": true, "score": 1}' });
  });
  await page.goto(`${base}index.html?nosw=1&frames=1`);
  await page.evaluate(() => localStorage.setItem('vimbo:vimbo_data_115.ini',
    '[player]\nplayername=WEB\n[scores]\nscore_http=0\n'));
  // The run, its score screen, and time for the service's answers to come.
  await pageRun(page, base, { ...RUN, script: 'record_to_score.txt', frames: 2400 });
  const replays = posted.filter((p) => p.path === '/replay');
  assert.equal(replays.length, 1, JSON.stringify(posted.map((p) => p.path)));
  const kept = await page.evaluate(() => localStorage.getItem('vimbo:last_run.replay'));
  assert.equal(replays[0].body, kept, 'the posted replay is the run kept');
  assert.match(replays[0].type, /^text\/plain/);
  assert.equal(verify(replays[0].body, 'posted.replay').claimed_ok, true);
  assert.ok(posted.some((p) => p.path === '/ticket'), 'a ticket was asked for');
});

// Serves `text` as the scoreboard's replay `id` on the page's own site.
async function serveReplay(page, id, text) {
  const asked = [];
  await page.route(`**/replay/${id}`, (route) => {
    asked.push(route.request().url());
    return route.fulfill({ status: 200, contentType: 'text/plain', body: text });
  });
  return asked;
}

async function watched(page) {
  await page.waitForFunction(() => window.VimboPage && VimboPage.done, null, { timeout: WATCH_MS });
  return page.evaluate(() => JSON.parse(VimboPage.report));
}

await test('a replay watched in the page plays to the native re-play, saves untouched', async (page) => {
  assert.ok(recorded, 'no recorded run (the test before failed)');
  const nat = verify(recorded, 'watched.replay');
  await page.goto(`${base}index.html?nosw=1&frames=1`);
  await page.evaluate(() => localStorage.setItem('vimbo:vimbo_data_115.ini', '[player]\nplayername=MINE\n'));
  const before = await page.evaluate(() => JSON.stringify(Object.entries(localStorage).sort()));
  const asked = await serveReplay(page, 41, recorded);
  const started = Date.now();
  await page.goto(`${base}?replay=41&nosw=1`);
  // At the game's speed: the tap, with the finger drawn, comes a second in.
  await page.waitForFunction(() => VimboPage.firstFrameMs !== null, null, { timeout: WATCH_MS });
  await page.waitForTimeout(1300);
  keepShot('replay_playing.png', await page.screenshot());
  const report = await watched(page);
  const took = Date.now() - started;
  assert.equal(report.ok, true, JSON.stringify(report));
  assert.equal(report.score, nat.score);
  assert.equal(report.frames, nat.frames);
  assert.equal(report.claimed_ok, true);
  assert.ok(took > (nat.frames / 30) * 1000 * 0.8, `played at the game's speed, not in ${took} ms`);
  assert.deepEqual(asked.map((u) => new URL(u).pathname), ['/replay/41']);
  await page.locator('#replay-note').waitFor({ state: 'visible', timeout: 10000 });
  assert.match(await page.locator('#replay-note p').textContent(), /\b1 PUNTO$/);
  keepShot('replay_end.png', await page.screenshot());
  const after = await page.evaluate(() => JSON.stringify(Object.entries(localStorage).sort()));
  assert.equal(after, before, "the player's saves are untouched");
});

await test("/play/?replay=ID, the scoreboard's link, plays the replay", async (page) => {
  assert.ok(recorded, 'no recorded run (the test before failed)');
  const asked = await serveReplay(page, 7, recorded);
  await page.goto(`${base}play/?replay=7&nosw=1`);
  await page.waitForFunction(() => window.VimboPage && VimboPage.firstFrameMs !== null, null,
                             { timeout: WATCH_MS });
  assert.equal(new URL(page.url()).pathname, '/');
  assert.equal(new URL(page.url()).searchParams.get('replay'), '7');
  assert.equal(asked.length, 1);
});

await test('"VER MI MEJOR PARTIDA" plays the best run over the game, which waits', async (page) => {
  assert.ok(recorded, 'no recorded run (the test before failed)');
  await page.goto(`${base}index.html?nosw=1&frames=1`);
  await page.evaluate((text) => localStorage.setItem('vimbo:best_run.replay', text), recorded);
  await page.goto(`${base}?nosw=1&seed=7&room=rm_stats&trace=1`);
  await page.waitForFunction(() => window.VimboPage && VimboPage.firstFrameMs !== null);
  await page.waitForTimeout(800);
  const before = await page.evaluate(() => JSON.stringify(Object.entries(localStorage).sort()));
  await page.mouse.click(240, 655);
  await page.waitForFunction(() => VimboPage.showingReplay, null, { timeout: 5000 });
  const trace = () => page.evaluate(() => VimboPage.game.UTF8ToString(VimboPage.game._vimbo_web_trace()));
  const held = (await trace()).length;
  await page.waitForTimeout(1300);
  keepShot('best_run_over_game.png', await page.screenshot());
  assert.equal((await trace()).length, held, 'the game waits while the replay plays');
  await page.keyboard.down('Backspace');
  await page.keyboard.up('Backspace');
  await page.waitForFunction(() => !VimboPage.showingReplay, null, { timeout: 5000 });
  // The game goes on: the back key now leaves the statistics.
  await page.keyboard.down('Backspace');
  await page.keyboard.up('Backspace');
  await page.waitForFunction((n) => VimboPage.game.UTF8ToString(VimboPage.game._vimbo_web_trace()).length > n,
                             held, { timeout: 5000 });
  const after = await page.evaluate(() => JSON.stringify(Object.entries(localStorage).sort()));
  assert.equal(after, before, "the player's saves are untouched");
});

// What cannot be watched: a clear line on the page in Spanish (`said`),
// nothing played; the page's report keeps the reader's English (`error`).
const REFUSED = [
  { name: 'a text that is no replay', text: 'hello\n', said: /Esto no es una repetición del juego\./,
    error: /header line 1/ },
  { name: 'a replay of other rules', edit: (t) => t.replace(/^rules: .*$/m, 'rules: 0123456789abcdef'),
    said: /Esta repetición es de otra versión del juego\./, error: /rules "0123456789abcdef"/ },
  { name: 'a replay with a broken input line', edit: (t) => `${t}12 jump\n`,
    said: /Esta repetición está dañada\./, error: /line/ },
  { name: 'a replay of ten million frames', edit: (t) => t.replace(/^frames: .*$/m, 'frames: 10000000'),
    said: /Esta repetición dura más de una hora\./, error: /an hour/ },
  { name: 'a replay of another site', address: 'http://127.0.0.2:9/x.replay',
    said: /Solo se pueden ver repeticiones de este mismo sitio\./ },
  { name: 'an unknown number', id: 99, status: 404, said: /No existe ninguna repetición con ese número\./ },
];
for (const c of REFUSED) {
  await test(`${c.name} is not watched and says why`, async (page) => {
    const asked = [];
    await page.route('**/*.replay', (r) => { asked.push(r.request().url()); return r.abort(); });
    let address = c.address;
    if (!address) {
      const id = c.id || 5;
      address = String(id);
      const body = c.text || (c.edit ? c.edit(recorded) : '');
      await page.route(`**/replay/${id}`, (r) => r.fulfill({ status: c.status || 200, body }));
    }
    await page.goto(`${base}?replay=${encodeURIComponent(address)}&nosw=1`);
    const report = await watched(page);
    assert.equal(report.ok, false);
    const note = await page.locator('#replay-note p').textContent();
    assert.match(note, /No se puede ver esta partida/);
    assert.match(note, c.said);
    assert.doesNotMatch(note, /\b(the|is|not|replay|header|frames?)\b/, 'no English on the page');
    if (c.error) assert.match(report.error, c.error);
    assert.deepEqual(asked, [], 'nothing asked of another site');
    if (c.error && c.error.source.includes('rules')) keepShot('replay_refused.png', await page.screenshot());
  });
}

await end();
