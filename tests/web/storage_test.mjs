// The browser's saved files under stress: a full storage, two tabs of the
// game at once, and stored values that no file on the desktop could hold
// as text (a NUL byte, a lone surrogate). Each keeps what the player had.
//
// usage: node storage_test.mjs --web build/web --chromium /usr/bin/chromium
// Exits 77 (skipped) when playwright-core is not installed in tests/web.
import assert from 'node:assert/strict';
import path from 'node:path';

import { args, launchChromium, pageRun, serve, suite } from './harness.mjs';

const SKIPPED = 77;
const STATS = 'vimbo:stats_115.ini';
// A lost run: its end counts one more game in the statistics.
const LOST_RUN = { seed: 7, room: 'rm_game', frames: 240, script: 'none.txt' };
const WAIT = { timeout: 60000 };

const opts = args();
const browser = await launchChromium(opts.chromium || '/usr/bin/chromium');
if (!browser) {
  console.log('skipped: playwright-core is not installed in tests/web (./run test installs it)');
  process.exit(SKIPPED);
}
const { server, base } = await serve(path.resolve(opts.web));
const { test, end } = suite(browser, server);

// Puts values in the page's storage before the game reads it.
async function store(page, entries) {
  await page.goto(`${base}index.html?nosw=1&frames=1`);
  await page.waitForFunction(() => window.VimboPage && VimboPage.done, null, WAIT);
  await page.evaluate((e) => {
    localStorage.clear();
    for (const [k, v] of Object.entries(e)) localStorage.setItem(k, v);
  }, entries);
}

function stored(page, key) {
  return page.evaluate((k) => localStorage.getItem(k), key);
}

function statsWith(games, deathStats) {
  return `[game_stats]\ntotalgames=${games}\ntotalpoints=7\n[death_stats]\n${deathStats}`;
}

// ------------------------------------------------------------ a full storage
await test('a full storage keeps the damaged original: no copy, no overwrite', async (page) => {
  const damaged = statsWith(5, 'counter_can=3\n' + 'x'.repeat(4000) + '\n');
  await store(page, { [STATS]: damaged });
  // Fills the storage to its last character.
  await page.evaluate(() => {
    let size = 1 << 20;
    for (let i = 0; size >= 1; ) {
      try { localStorage.setItem(`filler:${i}`, 'f'.repeat(size)); ++i; } catch (e) { size >>= 1; }
    }
  });
  const full = await pageRun(page, base, LOST_RUN);
  assert.ok(await stored(page, STATS) === damaged, 'the damaged original is as it was');
  assert.equal(await stored(page, `${STATS}.damaged`), null);
  const said = full.console.filter((l) => /stats_115\.ini.*could not be (kept|stored)/.test(l));
  assert.ok(said.length >= 1, `nothing said about it: ${JSON.stringify(full.console)}`);
  // With room again, the copy goes in first and the file is replaced.
  await page.evaluate(() => {
    for (const k of Object.keys(localStorage)) if (k.startsWith('filler:')) localStorage.removeItem(k);
  });
  await pageRun(page, base, LOST_RUN);
  assert.equal(await stored(page, `${STATS}.damaged`), damaged);
  assert.match(await stored(page, STATS), /^totalgames=6$/m);
});

// ------------------------------------------------------------ two tabs
await test('two tabs never lose a game: one plays, the other offers to take over', async (page, context) => {
  await store(page, { [STATS]: statsWith(10, 'counter_can=3\n') });
  const q = new URLSearchParams({ seed: '7', frames: '240', nosw: '1', room: 'rm_game',
                                  script: 'scripts/none.txt' });
  const other = await context.newPage();
  await page.goto(`${base}?${q}`);
  await other.goto(`${base}?${q}`);
  await page.waitForFunction(() => VimboPage.done, null, WAIT);
  const notice = '#elsewhere:not([hidden])';
  await other.waitForSelector(notice, WAIT);
  assert.equal(await other.evaluate(() => VimboPage.done), false, 'the second tab waits its turn');
  assert.match(await stored(page, STATS), /^totalgames=11$/m);
  await other.click(`${notice} button`);
  await other.waitForFunction(() => VimboPage.done, null, WAIT);
  await page.waitForSelector(notice, WAIT);
  assert.match(await stored(other, STATS), /^totalgames=12$/m, 'both games are counted');
  assert.match(await page.textContent(notice), /otra pestaña/);
});

// ------------------------------------------------------------ odd values
const ODD_VALUES = [
  { what: 'a NUL byte', death: 'counter_eyes=2\u0000\ncounter_timer=4\n', says: /contains NUL bytes \(line 6\)/ },
  { what: 'a lone surrogate', death: 'counter_eyes=\uD800\ncounter_timer=4\n', says: /is not UTF-8 text \(line 6\)/ },
];
for (const odd of ODD_VALUES) {
  await test(`a stored value with ${odd.what} is damaged: the rest is read and the original kept`, async (page) => {
    const original = statsWith(5, 'counter_can=3\n' + odd.death);
    await store(page, { [STATS]: original });
    const run = await pageRun(page, base, LOST_RUN);
    const lines = run.console.filter((l) => l.includes('stats_115.ini') && l.includes('damaged:'));
    assert.equal(lines.length, 1, `console lines about the file: ${JSON.stringify(run.console)}`);
    assert.match(lines[0], odd.says);
    const now = await stored(page, STATS);
    assert.match(now, /^totalgames=6$/m);
    assert.match(now, /^counter_timer=4$/m, 'the keys past the odd line are read');
    assert.equal(await stored(page, `${STATS}.damaged`), original, 'the original is kept exactly');
  });
}

await end();
