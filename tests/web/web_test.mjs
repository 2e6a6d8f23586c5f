// The browser version against the native one, in Debian's headless
// chromium: scripted runs give the native trace line for line, every screen
// looks like the native software-rendered picture, real pointer events land
// on the right field point at the letterboxed scale, a reload keeps the
// saves and a damaged stored save opens with the defaults.
//
// usage: node web_test.mjs --web build/web --native build/release/vimbo --chromium /usr/bin/chromium
//        [--part traces|looks|page]   (only that part; every part without it)
// Exits 77 (skipped) when playwright-core is not installed in tests/web.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { args, launchChromium, nativeRun, pageRun, serve, suite } from './harness.mjs';

const SKIPPED = 77;
// Screens photographed in both builds, at a frame where their opening
// animation has settled.
const SCREENS = ['rm_title', 'rm_menu', 'rm_game', 'rm_score', 'rm_stats', 'rm_music',
                 'rm_tutorial', 'rm_minigames', 'rm_credits'];
const SHOT_FRAME = 45;
// The rasterizers differ (nanosvg and SDL_ttf against Skia): a pixel counts
// as different when a channel is off by more than this, and only a small
// share of them may be.
const CHANNEL_SLACK = 64;
const MAX_DIFFERENT_SHARE = 0.08;
const MAX_MEAN_DIFFERENCE = 10;

const opts = args();
const browser = await launchChromium(opts.chromium || '/usr/bin/chromium');
if (!browser) {
  console.log('skipped: playwright-core is not installed in tests/web (./run test installs it)');
  process.exit(SKIPPED);
}
const { server, base } = await serve(path.resolve(opts.web));
const native = path.resolve(opts.native);
const { part, test, end } = suite(browser, server, opts.part || '');

function saveDir() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'vimbo-saves-'));
}

function expectSameTrace(web, nat) {
  const a = web.trim().split('\n');
  const b = nat.trim().split('\n');
  for (let i = 0; i < Math.max(a.length, b.length); ++i) {
    assert.equal(a[i], b[i], `trace line ${i + 1} differs`);
  }
}

// ------------------------------------------------------------ traces
part('traces');
const RUNS = [
  { name: 'a tapped can', seed: 7, room: 'rm_game', frames: 90, script: 'tap_can.txt' },
  { name: 'a lost run', seed: 7, room: 'rm_game', frames: 240, script: 'none.txt' },
  { name: "the menu's gates", seed: 3, room: 'rm_menu', frames: 80, script: 'menu_gates.txt' },
];
for (const run of RUNS) {
  await test(`trace of ${run.name} equals the native trace`, async (page) => {
    const nat = nativeRun(native, { ...run, saveDir: saveDir() });
    const web = await pageRun(page, base, run);
    expectSameTrace(web.trace, nat.trace);
  });
}

await test('an English phone that asks for calm buzzes and keeps the native trace', async (page, context) => {
  await context.addInitScript(() => {
    window.buzzes = [];
    navigator.vibrate = (ms) => { window.buzzes.push(ms); return true; };
  });
  // The can is tapped, the next piece is missed at frame 483.
  const run = { seed: 7, room: 'rm_game', frames: 500, script: 'tap_can.txt' };
  const nat = nativeRun(native, { ...run, saveDir: saveDir() });
  const web = await pageRun(page, base, run);
  expectSameTrace(web.trace, nat.trace);
  const buzzes = await page.evaluate(() => window.buzzes);
  assert.deepEqual(buzzes, [25, 180], 'a short buzz for the can, a long one for the lost run');
}, { locale: 'en-US', reducedMotion: 'reduce', hasTouch: true, isMobile: true });

