// The browser test of what a screen reader hears, in headless Chromium at a desktop's size:
//   node a11y.mjs URL OUTDIR
// Level 1 is played while the page's accessibility tree (CDP Accessibility.getFullAXTree) is
// read: each dialog's title and text when it opens and each screen's title (the assertive live
// region), the focused tile on an arrow key ("Bamboo 3, free": the canvas's accessible name and
// the polite live region), a selection, each match with the tiles left ("Matched. 42 tiles
// left", two fewer each time), the time on T, the pause dialog on P, and the last pair as the
// win screen's title. What was heard goes to OUTDIR/a11y.json.
import { createRequire } from "node:module";
import fs from "node:fs";
import path from "node:path";
import os from "node:os";

const require = createRequire(path.join(process.env.NODE_PATH || ".", "x.js"));
const puppeteer = require("puppeteer-core");
const [url, outDir] = process.argv.slice(2);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const browserFlags = [...(process.env.JL_CHROMIUM_FLAGS || "").split(" ").filter(Boolean),
  "--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"];
const desktop = { width: 1280, height: 800, deviceScaleFactor: 1, hasTouch: false, isMobile: false };
// A tile as heard: a face's name and whether it can be taken.
const tileLabel = /^[A-Z][A-Za-z]*( [A-Za-z0-9]+)*, (free|blocked)$/;

function fail(message) {
  console.error("browser test (screen reader): FAILED: " + message);
  process.exitCode = 1;
  throw new Error(message);
}

// What the accessibility tree holds now: the polite and assertive live regions' texts and the
// canvas's accessible name (the hidden label of the focused item). A no-break space that makes a
// repeated announcement a change is not part of what is said.
async function heard(cdp) {
  const { nodes } = await cdp.send("Accessibility.getFullAXTree");
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const textOf = (node) => {
    let out = "";
    const walk = (n) => {
      if (!n) return;
      if (n.role && n.role.value === "StaticText" && n.name) out += n.name.value;
      for (const id of n.childIds || []) walk(byId.get(id));
    };
    walk(node);
    return out.replace(/\u00a0/g, " ").trim();
  };
  const result = { polite: "", assertive: "", label: "" };
  for (const n of nodes) {
    const role = n.role ? n.role.value : "";
    if (role === "status") result.polite = textOf(n);
    else if (role === "alert") result.assertive = textOf(n);
    else if (role === "application" && n.name) result.label = n.name.value.trim();
  }
  return result;
}

