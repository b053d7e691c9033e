'use strict';
// One run of the browser client in headless Chromium over the DevTools protocol (Playwright):
//
//   node page_run.js URL OUT_DIR LIMIT_SECONDS [mobile]
//
// Writes the page's console lines to OUT_DIR/out (standard output of the game) and OUT_DIR/err
// (its problem lines, warnings and page errors), its screenshots to OUT_DIR/shots/, and figures
// (time to the first drawn frame, wasm heap) to OUT_DIR/figures.json. Ends when the game prints
// its closing line ("AUTOTEST_DONE ...", "SCROLLTEST ..."), or after LIMIT_SECONDS with status 124.
// "mobile" emulates a 360 x 780 phone with touch, a coarse pointer and a notch inset.
const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');

const [url, outDir, limitText, mode] = process.argv.slice(2);
const limitMs = Number(limitText) * 1000;
const DONE = /^(AUTOTEST_DONE|SCROLLTEST (PASS|FAIL))/;
const NOTCH_TOP = 44;
const NOTCH_BOTTOM = 34;

function chromiumPath() {
  if (process.env.DROVIK_CHROMIUM) return process.env.DROVIK_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no chromium on PATH (set DROVIK_CHROMIUM)');
}

async function main() {
  fs.mkdirSync(path.join(outDir, 'shots'), { recursive: true });
  const out = fs.openSync(path.join(outDir, 'out'), 'w');
  const err = fs.openSync(path.join(outDir, 'err'), 'w');
  const userData = fs.mkdtempSync(path.join(outDir, 'profile-'));
  const browser = await chromium.launchPersistentContext(userData, {
    executablePath: chromiumPath(),
    headless: true,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync',
      // As on a phone: no sound before the first gesture.
      ...(mode === 'mobile' ? ['--autoplay-policy=user-gesture-required'] : [])],
    // Playwright lets pages play sound without a gesture unless told otherwise.
    ignoreDefaultArgs: mode === 'mobile' ? ['--autoplay-policy=no-user-gesture-required'] : [],
    ...(mode === 'mobile'
      ? { viewport: { width: 360, height: 780 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true }
      : { viewport: { width: 360, height: 640 }, deviceScaleFactor: 1 }),
  });
  let finished = null;
  let doneLine = null;
  // CPU per frame, as the page last reported it, while the table is on screen.
  const tableFrameMs = [];
  const done = new Promise((resolve) => { finished = resolve; });
  const page = browser.pages()[0] || await browser.newPage();
  let listening = true;
  page.on('console', (message) => {
    if (!listening) return;
    const text = message.text();
    if (message.type() === 'log' || message.type() === 'info') {
      fs.writeSync(out, text + '\n');
      if (/^SHOT (my_turn|deal|opponent_turn)/.test(text)) {
        page.evaluate(() => Module.frameMilliseconds).then((ms) => {
          if (typeof ms === 'number') tableFrameMs.push(ms);
        }).catch(() => {});
      }
      if (DONE.test(text)) {
        doneLine = text;
        finished();
      }
    } else {
      fs.writeSync(err, text + '\n');
    }
  });
  page.on('pageerror', (error) => fs.writeSync(err, 'page error: ' + error.message + '\n'));
  if (mode === 'mobile') {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Emulation.setSafeAreaInsetsOverride', {
      insets: { top: NOTCH_TOP, bottom: NOTCH_BOTTOM, left: 0, right: 0 },
    }).catch((e) => fs.writeSync(err, 'no safe-area emulation: ' + e.message + '\n'));
  }
  const started = Date.now();
  await page.goto(url, { waitUntil: 'load', timeout: limitMs });
  const firstFrame = await page.waitForFunction(() => window.drovikFirstFrame, null,
    { timeout: limitMs, polling: 20 }).then((h) => h.jsonValue()).catch(() => null);
  let status = 0;
  if (mode === 'mobile') {
    await mobileChecks(page, outDir);
  } else {
    const timer = new Promise((resolve) => setTimeout(() => resolve('timeout'), limitMs));
    if ((await Promise.race([done, timer])) === 'timeout') status = 124;
  }
  const shots = await page.evaluate(() => window.drovikShots ? window.drovikShots() : []);
  for (const name of shots) {
    const data = await page.evaluate((n) => window.drovikShot(n), name);
    fs.writeFileSync(path.join(outDir, 'shots', name), Buffer.from(data, 'base64'));
  }
  const heap = await page.evaluate(() => (window.Module && Module.HEAP8) ? Module.HEAP8.length : 0)
    .catch(() => 0);
  // The save folder as a reload finds it (read back from IndexedDB before the game starts).
  let saved = null;
  if (mode !== 'mobile' && status === 0) {
    listening = false;  // the reloaded page starts the run again: its lines are not this run's
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => window.drovikFirstFrame, null, { timeout: limitMs, polling: 20 });
    saved = await page.evaluate(() => FS.readdir('/save').filter((n) => n[0] !== '.')
      .map((n) => ({ name: n, text: FS.readFile('/save/' + n, { encoding: 'utf8' }) })));
  }
  fs.writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify({
    first_frame_ms: firstFrame, wasm_heap_bytes: heap, wall_ms: Date.now() - started,
    table_frame_ms: tableFrameMs.length ? Math.max(...tableFrameMs) : null,
    done: doneLine, saved_after_reload: saved,
  }) + '\n');
  await browser.close();
  fs.rmSync(userData, { recursive: true, force: true });
  process.exit(status);
}