await test('a save read back after a reload gives the native trace', async (page) => {
  const dir = saveDir();
  const first = { seed: 7, room: 'rm_game', frames: 240, script: 'none.txt' };
  const again = { seed: 7, room: 'rm_stats', frames: 20, script: 'none.txt' };
  nativeRun(native, { ...first, saveDir: dir });
  const nat = nativeRun(native, { ...again, saveDir: dir });
  await pageRun(page, base, first);
  const stored = await page.evaluate(() => localStorage.getItem('vimbo:stats_115.ini'));
  assert.match(stored || '', /totalgames=1/, 'the lost run was stored');
  const web = await pageRun(page, base, again);  // a new load of the page
  expectSameTrace(web.trace, nat.trace);
  assert.match(web.trace, /"totalgames":1/);
});

await test('a damaged stored save opens with what can be read and one console line', async (page) => {
  const damaged = '[player\nplayername=ZZZZZ\n{{{ not an INI file';
  const dir = saveDir();
  fs.writeFileSync(path.join(dir, 'vimbo_data_115.ini'), damaged);
  const run = { seed: 5, room: 'rm_menu', frames: 20, script: 'none.txt' };
  const nat = nativeRun(native, { ...run, saveDir: dir });
  await page.goto(`${base}index.html?nosw=1&frames=1`);
  await page.evaluate((text) => localStorage.setItem('vimbo:vimbo_data_115.ini', text), damaged);
  const web = await pageRun(page, base, run);
  expectSameTrace(web.trace, nat.trace);
  const lines = web.console.filter((l) => l.includes('vimbo_data_115.ini'));
  assert.equal(lines.length, 1, `console lines about the file: ${JSON.stringify(lines)}`);
  assert.match(lines[0], /is damaged: .*the keys that can still be read are used/);
  assert.doesNotMatch(web.trace, /ZZZZZ/, "nothing under the broken header was read");
});

await test('a damaged stored save that is replaced stays in the storage beside it', async (page) => {
  const damaged = 'totalgames=5\n{{{ not an INI file';
  await page.goto(`${base}index.html?nosw=1&frames=1`);
  await page.evaluate((text) => localStorage.setItem('vimbo:stats_115.ini', text), damaged);
  await pageRun(page, base, { seed: 7, room: 'rm_game', frames: 240, script: 'none.txt' });
  const [kept, stored] = await page.evaluate(() => [
    localStorage.getItem('vimbo:stats_115.ini.damaged'),
    localStorage.getItem('vimbo:stats_115.ini'),
  ]);
  assert.equal(kept, damaged, 'the damaged file is kept as it was');
  assert.match(stored || '', /^totalgames=\d+$/m, 'the lost run was stored');
});

// ------------------------------------------------------------ pictures
// Compares two PNG data URLs in the page: the share of pixels off by more
// than the slack, and the mean difference per channel.
async function compare(page, a, b) {
  return page.evaluate(async ([x, y]) => {
    const load = async (src) => {
      const img = new Image();
      img.src = src;
      await img.decode();
      const c = new OffscreenCanvas(img.width, img.height);
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, img.width, img.height);
    };
    const [p, q] = [await load(x), await load(y)];
    if (p.width !== q.width || p.height !== q.height) return { size: false };
    let off = 0, sum = 0;
    for (let i = 0; i < p.data.length; i += 4) {
      let worst = 0;
      for (let k = 0; k < 3; ++k) {
        const d = Math.abs(p.data[i + k] - q.data[i + k]);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst > 64) ++off;
    }
    const pixels = p.width * p.height;
    return { size: true, share: off / pixels, mean: sum / (pixels * 3) };
  }, [a, b]);
}

