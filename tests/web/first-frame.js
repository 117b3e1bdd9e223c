// The web game's first visit and first frame, against a page that only clears WebGL 2
// (baseline.html beside the game), in the same browser and run:
//   - every file the first visit fetches (by the page or its worker), as the server's log
//     (cmake/web/serve.py --log) has them, with the bytes sent, their gzip size and the
//     sums; a file fetched twice is a failure;
//   - page open (navigation start) to the first drawn frame, cold (fresh profile) and warm
//     (the next visit: the game from its worker, the baseline from the HTTP cache), as the
//     median of several runs and as a ratio to the baseline.
// The times are printed, not checked: they are figures of the machine.
//
//   node tests/web/first-frame.js [--url URL --server-log FILE] [--runs 5]
//     [--chromium PATH]
"use strict";
const fs = require("fs");
const http = require("http");
const { chromium } = require("playwright-core");

const harness = require("./harness");
const args = harness.commandLine();
const { url, log: serverLog } = harness.site(args);
const runs = Math.max(1, +(args.runs || 5));
const chromiumPath = args.chromium || process.env.CHROMIUM || "/usr/bin/chromium";
const kBoundBytes = 250 * 1024;
const kBoundRatio = 1.5;

// The phone of the web test: its pixels make the baseline's context as large as the game's.
const phone = { viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, hasTouch: true, isMobile: true };

