// The browser test, in headless Chromium with no special flags for the page (sound waits for the
// first touch as on a phone):
//   node play.mjs PLAIN_URL SERVED_URL OUTDIR
// 1. A first visit to SERVED_URL (web/serve.py, compressed copies) and one to PLAIN_URL, each
//    under throttling (10 Mbit/s, 40 ms): first frame, home taking taps, bytes on the wire.
// 2. On PLAIN_URL (python3 -m http.server, no special headers), at a phone's size (390x844,
//    scale 3, touch): home, a pinch on the board, level 1 won by taps, the page hidden and shown
//    (the game pauses and resumes); then the server is stopped and after a reload the next level
//    is won offline; a new version put on the server is fetched while the old one runs and taken
//    at the next start (a new page). Progress and coins survive. The console has no warning or
//    error.
// 3. SERVED_URL at a desktop's size (1280x800), on a phone with a notch (the safe area), and as
//    a browser that cannot run the game sees it. 4. Lighthouse over SERVED_URL.
import { createRequire } from "node:module";
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import os from "node:os";

const require = createRequire(path.join(process.env.NODE_PATH || ".", "x.js"));
const puppeteer = require("puppeteer-core");
const [plainUrl, servedUrl, outDir] = process.argv.slice(2);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const report = {};
const browserFlags = [...(process.env.JL_CHROMIUM_FLAGS || "").split(" ").filter(Boolean),
  "--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"];
const phone = { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const desktop = { width: 1280, height: 800, deviceScaleFactor: 1, hasTouch: false, isMobile: false };

function fail(message) {
  console.error("browser test: FAILED: " + message);
  process.exitCode = 1;
  throw new Error(message);
}

// The plain static server, started and stopped by the test.
let plain = null;
async function startPlain() {
  plain = spawn("sh", ["-c", "exec " + process.env.JL_PLAIN_SERVER], { stdio: "ignore" });
  for (let i = 0; i < 100; ++i) {
    try { if ((await fetch(plainUrl)).ok) return; } catch { /* not up yet */ }
    await sleep(100);
  }
  fail("the plain static server did not start");
}
function stopPlain() {
  if (plain) plain.kill();
  plain = null;
}

const profiles = [];
async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "jadeloom-chromium-"));
  profiles.push(profile);
  return puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true,
                            userDataDir: profile, args: browserFlags });
}

// A page whose console is watched: every warning and error is kept.
async function watchedPage(browser, viewport, issues) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.on("console", (m) => {
    if (process.env.JL_WEB_TEST_VERBOSE) console.log("page: " + m.type() + ": " + m.text());
    if (m.type() === "warn" || m.type() === "warning" || m.type() === "error")
      issues.push(m.type() + ": " + m.text());
  });
  page.on("pageerror", (e) => issues.push("page error: " + e.message));
  return page;
}

const probeOf = (page) => async () => JSON.parse(await page.evaluate(() =>
  window.jadeloomReady && Module._jl_web_probe && Module.UTF8ToString
    ? Module.UTF8ToString(Module._jl_web_probe()) : '{"screen":"loading","taps":[]}'));
const tapOf = (page) => async ([x, y]) => { await page.touchscreen.tap(Math.round(x), Math.round(y)); };
const clickOf = (page) => async ([x, y]) => { await page.mouse.click(Math.round(x), Math.round(y)); };

// Home: dialogs that come up at the start (consent, the login reward) are answered first.
async function reachHome(page, tap, limitMs, shot) {
  const probe = probeOf(page);
  const start = Date.now();
  for (;;) {
    if (Date.now() - start > limitMs) {
      await page.screenshot({ path: path.join(outDir, "stuck.png") });
      fail("home did not come up; last screen: " + (await probe()).screen);
    }
    const p = await probe();
    if (p.screen === "home" && p.taps.length) {
      // A dialog may still be on its way in (the daily reward): home must stay home a moment.
      await sleep(1500);
      const again = await probe();
      if (again.screen === "home" && again.taps.length) return again;
      continue;
    }
    if (p.screen === "privacy" && shot) { await sleep(600); await page.screenshot({ path: shot }); shot = null; }
    if (p.screen !== "loading" && p.screen !== "board" && p.taps.length) await tap(p.taps[0]);
    await sleep(p.taps.length ? 900 : 200);
  }
}