part('looks');
await test('every screen looks like the native software-rendered picture', async (page) => {
  const report = [];
  for (const room of SCREENS) {
    const run = { seed: 11, room, frames: SHOT_FRAME + 1, script: 'none.txt', shots: [SHOT_FRAME] };
    const nat = nativeRun(native, { ...run, saveDir: saveDir() });
    const web = await pageRun(page, base, run);
    const png = 'data:image/png;base64,' + fs.readFileSync(nat.shots[SHOT_FRAME]).toString('base64');
    const d = await compare(page, web.shots[SHOT_FRAME], png);
    assert.ok(d.size, `${room}: the pictures differ in size`);
    report.push(`${room} ${(d.share * 100).toFixed(2)}% off, mean ${d.mean.toFixed(2)}`);
    if (process.env.VIMBO_WEB_SHOTS) {
      fs.writeFileSync(path.join(process.env.VIMBO_WEB_SHOTS, `${room}-web.png`),
                       Buffer.from(web.shots[SHOT_FRAME].split(',')[1], 'base64'));
      fs.copyFileSync(nat.shots[SHOT_FRAME], path.join(process.env.VIMBO_WEB_SHOTS, `${room}-native.png`));
    }
    assert.ok(d.share <= MAX_DIFFERENT_SHARE && d.mean <= MAX_MEAN_DIFFERENCE,
              `${room} differs too much from the native picture: ${report.at(-1)}`);
  }
  console.log('     ' + report.join('\n     '));
});

// ------------------------------------------------------------ input
part('page');
// The field letterboxed in a wide and in a tall window: a click at the
// screen point of a field point reaches the game as that field point, and a
// click on the first can of a run taps it.
for (const viewport of [{ width: 1000, height: 900 }, { width: 400, height: 900 }]) {
  await test(`pointer events at the letterboxed scale (${viewport.width}x${viewport.height})`, async (page) => {
    await page.setViewportSize(viewport);
    await page.goto(`${base}?nosw=1&seed=7&room=rm_game&trace=1`);
    await page.waitForFunction(() => window.VimboPage && VimboPage.firstFrameMs !== null);
    const box = await page.locator('#field').boundingBox();
    const scale = Math.min(viewport.width / 480, viewport.height / 800);
    assert.ok(Math.abs(box.width - 480 * scale) < 1 && Math.abs(box.height - 800 * scale) < 1);
    assert.ok(Math.abs(box.x - (viewport.width - box.width) / 2) < 1);
    assert.ok(Math.abs(box.y - (viewport.height - box.height) / 2) < 1);
    const at = (fx, fy) => [box.x + (fx * box.width) / 480, box.y + (fy * box.height) / 800];
    await page.mouse.click(...at(100, 200));
    const touch = await page.evaluate(() => VimboPage.lastTouch);
    assert.ok(Math.abs(touch.x - 100) < 0.5 && Math.abs(touch.y - 200) < 0.5, JSON.stringify(touch));
    const trace = () => page.evaluate(() => VimboPage.game.UTF8ToString(VimboPage.game._vimbo_web_trace()));
    await page.waitForFunction(() => /"kind":"game_can"/.test(
      VimboPage.game.UTF8ToString(VimboPage.game._vimbo_web_trace())), null, { timeout: 10000 });
    await page.mouse.click(...at(240, 540));
    // The popup comes in the frame after the tap; a loaded machine may take a while to draw it.
    await page.waitForFunction(() => /"ev":"create","kind":"game_points_plus1"/.test(
      VimboPage.game.UTF8ToString(VimboPage.game._vimbo_web_trace())), null, { timeout: 5000 })
      .catch(() => {});
    assert.match(await trace(), /"ev":"create","kind":"game_points_plus1"/, 'the can was not tapped');
  });
}

await test('the page does not scroll or zoom and sends the hidden page as a pause', async (page) => {
  await page.goto(`${base}?nosw=1&seed=7&room=rm_game&trace=1`);
  await page.waitForFunction(() => window.VimboPage && VimboPage.firstFrameMs !== null);
  const viewport = await page.evaluate(() => document.querySelector('meta[name=viewport]').content);
  assert.match(viewport, /user-scalable=no/);
  const style = await page.evaluate(() => getComputedStyle(document.body).touchAction);
  assert.equal(style, 'none');
  await page.evaluate(() => window.dispatchEvent(new Event('blur')));
  await page.waitForFunction(() => /"kind":"master_pause"/.test(
    VimboPage.game.UTF8ToString(VimboPage.game._vimbo_web_trace())));
});

