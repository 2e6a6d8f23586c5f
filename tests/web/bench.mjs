// The browser version's measured goals, beside the native figures:
//  - the first touchable frame after the page starts loading from a local
//    server that compresses (goal: at most 1.5 s), and what was downloaded
//    before it (goal: at most 2 MB compressed; the sounds come after);
//  - the synthesizer's time to render every sound in the page's workers;
//  - frame logic: the benchmark's player in the same scene, browser against
//    native (goal: within 2x).
// usage: node bench.mjs --web build/web --bench build/release/vimbo_logic_bench [--chromium PATH]
import { spawnSync } from 'node:child_process';
import path from 'node:path';

import { args, launchChromium, serve } from './harness.mjs';

const LOADS = 5;
const BENCH_FRAMES = 1000000;
const FIRST_FRAME_GOAL_MS = 1500;
const DOWNLOAD_GOAL_BYTES = 2 * 1024 * 1024;
const LOGIC_GOAL_RATIO = 2;

const opts = args();
const browser = await launchChromium(opts.chromium || '/usr/bin/chromium');
if (!browser) {
  console.error('bench.mjs: playwright-core is not installed in tests/web (./run test installs it)');
  process.exit(2);
}
const { server, base } = await serve(path.resolve(opts.web));

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const firsts = [], bytes = [], synth = [];
for (let i = 0; i < LOADS; ++i) {
  const context = await browser.newContext({ viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.6 });
  const page = await context.newPage();
  await page.goto(`${base}?nosw=1`);
  await page.waitForFunction(() => window.VimboPage && VimboPage.firstFrameMs !== null, null, { timeout: 30000 });
  const r = await page.evaluate(() => {
    const t = VimboPage.firstFrameMs;
    const entries = performance.getEntriesByType('resource').concat(performance.getEntriesByType('navigation'));
    const before = entries.filter((e) => e.responseEnd <= t).reduce((n, e) => n + e.transferSize, 0);
    return { first: t, before };
  });
  firsts.push(r.first);
  bytes.push(r.before);
  if (i === 0) {
    await page.waitForFunction(() => VimboPage.synthMs !== null, null, { timeout: 120000 });
    synth.push(await page.evaluate(() => VimboPage.synthMs));
  }
  await context.close();
}

const context = await browser.newContext();
const page = await context.newPage();
await page.goto(`${base}?nosw=1&seed=1&room=rm_game&bench=${BENCH_FRAMES}`);
await page.waitForFunction(() => window.VimboPage && VimboPage.done, null, { timeout: 120000 });
const web = JSON.parse(await page.evaluate(() => VimboPage.report));
await context.close();

const nat = spawnSync(path.resolve(opts.bench), [String(BENCH_FRAMES)], { encoding: 'utf8' });
const nativeUs = nat.status === 0 ? JSON.parse(nat.stdout).us_per_frame : NaN;

server.close();
await browser.close();

const ff = median(firsts), dl = median(bytes), ratio = web.us_per_frame / nativeUs;
const verdict = (ok) => (ok ? 'met' : 'MISSED');
console.log(`first touchable frame: median ${ff.toFixed(0)} ms of ${LOADS} loads (goal ${FIRST_FRAME_GOAL_MS} ms: ${verdict(ff <= FIRST_FRAME_GOAL_MS)})`);
console.log(`downloaded before it: ${(dl / 1024).toFixed(0)} KiB compressed (goal 2048 KiB: ${verdict(dl <= DOWNLOAD_GOAL_BYTES)})`);
console.log(`every sound synthesized in the page's workers: ${(synth[0] / 1000).toFixed(1)} s after the first frame`);
console.log(`frame logic, the benchmark's player on rm_game: browser ${web.us_per_frame.toFixed(1)} us/frame, native ${nativeUs.toFixed(1)} us/frame, ratio ${ratio.toFixed(2)} (goal ${LOGIC_GOAL_RATIO}: ${verdict(ratio <= LOGIC_GOAL_RATIO)})`);
process.exit(ff <= FIRST_FRAME_GOAL_MS && dl <= DOWNLOAD_GOAL_BYTES && ratio <= LOGIC_GOAL_RATIO ? 0 : 1);