// Two fingers over the board's middle moving apart (out) or together.
async function pinchBoard(page, viewport, out) {
  const cdp = await page.target().createCDPSession();
  const cx = viewport.width / 2, cy = viewport.height / 2;
  const points = (d) => [{ x: cx - d, y: cy - d, id: 1 }, { x: cx + d, y: cy + d, id: 2 }];
  const from = out ? 30 : 110, to = out ? 110 : 30, step = out ? 5 : -5;
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: points(from) });
  for (let d = from + step; out ? d <= to : d >= to; d += step) {
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: points(d) });
    await sleep(16);
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
}

// Plays the level the home's play button opens, by taps, to its win dialog.
async function playLevel(page, tap, { viewport, shots, pinch }) {
  const probe = probeOf(page);
  const home = await probe();
  await tap(home.taps[0]);
  const start = Date.now();
  let pairs = 0, pinched = !pinch, shot = !shots;
  for (;;) {
    if (Date.now() - start > 300000) fail("no win dialog within 5 minutes");
    const p = await probe();
    if (p.screen === "win") break;
    if (p.screen === "board" && p.taps.length === 2) {
      if (!pinched) {
        await sleep(500);
        await pinchBoard(page, viewport, true);
        await sleep(800);
        const z = await probe();
        report.zoomAfterPinch = +z.zoom.toFixed(2);
        if (!(z.zoom > 1.05)) fail("a pinch did not zoom the board (zoom " + z.zoom + ")");
        await page.screenshot({ path: path.join(outDir, shots + "-board-zoomed.png") });
        // And back, so that every tile is on the screen to be tapped.
        for (let i = 0; i < 4 && (await probe()).zoom > 1.01; ++i) { await pinchBoard(page, viewport, false); await sleep(500); }
        report.zoomAfterPinchBack = +(await probe()).zoom.toFixed(2);
        pinched = true;
        continue;
      }
      await tap(p.taps[0]);
      await sleep(350);
      await tap(p.taps[1]);
      ++pairs;
      if (pairs === 4 && !shot) {
        await sleep(600);
        await page.screenshot({ path: path.join(outDir, shots + "-board.png") });
        shot = true;
      }
      await sleep(450);
    } else {
      if (p.screen !== "board" && p.screen !== "loading" && p.taps.length) await tap(p.taps[0]);
      await sleep(500);
    }
  }
  await sleep(1500);
  if (shots) await page.screenshot({ path: path.join(outDir, shots + "-win.png") });
  return { pairs, seconds: (Date.now() - start) / 1000, won: await probe() };
}