await test('the app installs: a manifest and a service worker that plays offline', async (page, context) => {
  await page.goto(`${base}?seed=7`);
  const manifest = await page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.json()));
  assert.equal(manifest.orientation, 'portrait');
  assert.equal(manifest.display, 'fullscreen');
  assert.ok(manifest.icons.some((i) => i.sizes === '512x512'));
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null || caches.keys().then((k) => k.length > 0));
  await page.waitForTimeout(500);
  await context.setOffline(true);
  await page.reload();
  await page.waitForFunction(() => window.VimboPage && VimboPage.firstFrameMs !== null, null, { timeout: 10000 });
});

// ------------------------------------------------------------ what the page downloads and keeps
const PHONE = { viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.6 };

await test('the synthesizer and each font file are downloaded once; a picture when it is drawn', async (page) => {
  const asked = [];
  page.on('request', (r) => asked.push(new URL(r.url()).pathname));
  await page.goto(`${base}?nosw=1&seed=7`);
  await page.waitForFunction(() => window.VimboPage && VimboPage.firstFrameMs !== null);
  const beforeFirstFrame = asked.filter((p) => p.startsWith('/sprites/')).length;
  await page.waitForFunction(() => VimboPage.synthMs !== null, null, { timeout: 60000 });
  const count = (p) => asked.filter((a) => a === p).length;
  assert.equal(count('/vimbo_synth.wasm'), 1, JSON.stringify(asked));
  const fonts = asked.filter((p) => p.startsWith('/fonts/'));
  assert.deepEqual(fonts, [...new Set(fonts)], 'no font file twice');
  const files = new Set(Object.values(await page.evaluate(() => fetch('fonts.json').then((r) => r.json()))));
  assert.equal(fonts.length, files.size);
  const sprites = await page.evaluate(() => fetch('sprites.json').then((r) => r.json()));
  assert.ok(beforeFirstFrame > 0 && beforeFirstFrame < sprites.length / 4,
            `${beforeFirstFrame} of ${sprites.length} pictures before the first frame`);
}, PHONE);

await test('the pictures made ahead stay within their budget', async (page) => {
  await page.goto(`${base}?nosw=1&seed=7`);
  await page.waitForFunction(() => window.VimboPage && VimboPage.firstFrameMs !== null);
  // Ahead until the budget is full (or every picture is in).
  let last = -1;
  for (let now = 0; now !== last; await page.waitForTimeout(1500)) {
    last = now;
    now = (await page.evaluate(() => VimboPage.picturesHeld())).bytes;
  }
  const held = await page.evaluate(() => VimboPage.picturesHeld());
  assert.ok(held.bytes > held.budget / 2, `pictures are made ahead: ${held.bytes} bytes`);
  // The last one may go past the budget; the field's size at most.
  assert.ok(held.bytes <= held.budget + 1248 * 2080 * 4, `${held.bytes} bytes held, budget ${held.budget}`);
}, PHONE);

await test('the second visit synthesizes no sound again: the offline copy keeps those of the first', async (page) => {
  await page.goto(base);
  await page.waitForFunction(() => window.VimboPage && VimboPage.synthMs !== null, null, { timeout: 60000 });
  const first = await page.evaluate(() => VimboPage.synthesized);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForTimeout(1500);  // the storage's last writes
  await page.reload();
  await page.waitForFunction(() => window.VimboPage && VimboPage.synthMs !== null, null, { timeout: 60000 });
  const second = await page.evaluate(() => ({ synthesized: VimboPage.synthesized, kept: VimboPage.soundsKept }));
  assert.ok(first > 0);
  assert.deepEqual(second, { synthesized: first, kept: first });
});

// ------------------------------------------------------------ the page around the game
function keepShot(name, png) {
  if (process.env.VIMBO_WEB_SHOTS) fs.writeFileSync(path.join(process.env.VIMBO_WEB_SHOTS, name), png);
}

