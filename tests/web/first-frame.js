// The web game's first visit and first frame, against a page that only clears WebGL 2
// (baseline.html beside the game), in the same browser and run:
//   - every file the first visit fetches (by the page or its worker), with the bytes on the
//     wire and their sum; a file fetched twice is a failure;
//   - page open (navigation start) to the first drawn frame, cold (fresh profile) and warm
//     (the next visit: the game from its worker, the baseline from the HTTP cache), as the
//     median of several runs and as a ratio to the baseline.
// The times are printed, not checked: they are figures of the machine.
//
//   node tests/web/first-frame.js --url http://127.0.0.1:8391/ [--runs 5] [--chromium PATH]
"use strict";
const { chromium } = require("playwright-core");

const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];
const url = (args.url || "http://127.0.0.1:8391/").replace(/\/?$/, "/");
const runs = Math.max(1, +(args.runs || 5));
const chromiumPath = args.chromium || process.env.CHROMIUM || "/usr/bin/chromium";
const kBoundBytes = 250 * 1024;
const kBoundRatio = 1.5;

// The phone of the web test: its pixels make the baseline's context as large as the game's.
const phone = { viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, hasTouch: true, isMobile: true };

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

async function firstFrame(page, target) {
  await page.goto(url + target);
  await page.waitForFunction(() => window.vantorumFirstFrameMs, null, { timeout: 90000 });
  return page.evaluate(() => window.vantorumFirstFrameMs);
}

// One cold and one warm visit of `target` in a fresh profile; with `fetches`, every request
// that reached the network is written there.
async function visit(browser, target, fetches) {
  const context = await browser.newContext(phone);
  if (fetches) {
    context.on("requestfinished", async (request) => {
      const response = await request.response();
      if (!response || response.fromServiceWorker()) return;
      // A worker's own script reports no body size; its length header says it.
      const sizes = await request.sizes();
      const length = +((await response.headerValue("content-length")) || 0);
      fetches.push({
        path: new URL(request.url()).pathname, by: request.serviceWorker() ? "worker" : "page",
        encoding: (await response.headerValue("content-encoding")) || "identity",
        bytes: Math.max(sizes.responseBodySize, length), status: response.status(),
      });
    });
  }
  const page = await context.newPage();
  const cold = await firstFrame(page, target);
  let warm = 0;
  if (target === "") {
    // The worker's copy is complete once it controls a page; the next visit comes from it.
    await page.evaluate(async () => {
      const reg = await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller)
        await new Promise((done) => navigator.serviceWorker.addEventListener("controllerchange", done));
      return reg.active.state;
    });
  }
  await page.waitForTimeout(500);  // late fetches (the worker's copy) are counted too
  const snapshot = fetches ? fetches.length : 0;
  warm = await firstFrame(page, target);
  if (fetches) fetches.splice(snapshot);  // the warm visit's own requests are not the first visit
  const fromWorker = target === "" ? await page.evaluate(() => !!navigator.serviceWorker.controller) : false;
  await context.close();
  return { cold, warm, fromWorker };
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
    const fetches = [];
    await visit(browser, "", fetches);
    let total = 0;
    const seen = new Map();
    console.log("web: first visit, every fetch that reached the network:");
    for (const f of fetches) {
      total += f.bytes;
      seen.set(f.path, (seen.get(f.path) || 0) + 1);
      console.log(`web:   ${f.path.padEnd(26)} ${f.by.padEnd(6)} ${f.encoding.padEnd(8)} ${(f.bytes / 1024).toFixed(1).padStart(7)} KB`);
    }
    const twice = [...seen].filter(([, n]) => n > 1).map(([p, n]) => `${p} x${n}`);
    console.log(`web:   ${"all".padEnd(26)} ${"".padEnd(15)} ${(total / 1024).toFixed(1).padStart(7)} KB  ` +
                `(bound ${kBoundBytes / 1024} KB${total <= kBoundBytes ? "" : ", MISSED"})`);
    console.log(twice.length ? `FAIL fetched more than once: ${twice.join(", ")}` : "ok   each file fetched once");
    failed = twice.length > 0;

    // First frames: game and baseline alternate, so both see the same load of the machine.
    const times = { game: { cold: [], warm: [] }, base: { cold: [], warm: [] } };
    let allFromWorker = true;
    for (let i = 0; i < runs; ++i) {
      const b = await visit(browser, "baseline.html");
      const g = await visit(browser, "");
      times.base.cold.push(b.cold); times.base.warm.push(b.warm);
      times.game.cold.push(g.cold); times.game.warm.push(g.warm);
      allFromWorker = allFromWorker && g.fromWorker;
    }
    for (const kind of ["cold", "warm"]) {
      const g = median(times.game[kind]), b = median(times.base[kind]);
      console.log(`web: first drawn frame, ${kind}: game ${g.toFixed(0)} ms, WebGL 2 clear-only page ` +
                  `${b.toFixed(0)} ms: ${(g / b).toFixed(2)}x (bound ${kBoundRatio}x; median of ${runs}; ` +
                  `game ${times.game[kind].map((x) => x.toFixed(0)).join("/")}, ` +
                  `baseline ${times.base[kind].map((x) => x.toFixed(0)).join("/")})`);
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