// A first visit under throttling: the times from the start of navigation to the first frame and
// to the first screen that takes taps, and the bytes on the wire until then and in all.
async function measure(url, name) {
  const browser = await launch();
  try {
    const issues = [];
    const page = await watchedPage(browser, phone, issues);
    const cdp = await page.target().createCDPSession();
    await cdp.send("Network.enable");
    // The page's requests go to the network, not through the service worker it installs, so
    // that every byte it fetches shows in its resource timing.
    await cdp.send("Network.setBypassServiceWorker", { bypass: true });
    await cdp.send("Network.emulateNetworkConditions",
                   { offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 });
    // What the page's own requests moved (headers and bodies, as they came over the wire).
    const sum = () => page.evaluate(() => performance.getEntriesByType("navigation")
      .concat(performance.getEntriesByType("resource")).reduce((a, e) => a + (e.transferSize || 0), 0));
    const probe = probeOf(page);
    await page.goto(url, { waitUntil: "domcontentloaded" });
    let taps = null;
    const start = Date.now();
    while (!taps) {
      if (Date.now() - start > 60000) fail(name + ": nothing took taps within a minute");
      const p = await probe();
      if (p.taps.length && p.screen !== "loading") taps = { at: await page.evaluate(() => performance.now()), bytes: await sum(), screen: p.screen };
      else await sleep(50);
    }
    const firstFrame = await page.evaluate(() => window.jadeloomReady);
    await sleep(8000);
    const m = { firstFrameSeconds: +(firstFrame / 1000).toFixed(2), tapsSeconds: +(taps.at / 1000).toFixed(2),
                tapsScreen: taps.screen, megabytesToTaps: +(taps.bytes / 1e6).toFixed(2),
                megabytesAfter8s: +((await sum()) / 1e6).toFixed(2),
                requests: await page.evaluate(() => performance.getEntriesByType("resource").map((e) =>
                  `${e.name.replace(location.origin, "")} ${e.transferSize} B ${Math.round(e.startTime)}-${Math.round(e.responseEnd)} ms`)),
                wasmMemoryMB: await page.evaluate(() => +(Module.HEAP8 ? Module.HEAP8.length / 1048576 : 0).toFixed(0)) };
    console.log(`browser test: first visit (${name}, 10 Mbit/s, 40 ms): first frame ${m.firstFrameSeconds} s, ` +
                `taps taken (${m.tapsScreen}) at ${m.tapsSeconds} s, ${m.megabytesToTaps} MB by then, ` +
                `${m.megabytesAfter8s} MB 8 s later`);
    if (issues.length) fail(name + ": the console had warnings or errors:\n  " + issues.join("\n  "));
    return m;
  } finally {
    await browser.close();
  }
}