// The phone: the page takes the notch from CSS, a finger's taps reach the game (they pick the owl,
// then the panda avatar on the first screen), sound is allowed after the first, and a service
// worker keeps the page's files.
const OWL_AVATAR = { x: 107, y: 487 };
const PANDA_AVATAR = { x: 305, y: 440 };
const FRAMES_PER_REPORT = 60;

async function framesDrawn(page) {
  return page.evaluate(() => Module.framesDrawn || 0);
}

async function mobileChecks(page, outDir) {
  const report = {};
  const audioState = () => page.evaluate(() =>
    (typeof AL !== 'undefined' && AL.currentCtx) ? AL.currentCtx.audioCtx.state : 'none');
  await page.waitForFunction((n) => (Module.framesDrawn || 0) >= n, FRAMES_PER_REPORT);
  await page.screenshot({ path: path.join(outDir, 'shots', 'mobile_before_tap.png') });
  report.safe_area_top = await page.evaluate(() =>
    parseFloat(getComputedStyle(document.getElementById('safe-area')).paddingTop) || 0);
  report.coarse_pointer = await page.evaluate(() => matchMedia('(pointer: coarse)').matches);
  report.audio_before = await audioState();
  const tap = async (where, shot) => {
    await page.touchscreen.tap(where.x, where.y);
    // Two reports later the tap has been routed and drawn.
    const after = (await framesDrawn(page)) + 2 * FRAMES_PER_REPORT;
    await page.waitForFunction((n) => (Module.framesDrawn || 0) >= n, after);
    await page.screenshot({ path: path.join(outDir, 'shots', shot) });
  };
  await tap(OWL_AVATAR, 'mobile_owl.png');
  report.audio_after = await audioState();
  await tap(PANDA_AVATAR, 'mobile_panda.png');
  report.service_worker = await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    return !!registration.active;
  });
  report.cached_files = await page.evaluate(async () => {
    let count = 0;
    for (const name of await caches.keys()) count += (await (await caches.open(name)).keys()).length;
    return count;
  });
  fs.writeFileSync(path.join(outDir, 'mobile.json'), JSON.stringify(report) + '\n');
}

main().catch((error) => {
  console.error('page run: ' + (error && error.stack || error));
  process.exit(1);
});
