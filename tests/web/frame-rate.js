// The web game's frame rate and CPU time on a screen faster than 60 Hz: the browser offers
// 120 animation frames a second (an emulated 120 Hz screen), the game should draw 60, or 30
// with the battery saver. Prints frames a second and the browser's CPU seconds per game
// minute for both settings, on a small canvas so that software WebGL keeps up.
//
//   node tests/web/frame-rate.js [--url URL] [--seconds 10] [--chromium PATH]
"use strict";
const fs = require("fs");
const { chromium } = require("playwright-core");

const harness = require("./harness");
const args = harness.commandLine();
const { url, pid: serverPid } = harness.site(args);
const seconds = +(args.seconds || 10);
const chromiumPath = args.chromium || process.env.CHROMIUM || "/usr/bin/chromium";
const kScreenHz = 120;

// CPU seconds of the browser's processes (those below this one, Linux /proc).
function browserCpuSeconds() {
  const root = process.pid;
  const tick = 100;  // USER_HZ
  const parents = new Map();
  for (const d of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${d}/stat`, "utf8");
      const f = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      parents.set(+d, { ppid: +f[1], cpu: (+f[11] + +f[12]) / tick });
    } catch (e) { /* gone */ }
  }
  const inTree = (pid) => { for (let p = pid; p > 1; p = (parents.get(p) || { ppid: 0 }).ppid) if (p === root) return true; return false; };
  let sum = 0;
  // The test's own web server, when it started one, is no part of the browser.
  for (const [pid, p] of parents) if (pid !== root && pid !== serverPid && inTree(pid)) sum += p.cpu;
  return sum;
}

(async () => {
  const browser = await chromium.launch({
    executablePath: chromiumPath, headless: true,
    args: [...(process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : []),
           "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", "--no-first-run"],
  });
  const context = await browser.newContext({ viewport: { width: 180, height: 320 }, deviceScaleFactor: 1 });
  // The emulated screen: animation frames every 1/120 s.
  await context.addInitScript((hz) => {
    let queue = [];
    window.requestAnimationFrame = (f) => { queue.push(f); return queue.length; };
    setInterval(() => { const q = queue; queue = []; const t = performance.now(); q.forEach((f) => f(t)); }, 1000 / hz);
  }, kScreenHz);
  const page = await context.newPage();
  const state = () => page.evaluate(() => window.vantorumState());
  let failed = false;
  try {
    const results = {};
    for (const saver of [false, true]) {
      await page.goto(url);
      await page.waitForFunction(() => window.vantorumFirstFrameMs, null, { timeout: 90000 });
      const stored = JSON.parse((await page.evaluate(() => localStorage.getItem("vantorum.prefs"))) || "null");
      if (saver && !(stored && stored.values)) throw new Error("the game keeps no store in localStorage to switch the battery saver in");
      if (stored && stored.values) {
        stored.values.BATTERY_SAVER = { i: saver ? 1 : 0 };
        // Written from a page of the same site without the game: a closing game saves its own.
        await page.goto(new URL("baseline.html", url).href);
        await page.evaluate((s) => localStorage.setItem("vantorum.prefs", s), JSON.stringify(stored));
        await page.goto(url);
        await page.waitForFunction(() => window.vantorumFirstFrameMs, null, { timeout: 90000 });
      }
      await page.waitForTimeout(2000);  // the start is done
      const f0 = (await state()).time.frames, cpu0 = browserCpuSeconds(), t0 = Date.now();
      await page.waitForTimeout(seconds * 1000);
      const f1 = (await state()).time.frames, cpu1 = browserCpuSeconds(), wall = (Date.now() - t0) / 1000;
      results[saver ? 30 : 60] = { fps: (f1 - f0) / wall, cpuPerMinute: (cpu1 - cpu0) / wall * 60 };
    }
    for (const want of [60, 30]) {
      const r = results[want];
      console.log(`web: ${kScreenHz} Hz screen, ${want === 30 ? "battery saver" : "normal"}: ${r.fps.toFixed(1)} frames a second ` +
                  `(wanted ${want}), ${r.cpuPerMinute.toFixed(1)} CPU s of the browser per game minute`);
      if (r.fps > want * 1.1) { console.log(`FAIL more than ${want} frames a second`); failed = true; }
    }
  } catch (e) {
    console.log("FAIL frame-rate: " + String(e && e.message || e));
    failed = true;
  }
  await browser.close();
  process.exit(failed ? 1 : 0);
})();
