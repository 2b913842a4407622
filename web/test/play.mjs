// Plays the browser build in headless Chromium: home, level 1 by taps to the win dialog, then a
// reload, after which the progress and the coins must still be there.
//   node play.mjs URL OUTDIR
import { createRequire } from "node:module";
import fs from "node:fs";
import path from "node:path";
import os from "node:os";

const require = createRequire(path.join(process.env.NODE_PATH || ".", "x.js"));
const puppeteer = require("puppeteer-core");
const [url, outDir] = process.argv.slice(2);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const report = {};

function fail(message) {
  console.error("browser test: FAILED: " + message);
  process.exitCode = 1;
  throw new Error(message);
}

const profile = fs.mkdtempSync(path.join(os.tmpdir(), "jadeloom-chromium-"));
const browser = await puppeteer.launch({
  executablePath: "/usr/bin/chromium",
  headless: true,
  userDataDir: profile,
  args: ["--no-sandbox", "--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
         "--autoplay-policy=no-user-gesture-required", "--window-size=540,960"],
});
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  page.on("console", (m) => { if (process.env.JL_WEB_TEST_VERBOSE) console.log("page: " + m.text()); });
  page.on("pageerror", (e) => console.error("page error: " + e.message));

  const probe = async () => JSON.parse(await page.evaluate(() =>
    window.jadeloomReady && Module._jl_web_probe && Module.UTF8ToString ? Module.UTF8ToString(Module._jl_web_probe()) : '{"screen":"loading","taps":[]}'));
  const tap = async ([x, y]) => { await page.touchscreen.tap(Math.round(x), Math.round(y)); };

  // Home: dialogs that come up at the start (consent, the login reward) are answered first.
  async function reachHome(limitMs) {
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
      if (p.screen !== "loading" && p.screen !== "board" && p.taps.length) await tap(p.taps[0]);
      await sleep(p.taps.length ? 900 : 200);
    }
  }

  const t0 = Date.now();
  await page.goto(url, { waitUntil: "load" });
  await reachHome(120000);
  report.secondsToHome = (Date.now() - t0) / 1000;
  await sleep(800);
  await page.screenshot({ path: path.join(outDir, "home.png") });
  const before = await probe();
  console.log("browser test: home after " + report.secondsToHome.toFixed(1) + " s");

  // Level 1, by taps.
  await tap(before.taps[0]);
  const playStart = Date.now();
  let pairs = 0, midShot = false, fpsTaken = false;
  for (;;) {
    if (Date.now() - playStart > 300000) fail("no win dialog within 5 minutes");
    const p = await probe();
    if (p.screen === "win") break;
    if (p.screen === "board" && p.taps.length === 2) {
      await tap(p.taps[0]);
      await sleep(350);
      await tap(p.taps[1]);
      ++pairs;
      if (pairs === 4 && !midShot) {
        await sleep(600);
        await page.screenshot({ path: path.join(outDir, "board.png") });
        midShot = true;
      }
      if (pairs === 2 && !fpsTaken) {
        // The frame rate while tiles move: ticks and presented frames over two seconds, with a
        // pair taken on the way.
        const a = await page.evaluate(() => [Module.jlTicks | 0, Module.jlPresented | 0, performance.now()]);
        const q = await probe();
        if (q.taps.length === 2) { await tap(q.taps[0]); await sleep(300); await tap(q.taps[1]); ++pairs; }
        await sleep(1700);
        const b = await page.evaluate(() => [Module.jlTicks | 0, Module.jlPresented | 0, performance.now()]);
        const s = (b[2] - a[2]) / 1000;
        report.boardTicksPerSecond = +((b[0] - a[0]) / s).toFixed(1);
        report.boardPresentedPerSecond = +((b[1] - a[1]) / s).toFixed(1);
        fpsTaken = true;
      }
      await sleep(450);
    } else {
      if (p.screen !== "board" && p.screen !== "loading" && p.taps.length && p.screen !== "home") await tap(p.taps[0]);
      else if (p.screen === "home" && p.taps.length) await tap(p.taps[0]);
      await sleep(500);
    }
  }
  await sleep(1500);
  await page.screenshot({ path: path.join(outDir, "win.png") });
  const won = await probe();
  report.pairsTapped = pairs;
  report.secondsToWin = (Date.now() - playStart) / 1000;
  console.log("browser test: level 1 won with " + pairs + " pairs tapped in " + report.secondsToWin.toFixed(0) + " s");
  if (!midShot) fail("the board was never played long enough for a mid-game screenshot");

  // Progress and coins across a reload.
  const coins = (s) => { try { return JSON.parse(s).coins; } catch { return undefined; } };
  await sleep(2000);
  await page.reload({ waitUntil: "load" });
  await reachHome(120000);
  const after = await probe();
  report.coinsBefore = coins(before.user);
  report.coinsAtWin = coins(won.user);
  report.coinsAfterReload = coins(after.user);
  if (!won.level || won.level === before.level) fail("winning level 1 saved no progress");
  if (after.level !== won.level) fail("the level progress did not survive the reload");
  if (report.coinsAfterReload !== report.coinsAtWin) fail("the coins did not survive the reload");
  console.log("browser test: progress and " + report.coinsAfterReload + " coins survived the reload");
  fs.writeFileSync(path.join(outDir, "report.json"), JSON.stringify(report, null, 2) + "\n");
  console.log(JSON.stringify(report));
  console.log("browser test: passed");
} finally {
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
