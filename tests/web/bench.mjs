// The browser version's measured goals, beside the native figures:
//  - the first touchable frame after the page starts loading from a local
//    server that compresses (goal: at most 1.5 s), and what was downloaded
//    before it (goal: at most 2 MB compressed; the sounds come after);
//  - the synthesizer's time to render every sound in the page's workers;
//  - frame logic: the benchmark's player in the same scene, browser against
//    native (goal: within 2x);
//  - the second visit: the sounds taken from the browser's storage (goal:
//    none synthesized again) and what reached the server (goal: nothing
//    downloaded again; the offline copy serves it);
//  - Lighthouse 12's mobile figures with its default settings (simulated 4x
//    slower processor and slow 4G): total blocking time (goal: at most
//    200 ms), long tasks after the first frame (goal: none over 50 ms), time
//    to interactive (goal: at most 3 s) and the performance score (goal: at
//    least 0.95).
// usage: node bench.mjs --web build/web --bench build/release/vimbo_logic_bench [--chromium PATH]
//        [--long-tasks 1] [--lighthouse FILE]
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';

import { args, launchChromium, serve } from './harness.mjs';

const LOADS = 5;
const BENCH_FRAMES = 1000000;
const FIRST_FRAME_GOAL_MS = 1500;
const DOWNLOAD_GOAL_BYTES = 2 * 1024 * 1024;
const LOGIC_GOAL_RATIO = 2;
const BLOCKING_GOAL_MS = 200;
const LONG_TASK_GOAL_MS = 50;
const INTERACTIVE_GOAL_MS = 3000;
const SCORE_GOAL = 0.95;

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

// Two visits in one profile, the offline copy on: the second one's work.
const visits = await browser.newContext({ viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.6 });
const visit = await visits.newPage();
let fromNetwork = 0;
visit.on('response', (r) => { if (!r.fromServiceWorker()) fromNetwork += 1; });
const visitOnce = async () => {
  await visit.waitForFunction(() => window.VimboPage && VimboPage.synthMs !== null, null, { timeout: 180000 });
  return visit.evaluate(() => ({ synthesized: VimboPage.synthesized, kept: VimboPage.soundsKept, ms: VimboPage.synthMs }));
};
await visit.goto(base);
const firstVisit = await visitOnce();
await visit.evaluate(() => navigator.serviceWorker && navigator.serviceWorker.ready);
await visit.waitForTimeout(2000);  // the storage's last writes
fromNetwork = 0;
await visit.reload();
const secondVisit = await visitOnce();
const secondNetwork = fromNetwork;
await visits.close();

const context = await browser.newContext();
const page = await context.newPage();
await page.goto(`${base}?nosw=1&seed=1&room=rm_game&bench=${BENCH_FRAMES}`);
await page.waitForFunction(() => window.VimboPage && VimboPage.done, null, { timeout: 120000 });
const web = JSON.parse(await page.evaluate(() => VimboPage.report));
await context.close();

const nat = spawnSync(path.resolve(opts.bench), [String(BENCH_FRAMES)], { encoding: 'utf8' });
const nativeUs = nat.status === 0 ? JSON.parse(nat.stdout).us_per_frame : NaN;

// Lighthouse in a chromium of its own (as root, chromium runs only without
// its sandbox).
const root = process.getuid && process.getuid() === 0;
const chrome = await chromeLauncher.launch({
  chromePath: opts.chromium || '/usr/bin/chromium',
  chromeFlags: ['--headless=new', ...(root ? ['--no-sandbox'] : [])],
});
const run = await lighthouse(`${base}?nosw=1`, { port: chrome.port, output: 'json', logLevel: 'error', onlyCategories: ['performance'] });
await chrome.kill();
const lh = run.lhr;
// --lighthouse FILE: Lighthouse's report in FILE and its trace in FILE.trace.json.
if (opts.lighthouse) {
  fs.writeFileSync(opts.lighthouse, JSON.stringify(lh));
  fs.writeFileSync(`${opts.lighthouse}.trace.json`, JSON.stringify(run.artifacts.Trace));
}
const audit = (id) => lh.audits[id] || {};
const painted = audit('first-contentful-paint').numericValue || 0;
// Lighthouse's own script (_lighthouse-eval.js) is not the page's work.
const longTasks = ((audit('long-tasks').details || {}).items || [])
  .filter((t) => t.startTime >= painted && !/_lighthouse-eval/.test(t.url));