await test('yes to leaving shows a farewell whose button starts the game again', async (page) => {
  await page.goto(`${base}?nosw=1&seed=7&room=rm_menu&trace=1`);
  await page.waitForFunction(() => window.VimboPage && VimboPage.firstFrameMs !== null);
  const box = await page.locator('#field').boundingBox();
  const at = (fx, fy) => [box.x + (fx * box.width) / 480, box.y + (fy * box.height) / 800];
  await page.waitForTimeout(600);  // the menu's buttons are up
  await page.keyboard.down('Backspace');
  await page.waitForTimeout(100);
  await page.keyboard.up('Backspace');
  await page.waitForFunction(() => /"kind":"exit_yes"/.test(
    VimboPage.game.UTF8ToString(VimboPage.game._vimbo_web_trace())));
  assert.ok(await page.locator('#farewell').isHidden());
  await page.mouse.click(...at(190, 500));
  await page.waitForFunction(() => VimboPage.done);
  await page.locator('#farewell').waitFor({ state: 'visible' });
  keepShot('farewell.png', await page.screenshot());
  await page.locator('#farewell button').click();
  await page.waitForFunction(() => window.VimboPage && !VimboPage.done && VimboPage.firstFrameMs !== null,
                             null, { timeout: 15000 });
  assert.ok(await page.locator('#farewell').isHidden());
});

await test('on a tall phone the bands show the screen, darkened and blurred, not black', async (page) => {
  await page.setViewportSize({ width: 390, height: 844 });
  await page.goto(`${base}?nosw=1&seed=7&room=rm_menu`);
  await page.waitForFunction(() => window.VimboPage && VimboPage.firstFrameMs !== null);
  await page.waitForTimeout(800);
  const field = await page.locator('#field').boundingBox();
  const back = await page.locator('#backdrop').boundingBox();
  assert.ok(field.y > 90, `the bands are there: the field starts at ${field.y}`);
  assert.ok(back.x <= 0 && back.y <= 0 && back.x + back.width >= 390 && back.y + back.height >= 844,
            `the copy covers the window: ${JSON.stringify(back)}`);
  // What the bands show, as the page draws it: the screen's own colours,
  // darker than the field itself.
  const [copy, screen] = await page.evaluate(() => {
    const mean = (c) => {
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      let sum = 0;
      for (let i = 0; i < d.length; i += 4) sum += d[i] + d[i + 1] + d[i + 2];
      return sum / (d.length / 4) / 3;
    };
    const small = document.createElement('canvas');
    small.width = 48;
    small.height = 80;
    small.getContext('2d').drawImage(document.getElementById('field'), 0, 0, 48, 80);
    return [mean(document.getElementById('backdrop')), mean(small)];
  });
  assert.ok(copy > 10, `the copy is not black (mean ${copy.toFixed(1)})`);
  assert.ok(copy < screen * 0.8, `the copy is darker than the screen (${copy.toFixed(1)}, ${screen.toFixed(1)})`);
  keepShot('tall_phone.png', await page.screenshot());
});

await test('without a settings.ini the page asks for none and warns of nothing', async (page) => {
  const asked = [];
  const warnings = [];
  page.on('request', (r) => asked.push(new URL(r.url()).pathname));
  page.on('console', (m) => { if (m.type() === 'warning' || m.type() === 'error') warnings.push(m.text()); });
  await page.goto(`${base}?nosw=1&seed=7&room=rm_clues&trace=1`);
  await page.waitForFunction(() => window.VimboPage && VimboPage.firstFrameMs !== null);
  await page.waitForTimeout(300);
  assert.ok(asked.includes('/page.json'), JSON.stringify(asked));
  assert.ok(!asked.some((p) => p.endsWith('/settings.ini')), JSON.stringify(asked));
  assert.deepEqual(warnings.filter((w) => /settings|scoreboard/i.test(w)), []);
  // The sheet shows the game alone: no test console.
  const trace = await page.evaluate(() => VimboPage.game.UTF8ToString(VimboPage.game._vimbo_web_trace()));
  assert.doesNotMatch(trace, /scoreboard_console/);
});

await end();