// Waiting for the first frame by polling the page (waitForFunction) would have Playwright
// put 300 KB of its own script into the page, parsed on the page's thread in the middle of
// the game's start (15-20 ms). The page is watched instead by a line it logs when the frame
// time is set: a few bytes of script before the page's own, the same for both pages.
const kDrawnLine = "vantorum: first frame drawn";
function reportFirstFrame(line) {
  let ms;
  Object.defineProperty(window, "vantorumFirstFrameMs", {
    configurable: true,
    get: () => ms,
    set: (v) => { ms = v; console.debug(line); },
  });
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

// The first frame's time, and the steps of the start on the page's timeline (ms from page
// open): the downloads' ends and the marks the page and the game set.
async function firstFrame(page, target) {
  const drawn = page.waitForEvent("console", { predicate: (m) => m.text() === kDrawnLine, timeout: 90000 });
  await page.goto(url + target);
  await drawn;
  return page.evaluate(() => {
    const steps = {};
    for (const r of performance.getEntriesByType("resource")) {
      const name = r.name.replace(/^.*\//, "");
      if (/^vantorum\.(js|wasm)$/.test(name)) steps[name + " fetched"] = r.responseEnd;
    }
    for (const m of performance.getEntriesByType("mark"))
      if (m.name.startsWith("vantorum:")) steps[m.name.slice(9)] = m.startTime;
    return { ms: window.vantorumFirstFrameMs, steps };
  });
}

const logLength = () => (serverLog && fs.existsSync(serverLog) ? fs.statSync(serverLog).size : 0);
function logSince(offset) {
  const text = fs.readFileSync(serverLog).subarray(offset).toString();
  return text.split("\n").filter(Boolean).map((line) => {
    const [method, path, status, coding, bytes] = line.split(" ");
    return { method, path, status: +status, coding, bytes: +bytes };
  });
}

// Bytes of the gzip answer (or the plain one where the server has no gzip copy).
function gzipBytes(path) {
  return new Promise((resolve, reject) => {
    const req = http.request(new URL(path.replace(/^\//, ""), url),
      { method: "HEAD", headers: { "Accept-Encoding": "gzip" } },
      (res) => { res.resume(); resolve(+res.headers["content-length"] || 0); });
    req.on("error", reject);
    req.end();
  });
}

// One cold and one warm visit of `target` in a fresh profile. With `fetches`, the server's
// answers during the cold visit (and the worker's copy that follows it) are written there.
async function visit(browser, target, fetches) {
  const context = await browser.newContext(phone);
  await context.addInitScript(reportFirstFrame, kDrawnLine);
  const page = await context.newPage();
  const offset = logLength();
  const coldRun = await firstFrame(page, target);
  const cold = coldRun.ms;
  if (target === "") {
    // The worker's copy is complete once it controls a page; the next visit comes from it.
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller)
        await new Promise((done) => navigator.serviceWorker.addEventListener("controllerchange", done));
    });
  }
  await page.waitForTimeout(500);  // late fetches (the favicon) are counted too
  if (fetches) fetches.push(...logSince(offset));
  // The next visit opens a new tab: a navigation of the same tab would count the closing of
  // the page before it.
  await page.close();
  const again = await context.newPage();
  const warmRun = await firstFrame(again, target);
  const warm = warmRun.ms;
  const fromWorker = target === "" ? await again.evaluate(() => !!navigator.serviceWorker.controller) : false;
  await context.close();
  return { cold, warm, fromWorker, steps: { cold: coldRun.steps, warm: warmRun.steps } };
}

(async () => {
  const browser = await chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    args: [
      ...(process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : []),
      "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
      "--disable-background-networking", "--disable-component-update", "--disable-sync",
      "--no-first-run", "--no-default-browser-check",
    ],
  });
  let failed = false;
  try {
    // The first visit's downloads.
    if (serverLog) {
      const fetches = [];
      await visit(browser, "", fetches);
      let sent = 0, gzip = 0;
      const seen = new Map();
      console.log("web: first visit, every answer of the server:");
      for (const f of fetches) {
        const gz = f.status === 200 ? await gzipBytes(f.path) : 0;
        sent += f.bytes;
        gzip += gz;
        seen.set(f.path, (seen.get(f.path) || 0) + 1);
        console.log(`web:   ${f.method} ${f.path.padEnd(24)} ${String(f.status).padEnd(4)} ${f.coding.padEnd(9)} ` +
                    `${(f.bytes / 1024).toFixed(1).padStart(6)} KB  (gzip ${(gz / 1024).toFixed(1)} KB)`);
      }
      // Browsers ask for /favicon.ico on their own; the page names its PNG.
      const twice = [...seen].filter(([p, n]) => n > 1 && p !== "/favicon.ico").map(([p, n]) => `${p} x${n}`);
      console.log(`web:   all: ${(sent / 1024).toFixed(1)} KB as sent, ${(gzip / 1024).toFixed(1)} KB gzip ` +
                  `(bound ${kBoundBytes / 1024} KB gzip${gzip <= kBoundBytes ? "" : ", MISSED"})`);
      console.log(twice.length ? `FAIL fetched more than once: ${twice.join(", ")}` : "ok   each file fetched once");
      failed = twice.length > 0;
    } else {
      console.log("web: no --server-log: the first visit's downloads are not counted");
    }

    // First frames: game and baseline alternate, so both see the same load of the machine.
    const times = { game: { cold: [], warm: [] }, base: { cold: [], warm: [] } };
    const steps = { cold: {}, warm: {} };
    let allFromWorker = true;
    for (let i = 0; i < runs; ++i) {
      const b = await visit(browser, "baseline.html");
      const g = await visit(browser, "");
      times.base.cold.push(b.cold); times.base.warm.push(b.warm);
      times.game.cold.push(g.cold); times.game.warm.push(g.warm);
      allFromWorker = allFromWorker && g.fromWorker;
      for (const kind of ["cold", "warm"])
        for (const [name, at] of Object.entries(g.steps[kind])) (steps[kind][name] = steps[kind][name] || []).push(at);
    }
    for (const kind of ["cold", "warm"]) {
      const g = median(times.game[kind]), b = median(times.base[kind]);
      console.log(`web: first drawn frame, ${kind}: game ${g.toFixed(0)} ms, WebGL 2 clear-only page ` +
                  `${b.toFixed(0)} ms: ${(g / b).toFixed(2)}x (bound ${kBoundRatio}x; median of ${runs}; ` +
                  `game ${times.game[kind].map((x) => x.toFixed(0)).join("/")}, ` +
                  `baseline ${times.base[kind].map((x) => x.toFixed(0)).join("/")})`);
    }
    // Where the game's time goes: each step's median time from page open.
    for (const kind of ["cold", "warm"]) {
      const list = Object.entries(steps[kind]).map(([name, at]) => [name, median(at)]).sort((a, b) => a[1] - b[1]);
      console.log(`web: the game's start, ${kind} (median ms from page open): ` +
                  list.map(([name, at]) => `${name} ${at.toFixed(0)}`).join(", "));
    }
    if (!allFromWorker) {
      console.log("FAIL the warm visits were not served by the worker");
      failed = true;
    }
  } catch (e) {
    console.log("FAIL first-frame: " + String(e && e.message || e));
    failed = true;
  }
  await browser.close();
  process.exit(failed ? 1 : 0);
})();