const longest = longTasks.reduce((m, t) => Math.max(m, t.duration), 0);
// --long-tasks 1: each long task after the first frame, with its script.
if (opts['long-tasks']) {
  for (const t of longTasks) console.log(`  long task at ${t.startTime.toFixed(0)} ms: ${t.duration.toFixed(0)} ms, ${t.url}`);
  const breakdown = ((audit('mainthread-work-breakdown').details || {}).items || []);
  for (const b of breakdown) console.log(`  main thread: ${b.groupLabel || b.group} ${b.duration.toFixed(0)} ms`);
}
const lhFigures = {
  blocking: audit('total-blocking-time').numericValue,
  interactive: audit('interactive').numericValue,
  score: lh.categories.performance.score,
  longest,
  over: longTasks.filter((t) => t.duration > LONG_TASK_GOAL_MS).length,
};

server.close();
await browser.close();

const ff = median(firsts), dl = median(bytes), ratio = web.us_per_frame / nativeUs;
const verdict = (ok) => (ok ? 'met' : 'MISSED');
console.log(`first touchable frame: median ${ff.toFixed(0)} ms of ${LOADS} loads (goal ${FIRST_FRAME_GOAL_MS} ms: ${verdict(ff <= FIRST_FRAME_GOAL_MS)})`);
console.log(`downloaded before it: ${(dl / 1024).toFixed(0)} KiB compressed (goal 2048 KiB: ${verdict(dl <= DOWNLOAD_GOAL_BYTES)})`);
console.log(`every sound synthesized in the page's workers: ${(synth[0] / 1000).toFixed(1)} s after the first frame`);
console.log(`frame logic, the benchmark's player on rm_game: browser ${web.us_per_frame.toFixed(1)} us/frame, native ${nativeUs.toFixed(1)} us/frame, ratio ${ratio.toFixed(2)} (goal ${LOGIC_GOAL_RATIO}: ${verdict(ratio <= LOGIC_GOAL_RATIO)})`);
// Every sound of the first visit must come back from the storage: one
// missing from it counts with those synthesized again.
const resynthesized = Math.max(secondVisit.synthesized - secondVisit.kept, firstVisit.synthesized - secondVisit.kept);
console.log(`first visit: ${firstVisit.synthesized} sounds synthesized in ${(firstVisit.ms / 1000).toFixed(1)} s`);
console.log(`second visit: ${secondVisit.kept} of ${firstVisit.synthesized} sounds from the browser's storage in ${(secondVisit.ms / 1000).toFixed(2)} s, ${resynthesized} synthesized again or missing (goal 0: ${verdict(resynthesized === 0)})`);
console.log(`second visit: ${secondNetwork} responses from the server (goal 0: ${verdict(secondNetwork === 0)})`);
console.log(`Lighthouse (mobile): total blocking time ${lhFigures.blocking.toFixed(0)} ms (goal ${BLOCKING_GOAL_MS}: ${verdict(lhFigures.blocking <= BLOCKING_GOAL_MS)})`);
console.log(`Lighthouse (mobile): ${lhFigures.over} long tasks over ${LONG_TASK_GOAL_MS} ms after the first frame, the longest ${lhFigures.longest.toFixed(0)} ms (goal none: ${verdict(lhFigures.over === 0)})`);
console.log(`Lighthouse (mobile): time to interactive ${(lhFigures.interactive / 1000).toFixed(2)} s (goal ${INTERACTIVE_GOAL_MS / 1000} s: ${verdict(lhFigures.interactive <= INTERACTIVE_GOAL_MS)})`);
console.log(`Lighthouse (mobile): performance score ${lhFigures.score.toFixed(2)} (goal ${SCORE_GOAL}: ${verdict(lhFigures.score >= SCORE_GOAL)})`);
const lhMet = lhFigures.blocking <= BLOCKING_GOAL_MS && lhFigures.over === 0 &&
  lhFigures.interactive <= INTERACTIVE_GOAL_MS && lhFigures.score >= SCORE_GOAL;
process.exit(lhMet && resynthesized === 0 && secondNetwork === 0 && ff <= FIRST_FRAME_GOAL_MS && dl <= DOWNLOAD_GOAL_BYTES && ratio <= LOGIC_GOAL_RATIO ? 0 : 1);