try {
  fs.mkdirSync(outDir, { recursive: true });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "jadeloom-a11y-"));
  const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true,
                                           userDataDir: profile, args: browserFlags });
  const log = [];  // every change of what is heard, in order
  const report = {};
  try {
    const issues = [];
    const page = await browser.newPage();
    await page.setViewport(desktop);
    page.on("console", (m) => {
      if (m.type() === "warn" || m.type() === "warning" || m.type() === "error")
        issues.push(m.type() + ": " + m.text());
    });
    page.on("pageerror", (e) => issues.push("page error: " + e.message));
    const cdp = await page.target().createCDPSession();
    await cdp.send("Accessibility.enable");
    const probe = async () => JSON.parse(await page.evaluate(() =>
      window.jadeloomReady && Module._jl_web_probe && Module.UTF8ToString
        ? Module.UTF8ToString(Module._jl_web_probe()) : '{"screen":"loading","taps":[]}'));
    const click = async ([x, y]) => { await page.mouse.click(Math.round(x), Math.round(y)); };
    let last = { polite: "", assertive: "", label: "" };
    const look = async () => {
      const now = await heard(cdp);
      for (const k of ["assertive", "polite", "label"])
        if (now[k] && now[k] !== last[k]) log.push(k + ": " + now[k]);
      last = now;
      return now;
    };
    // Reads the tree until what it holds passes the check; fails with what was heard after ms.
    const until = async (what, check, ms = 5000) => {
      const start = Date.now();
      for (;;) {
        const now = await look();
        if (check(now)) return now;
        if (Date.now() - start > ms)
          fail(what + " was not heard; the tree holds " + JSON.stringify(now) + "\n  heard: " +
               log.slice(-12).join("\n  "));
        await sleep(40);
      }
    };

    // Every change of the live regions, as the page makes it: an announcement that the next one
    // replaces within a moment is still heard by a screen reader, though the tree may no longer
    // hold it when it is read.
    await page.evaluateOnNewDocument(() => {
      window.jlHeard = [];
      new MutationObserver((changes) => {
        for (const c of changes) {
          const node = c.target.nodeType === 1 ? c.target : c.target.parentElement;
          const region = node && node.closest && node.closest("[aria-live]");
          if (!region) continue;
          const text = region.textContent.replace(/\u00a0/g, " ").trim();
          const kind = region.getAttribute("aria-live") === "assertive" ? "assertive" : "polite";
          const last = window.jlHeard[window.jlHeard.length - 1];
          if (text && !(last && last.kind === kind && last.text === text)) window.jlHeard.push({ kind, text });
        }
      }).observe(document, { subtree: true, childList: true, characterData: true });
    });
    await page.goto(url, { waitUntil: "load" });
    // Start-up: the privacy question, home and the day's login reward over it, each heard when
    // it opens (a dialog by its title and text, a screen by its title); the dialogs are answered.
    const seen = new Set();
    for (const start = Date.now(); ;) {
      if (Date.now() - start > 120000) fail("home did not come up; last screen: " + (await probe()).screen);
      const p = await probe();
      await look();
      if (p.screen === "home" && p.taps.length) {
        await sleep(1500);
        const again = await probe();
        if (again.screen === "home" && again.taps.length) break;
        continue;
      }
      if (p.screen !== "loading" && p.screen !== "board" && p.taps.length) {
        // A moment to be read before it is answered.
        if (!seen.has(p.screen)) { seen.add(p.screen); await sleep(1200); await look(); }
        await click(p.taps[0]);
      }
      await sleep(p.taps.length ? 900 : 200);
    }
    await look();
    const pageHeard = await page.evaluate(() => window.jlHeard);
    const said = (re) => {
      const inTree = log.find((l) => l.startsWith("assertive: ") && re.test(l.slice(11)));
      if (inTree) return inTree.slice(11);
      const onPage = pageHeard.find((h) => h.kind === "assertive" && re.test(h.text));
      return onPage ? onPage.text + " (live region)" : null;
    };
    report.privacy = said(/^Your privacy\. .+/);
    report.loginReward = said(/^Daily Reward\. .+/);
    report.home = said(/^Home\b/);
    for (const [what, line] of [["the privacy question", report.privacy],
                                ["the login reward", report.loginReward], ["home", report.home]])
      if (!line)
        fail(what + " was not heard when it opened; heard:\n  " +
             pageHeard.map((h) => h.kind + ": " + h.text.slice(0, 100)).join("\n  "));
    console.log("browser test (screen reader): heard at the start: " +
                [report.privacy.slice(0, 60) + "...", report.loginReward.slice(0, 40) + "...",
                 report.home].join(" | "));

    // Screens: level select and the board, each by its title.
    await click((await probe()).taps[0]);
    report.levels = (await until("level select", (h) => /^Levels\b/.test(h.assertive))).assertive;
    for (let i = 0; i < 40 && (await probe()).screen === "levels"; ++i) {
      const p = await probe();
      if (p.taps.length) await click(p.taps[0]);
      await sleep(500);
    }
    for (let i = 0; i < 60; ++i) {
      const p = await probe();
      if (p.screen === "board" && p.taps.length === 2) break;
      await sleep(250);
    }
    report.board = (await until("the board screen", (h) => /^Stage 1\b/.test(h.assertive))).assertive;

    // The tile under the cursor: the canvas is named by it and the polite region says it.
    await page.keyboard.press("ArrowRight");
    const cursor = await until("the focused tile", (h) => tileLabel.test(h.label) && h.polite === h.label);
    report.focusedTile = cursor.label;

    // Pairs by taps: a selection, then the match and the tiles left, two fewer each time.
    const lefts = [];
    let timeHeard = null, pauseHeard = null;
    for (const start = Date.now(); ;) {
      if (Date.now() - start > 300000) fail("no win within 5 minutes");
      const p = await probe();
      if (p.screen === "win") break;
      if (p.screen !== "board") {
        if (p.taps.length && p.screen !== "loading") await click(p.taps[0]);
        await sleep(400);
        continue;
      }
      if (p.taps.length !== 2) { await sleep(100); continue; }
      await click(p.taps[0]);
      const selected = await until("a selection", (h) => /^Selected .+/.test(h.polite));
      if (!report.selection) report.selection = selected.polite;
      await sleep(250);
      await click(p.taps[1]);
      // The last pair is the win, heard as the win screen opening.
      const matched = await until("a match", (h) => {
        const m = /^Matched\. (\d+) tiles left$/.exec(h.polite);
        return (m && (lefts.length === 0 || +m[1] < lefts[lefts.length - 1])) ||
               /^Level Complete!/.test(h.assertive);
      });
      if (/^Level Complete!/.test(matched.assertive)) break;
      lefts.push(+/^Matched\. (\d+)/.exec(matched.polite)[1]);
      if (lefts.length === 3) {
        // The time on its key, then the pause dialog on P, read when it opens; Escape closes it.
        await page.keyboard.press("t");
        timeHeard = (await until("the time", (h) => /^Time \d+ (second|minute)/.test(h.polite))).polite;
        await page.keyboard.press("p");
        pauseHeard = (await until("the pause dialog", (h) => /^Paused\b/.test(h.assertive))).assertive;
        await page.keyboard.press("Escape");
        for (let i = 0; i < 40 && (await probe()).screen === "pause"; ++i) await sleep(100);
        if ((await probe()).screen === "pause") fail("Escape did not close the pause dialog");
      }
      await sleep(300);
    }
    const win = await until("the win screen", (h) => /^Level Complete!/.test(h.assertive), 8000);
    report.win = win.assertive;
    report.time = timeHeard;
    report.pause = pauseHeard;
    report.tilesLeft = lefts;
    for (let i = 1; i < lefts.length; ++i)
      if (lefts[i] !== lefts[i - 1] - 2) fail("the tiles left went from " + lefts[i - 1] + " to " + lefts[i]);
    if (lefts[lefts.length - 1] !== 2)
      fail("the win came after a match that left " + lefts[lefts.length - 1] + " tiles");
    if (issues.length) fail("the console had warnings or errors:\n  " + issues.join("\n  "));
    await page.screenshot({ path: path.join(outDir, "a11y-win.png") });
    report.heard = log;
    report.liveRegionChanges = (await page.evaluate(() => window.jlHeard)).length;
    fs.writeFileSync(path.join(outDir, "a11y.json"), JSON.stringify(report, null, 2) + "\n");
    console.log("browser test (screen reader): " + JSON.stringify({ ...report, heard: log.length + " changes" }));
    console.log("browser test (screen reader): passed");
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
} catch (e) {
  if (!process.exitCode) {
    console.error("browser test (screen reader): FAILED: " + e.message);
    process.exitCode = 1;
  }
}