try {
  await startPlain();
  report.served = await measure(servedUrl, "web/serve.py");
  report.plain = await measure(plainUrl, "plain static server");

  // Play on the plain server at a phone's size.
  const browser = await launch();
  try {
    const issues = [];
    const page = await watchedPage(browser, phone, issues);
    const probe = probeOf(page);
    const tap = tapOf(page);
    const t0 = Date.now();
    await page.goto(plainUrl, { waitUntil: "load" });
    await reachHome(page, tap, 120000, path.join(outDir, "phone-privacy.png"));
    report.secondsToHome = (Date.now() - t0) / 1000;
    await sleep(800);
    await page.screenshot({ path: path.join(outDir, "phone-home.png") });
    const before = await probe();
    console.log("browser test: home after " + report.secondsToHome.toFixed(1) + " s");
    report.audio = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none");
    if (report.audio !== "running") fail("the first touch did not start the sound (audio " + report.audio + ")");

    // Hidden and shown again: another tab in front hides this one.
    const other = await browser.newPage();
    await other.bringToFront();
    await sleep(700);
    report.pausedWhenHidden = (await page.evaluate(() => document.visibilityState)) === "hidden" ? (await probe()).paused : "not hidden";
    await page.bringToFront();
    await other.close();
    await sleep(700);
    report.pausedWhenShown = (await probe()).paused;
    if (report.pausedWhenHidden !== true || report.pausedWhenShown !== false)
      fail("hidden " + report.pausedWhenHidden + ", shown " + report.pausedWhenShown + ": the game did not pause and resume");

    const one = await playLevel(page, tap, { viewport: phone, shots: "phone", pinch: true });
    report.level1 = { pairs: one.pairs, seconds: one.seconds };
    console.log("browser test: level 1 won by touch, " + one.pairs + " pairs in " + one.seconds.toFixed(0) + " s");
    if (!one.won.level || one.won.level === before.level) fail("winning level 1 saved no progress");

    // Everything the site has is in the offline copy before the server goes.
    const kept = async () => page.evaluate(async () => {
      const names = (await caches.keys()).filter((k) => k.startsWith("jadeloom-"));
      if (names.length !== 1) return -1;
      const cache = await caches.open(names[0]);
      const urls = ["./", "jadeloom.js", "jadeloom.wasm", FILES.core.url, ...Object.values(FILES.lazy).map((f) => f[0])];
      let missing = 0;
      for (const u of urls) if (!(await cache.match(new URL(u, location.href)))) ++missing;
      return missing;
    });
    for (let i = 0; (await kept()) !== 0; ++i) {
      if (i > 60) fail("the offline copy is not complete (" + (await kept()) + " files missing)");
      await sleep(1000);
    }
    const online = issues.splice(0);
    if (online.length) fail("the console had warnings or errors:\n  " + online.join("\n  "));

    // Offline: the server is gone; the game opens from its copy and plays the next level.
    stopPlain();
    await sleep(500);
    await page.reload({ waitUntil: "load" });
    await reachHome(page, tap, 120000);
    await page.screenshot({ path: path.join(outDir, "phone-offline-home.png") });
    const offHome = await probe();
    if (offHome.level !== one.won.level) fail("the level progress did not survive the reload");
    const coins = (s) => { try { return JSON.parse(s).coins; } catch { return undefined; } };
    if (coins(offHome.user) !== coins(one.won.user)) fail("the coins did not survive the reload");
    const two = await playLevel(page, tap, { viewport: phone, shots: "phone-offline", pinch: false });
    report.offlineLevel = { pairs: two.pairs, seconds: two.seconds };
    if (two.won.level === offHome.level) fail("winning offline saved no progress");
    console.log("browser test: offline after a reload, the next level won by touch (" + two.pairs + " pairs)");
    report.offlineConsole = issues.splice(0);
    if (report.offlineConsole.length)
      console.log("browser test: console offline:\n  " + report.offlineConsole.join("\n  "));

    // A new version on the server: fetched while the old one runs, taken at the next start.
    const site = process.env.JL_PLAIN_SITE;
    const swPath = path.join(site, "sw.js");
    const oldVersion = /const VERSION = "([^"]*)"/.exec(fs.readFileSync(swPath, "utf8"))[1];
    const newVersion = "next" + oldVersion.slice(4);
    fs.writeFileSync(swPath, fs.readFileSync(swPath, "utf8").replace(oldVersion, newVersion));
    const indexPath = path.join(site, "index.html");
    fs.writeFileSync(indexPath, fs.readFileSync(indexPath, "utf8").replace("<title>", '<meta name="jl-build" content="next">\n<title>'));
    await startPlain();
    await page.reload({ waitUntil: "load" });
    const isNew = async (p) => p.evaluate(() => !!document.querySelector('meta[name="jl-build"]'));
    for (let i = 0; !(await page.evaluate(async () => !!(await navigator.serviceWorker.getRegistration()).waiting)); ++i) {
      if (i > 60) fail("the new version was not fetched beside the running one");
      await sleep(500);
    }
    if (await isNew(page)) fail("the new version took over a running page");
    await page.close();
    const next = await watchedPage(browser, phone, issues);
    await next.goto(plainUrl, { waitUntil: "load" });
    await reachHome(next, tapOf(next), 120000);
    const copies = await next.evaluate(async () => (await caches.keys()).join(" "));
    if (!(await isNew(next)) || copies !== "jadeloom-" + newVersion)
      fail("the next start did not take the new version (copies: " + copies + ")");
    const after = await probeOf(next)();
    if (after.level !== two.won.level) fail("the level progress did not survive the new version");
    report.newVersionAtNextStart = true;
    console.log("browser test: a new version was fetched while the old ran and taken at the next start");
    const updateIssues = issues.splice(0);
    if (updateIssues.length) fail("the console had warnings or errors:\n  " + updateIssues.join("\n  "));
  } finally {
    await browser.close();
  }

  // A desktop's window.
  {
    const browser = await launch();
    try {
      const issues = [];
      const page = await watchedPage(browser, desktop, issues);
      await page.goto(servedUrl, { waitUntil: "load" });
      await reachHome(page, clickOf(page), 120000);
      await sleep(800);
      await page.screenshot({ path: path.join(outDir, "desktop-home.png") });
      const home = await probeOf(page)();
      await clickOf(page)(home.taps[0]);
      // Through the level list to the board.
      for (let i = 0; i < 60; ++i) {
        const p = await probeOf(page)();
        if (p.screen === "board" && p.taps.length === 2) break;
        if (p.screen === "levels" && p.taps.length) await clickOf(page)(p.taps[0]);
        await sleep(400);
      }
      await sleep(1200);
      await page.screenshot({ path: path.join(outDir, "desktop-board.png") });
      if (issues.length) fail("desktop: the console had warnings or errors:\n  " + issues.join("\n  "));

      // A phone with a notch and a home indicator: the game keeps inside the safe area (pixels,
      // from the bottom left).
      const notchBrowser = await launch();  // a first visit of its own
      const notch = await watchedPage(notchBrowser, phone, issues);
      const ncdp = await notch.target().createCDPSession();
      await ncdp.send("Emulation.setSafeAreaInsetsOverride", { insets: { top: 47, bottom: 34, left: 0, right: 0 } });
      await notch.goto(servedUrl, { waitUntil: "load" });
      await reachHome(notch, tapOf(notch), 120000);
      await notch.screenshot({ path: path.join(outDir, "phone-safe-area.png") });
      report.safeArea = (await probeOf(notch)()).safe;
      const want = [0, 34 * 3, 390 * 3, (844 - 47 - 34) * 3];
      if (report.safeArea.some((v, i) => Math.abs(v - want[i]) > 1))
        fail("the safe area is " + report.safeArea + ", not " + want);
      await notchBrowser.close();
      if (issues.length) fail("safe area: the console had warnings or errors:\n  " + issues.join("\n  "));

      // A browser without what the game needs is told so, and the message stays.
      const old = await browser.newPage();
      await old.evaluateOnNewDocument(() => { WebAssembly.validate = () => false; });
      await old.goto(servedUrl, { waitUntil: "load" });
      await sleep(3000);
      report.unsupportedMessage = await old.evaluate(() => document.getElementById("status").textContent);
      if (!/cannot run in this browser/.test(report.unsupportedMessage))
        fail("a browser that cannot run the game reads: " + report.unsupportedMessage);
    } finally {
      await browser.close();
    }
  }

  // Lighthouse over the served site (a phone, its own simulated throttling).
  const lhProfile = fs.mkdtempSync(path.join(os.tmpdir(), "jadeloom-lighthouse-"));
  profiles.push(lhProfile);
  const lhOut = path.join(outDir, "lighthouse.json");
  execFileSync(process.execPath, [require.resolve("lighthouse/cli/index.js"), servedUrl, "--quiet",
    "--output=json", "--output-path=" + lhOut,
    "--only-categories=performance,accessibility,best-practices,pwa",
    "--chrome-flags=--headless=new " + browserFlags.join(" ") + " --user-data-dir=" + lhProfile],
    { env: { ...process.env, CHROME_PATH: "/usr/bin/chromium" }, stdio: ["ignore", "ignore", "inherit"] });
  const lh = JSON.parse(fs.readFileSync(lhOut, "utf8"));
  const score = (c) => Math.round(100 * (lh.categories[c] ? lh.categories[c].score : 0));
  report.lighthouse = { performance: score("performance"), accessibility: score("accessibility"),
                        bestPractices: score("best-practices"),
                        installable: lh.audits["installable-manifest"] ? lh.audits["installable-manifest"].score === 1 : null };
  console.log(`browser test: Lighthouse: performance ${report.lighthouse.performance}, accessibility ` +
              `${report.lighthouse.accessibility}, best practices ${report.lighthouse.bestPractices}, ` +
              `installable ${report.lighthouse.installable ? "yes" : "no"}`);
  fs.writeFileSync(path.join(outDir, "report.json"), JSON.stringify(report, null, 2) + "\n");
  console.log(JSON.stringify(report));
  console.log("browser test: passed");
} finally {
  stopPlain();
  for (const p of profiles) fs.rmSync(p, { recursive: true, force: true });
}
