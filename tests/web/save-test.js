// The web game's saved game in Chromium: a browser killed (SIGKILL of its whole process
// group) half a second after the first station was bought keeps the station after a
// restart on the same profile; two tabs never write over each other (the second shows that
// the game is open elsewhere and takes over on request, and the first one's newest
// progress reaches it); a read that throws never leads to a write; damaged copies are kept
// aside and an older good copy is loaded. Screenshots go to --out.
//
//   node tests/web/save-test.js [--url URL] --out DIR [--trials 10]
//                               [--only kill,tabs,reads]
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { spawn } = require("child_process");
const { chromium } = require("playwright-core");

const { args, url, out, chromiumPath, failures, check, shot, locate, chromeArgs } =
  require("./harness")({ out: "build/web/test-shots" });
const trials = +(args.trials || 10);
const phone = { viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, hasTouch: true, isMobile: true };
const START_POINTS = 13250;

// Polls fn() until it gives something truthy; software rendering is slow, so be patient.
async function poll(what, fn, timeoutMs = 60000, everyMs = 100) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const v = await fn();
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, everyMs));
  }
}

const state = (page) => page.evaluate(() => window.vantorumState ? window.vantorumState() : null);
const saveInfo = (page) => page.evaluate(() => window.vantorumSaveInfo());
const until = (page, what, fn, timeoutMs) =>
  poll(what, async () => { const s = await state(page); return s && fn(s) ? s : null; }, timeoutMs);

// A finger where there is one, the mouse in a browser of our own.
const tapAt = (page, at) => page.vantorumMouse ? page.mouse.click(at[0], at[1]) : page.touchscreen.tap(at[0], at[1]);

async function tapButton(page, handler) {
  const at = await poll(`button ${handler}`, async () => (await locate(page)).buttons[handler], 30000);
  await tapAt(page, at);
}

// A planet or star system is tapped once it stands still (the camera glides there).
async function tapSteady(page, kind, key) {
  let last = null;
  const at = await poll(`${kind} ${key} at rest`, async () => {
    const p = (await locate(page))[kind][key];
    const steady = p && last && Math.hypot(p[0] - last[0], p[1] - last[1]) < 0.5;
    last = p;
    return steady ? p : null;
  }, 30000, 250);
  await tapAt(page, at);
}

async function openGame(page, query = "") {
  await page.goto(url + query);
  await page.waitForFunction(() => window.vantorumFirstFrameMs, null, { timeout: 90000 });
}

async function play(page) {
  await tapButton(page, "IntroScript.Click_Play");
  return until(page, "the game scene", (s) => s.scene === "GameScene");
}

// The hints (first visit) or the idle revenue come up about a second after the start; the
// explanation of the cargo's way, still waiting from a station built before, covers them.
async function closeStartDialog(page) {
  const cargoHelp = "FeedbackScript.Click_CloseCargoHelp";
  const closers = ["GuiScript.Click_CloseHints", "GuiScript.Click_CollectIdle"];
  for (;;) {
    const close = await poll("the hints or the idle revenue", async () => {
      const b = (await locate(page)).buttons;
      return b[cargoHelp] ? cargoHelp : closers.find((h) => b[h]);
    }, 20000);
    await tapAt(page, (await locate(page)).buttons[close]);
    await poll(`${close} closed`, async () => !(await locate(page)).buttons[close], 10000);
    if (close !== cargoHelp) return;
  }
}

// The notice that the saved game could not be read: its text, once closed.
async function closeSaveNotice(page) {
  const handler = "GuiScript.Click_CloseSaveNotice";
  await poll("the saved-game notice", async () => !!(await locate(page)).buttons[handler], 20000);
  const text = (await state(page)).fields["GuiScript.label_SaveNotice"].text;
  await tapAt(page, (await locate(page)).buttons[handler]);
  await poll("the saved-game notice closed", async () => !(await locate(page)).buttons[handler], 10000);
  return text;
}

// From the galaxy to the mothership's planet; returns its station's id.
async function goToStation(page) {
  await tapSteady(page, "systems", "1");
  const s = await until(page, "the camera in star system 1", (x) => x.camera.currentSystem === 1);
  const parked = s.mothership.currentStation || "STAT-1-1-";
  const slot = parked.match(/STAT-(\d)-(\d)-/);
  await tapSteady(page, "planets", `${slot[1]}-${slot[2]}`);
  await until(page, `the camera at ${parked}`, (x) => x.camera.currentStation === parked);
  return parked;
}

const hasStation = (s, id) => s.stations.find((t) => t.UniqueID === id).HasStation;

// What the page's storage holds, read beside the game.
const readStore = (page) => page.evaluate(() => new Promise((resolve) => {
  const ls = localStorage.getItem("vantorum.prefs");
  const req = indexedDB.open("vantorum", 1);
  req.onupgradeneeded = () => req.result.createObjectStore("store");
  req.onsuccess = () => {
    const db = req.result;
    const get = db.transaction("store").objectStore("store").get("prefs");
    get.onsuccess = () => { db.close(); resolve({ ls, idb: get.result || null }); };
  };
}));

// Counts every write of the game's storage from the page (local storage and IndexedDB).
function countWrites() {
  window.vantorumWrites = 0;
  const count = (proto, names) => names.forEach((n) => {
    const f = proto[n];
    proto[n] = function (...a) { window.vantorumWrites++; return f.apply(this, a); };
  });
  count(Storage.prototype, ["setItem", "removeItem", "clear"]);
  count(IDBObjectStore.prototype, ["put", "add", "delete", "clear"]);
}
const writes = (page) => page.evaluate(() => window.vantorumWrites);

const setHidden = (page, hidden) => page.evaluate((h) => {
  Object.defineProperty(document, "hidden", { value: h, configurable: true });
  Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
  document.dispatchEvent(new Event("visibilitychange"));
}, hidden);

// ---- 1. The browser killed right after a purchase ---------------------------------------

// Chromium of our own on a profile folder, so that it can be killed like a crash.
async function launchOwn(profile) {
  const proc = spawn(chromiumPath, [...chromeArgs, "--headless", "--remote-debugging-port=0",
    `--user-data-dir=${profile}`, "--window-size=412,915", "about:blank"],
    { detached: true, stdio: ["ignore", "ignore", "pipe"] });
  const exited = new Promise((r) => proc.on("exit", r));
  let err = "";
  const ws = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("Chromium did not start: " + err.slice(-500))), 30000);
    proc.stderr.on("data", (d) => {
      err += d;
      const m = err.match(/DevTools listening on (ws:\/\/\S+)/);
      if (m) { clearTimeout(timer); resolve(m[1]); }
    });
    proc.on("exit", () => reject(new Error("Chromium ended at its start: " + err.slice(-500))));
  });
  const browser = await chromium.connectOverCDP(ws);
  const context = browser.contexts()[0];
  const page = context.pages()[0] || await context.newPage();
  await page.setViewportSize({ width: 412, height: 915 });
  page.vantorumMouse = true;
  // The whole group, as a crash or a phone's task killer would end it.
  const kill = async (signal) => {
    try { process.kill(-proc.pid, signal); } catch (_) {}
    await exited;
    await browser.close().catch(() => {});
  };
  return { page, kill };
}

async function killTrial(n) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "vantorum-kill-"));
  let b = null;
  try {
    b = await launchOwn(profile);
    await openGame(b.page);
    await play(b.page);
    await closeStartDialog(b.page);
    const parked = await goToStation(b.page);
    await tapButton(b.page, "GuiScript.Click_Build_Station");
    const tapped = Date.now();
    const s = await until(b.page, "the station", (x) => hasStation(x, parked), 20000);
    const seen = Date.now();
    const bought = s.galaxy.points;
    // Half a second after the tap, or at once if the purchase took longer to show.
    await new Promise((r) => setTimeout(r, Math.max(0, tapped + 500 - Date.now())));
    const killedAfter = Date.now() - tapped;
    await b.kill("SIGKILL");
    b = null;

    b = await launchOwn(profile);
    await openGame(b.page);
    const after = await play(b.page);
    const kept = hasStation(after, parked) && after.galaxy.points < START_POINTS;
    check(kept, `kill ${n}: killed ${killedAfter} ms after the tap (${seen - tapped} ms until the station showed), ` +
                `after the restart ${parked} ${hasStation(after, parked) ? "has" : "LOST"} its station ` +
                `(★ ${bought} bought, ★ ${after.galaxy.points} now)`);
    if (!kept) await shot(b.page, `99-kill-${n}`);
    await b.kill("SIGTERM");
    b = null;
    return kept;
  } catch (e) {
    check(false, `kill ${n}: ${e && e.message || e}`);
    return false;
  } finally {
    if (b) await b.kill("SIGKILL");
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// ---- 2. Two tabs ------------------------------------------------------------------------

async function twoTabs(browser, { locale, locks, shotName, purchase }) {
  const what = `${locale}${locks ? `, Web Locks ${locks}` : ""}`;
  const context = await browser.newContext({ ...phone, locale, serviceWorkers: "block" });
  await context.addInitScript(countWrites);
  if (locks === "missing") await context.addInitScript(() => { delete Navigator.prototype.locks; });
  if (locks === "refusing") {
    await context.addInitScript(() => {
      LockManager.prototype.request = () => Promise.reject(new DOMException("The request was denied.", "SecurityError"));
    });
  }
  try {
    const first = await context.newPage();
    await openGame(first);
    await play(first);
    await closeStartDialog(first);
    let parked = null;
    if (purchase) {
      parked = await goToStation(first);
      await tapButton(first, "GuiScript.Click_Build_Station");
      await until(first, "the station", (x) => hasStation(x, parked), 20000);
    }
    const before = await saveInfo(first);

    const second = await context.newPage();
    await second.goto(url);
    await second.waitForSelector("#elsewhere", { state: "visible", timeout: 30000 });
    const text = await second.textContent("#elsewhere");
    check(/another tab|anderen Tab/.test(text), `${what}: a second tab says the game is open elsewhere ("${text}")`);
    await shot(second, shotName);
    // The first tab goes on saving meanwhile; the second neither starts nor writes.
    await setHidden(first, true);
    await setHidden(first, false);
    const firstGoesOn = await saveInfo(first);
    check(firstGoesOn.seq > before.seq, `${what}: the first tab goes on saving (save ${before.seq} -> ${firstGoesOn.seq})`);
    check((await writes(second)) === 0 && !(await saveInfo(second)).started,
          `${what}: the second tab has not started the game and wrote nothing`);
    const firstBefore = await state(first);

    // Taking over: the first saves its newest progress, stops, and the second starts from it.
    await second.click("#play-here");
    await first.waitForSelector("#elsewhere", { state: "visible", timeout: 30000 });
    const firstEnd = await saveInfo(first);
    const firstFinal = await state(first);
    check(firstEnd.stopped && !firstEnd.owner && firstEnd.seq > firstGoesOn.seq,
          `${what}: taking over makes the first tab save (save ${firstEnd.seq}) and show the overlay`);
    await second.waitForFunction(() => window.vantorumFirstFrameMs, null, { timeout: 60000 });
    const started = await saveInfo(second);
    const secondState = await play(second);
    check(started.readSeq === firstEnd.seq && secondState.galaxy.points >= firstFinal.galaxy.points &&
          (!parked || hasStation(secondState, parked)),
          `${what}: the second tab starts from the first one's last save (save ${started.readSeq}, ` +
          `★ ${secondState.galaxy.points} / ${firstFinal.galaxy.points})`);
    check(firstFinal.time.frames >= firstBefore.time.frames, `${what}: the first tab played on until it let go`);

    // The first tab stays quiet: hiding and closing it writes nothing.
    const quiet = await writes(first);
    await setHidden(first, true);
    await first.evaluate(() => window.dispatchEvent(new Event("beforeunload")));
    const frames = firstFinal.time.frames;
    check((await writes(first)) === quiet && (await state(first)).time.frames === frames,
          `${what}: the tab that let go runs no frames and writes nothing (${quiet} writes before, none after)`);
    await setHidden(second, true);
    const mine = await poll("the second tab's save in IndexedDB", async () => {
      const m = await saveInfo(second);
      return m.owner && m.seq > started.readSeq && (await readStore(second)).idb.seq === m.seq ? m : null;
    }, 20000);
    await setHidden(second, false);
    check(!!mine, `${what}: the store holds the second tab's saves (save ${mine.seq})`);
    if (purchase) await shot(first, shotName + "-first");

    // "Play here" in the first tab takes the game back with one tap.
    await first.click("#play-here");
    await second.waitForSelector("#elsewhere", { state: "visible", timeout: 30000 });
    await first.waitForFunction(() => window.vantorumFirstFrameMs, null, { timeout: 60000 });
    const secondEnd = await saveInfo(second), back = await saveInfo(first);
    check(secondEnd.stopped && back.owner && back.readSeq === secondEnd.seq,
          `${what}: one tap on the first tab's button takes the game back (from save ${secondEnd.seq})`);
  } catch (e) {
    check(false, `${what}: ${e && e.message || e}`);
  }
  await context.close();
}

// A first tab the browser froze (hidden) answers no one: the second takes its lock after a
// while, and the first, thawed, stops without writing over the second one's saves.
async function frozenOwner(browser) {
  const what = "a frozen first tab";
  const context = await browser.newContext({ ...phone, locale: "en-US", serviceWorkers: "block" });
  await context.addInitScript(countWrites);
  try {
    const first = await context.newPage();
    await openGame(first);
    await play(first);
    await closeStartDialog(first);
    await setHidden(first, true);  // hidden tabs are the ones a browser freezes; hiding saves
    await poll("the first tab's save", async () => !(await saveInfo(first)).writing, 10000);
    const saved = await saveInfo(first);
    const quiet = await writes(first);
    // Frozen: its main thread takes no task for 20 s (the browser's freezing keeps a visible
    // headless page running).
    const thawed = first.evaluate(() => { const end = Date.now() + 20000; while (Date.now() < end); });

    const second = await context.newPage();
    await second.goto(url);
    await second.waitForSelector("#elsewhere", { state: "visible", timeout: 30000 });
    const asked = Date.now();
    await second.click("#play-here");
    await second.waitForFunction(() => window.vantorumFirstFrameMs, null, { timeout: 60000 });
    const started = await saveInfo(second);
    check(started.owner && started.readSeq === saved.seq,
          `${what}: the second tab takes over after ${((Date.now() - asked) / 1000).toFixed(1)} s ` +
          `from the first one's last save (save ${started.readSeq})`);
    await play(second);
    await setHidden(second, true);
    const newer = await poll("the second tab's save in IndexedDB", async () => {
      const m = await saveInfo(second);
      return m.seq > started.readSeq && !m.writing && (await readStore(second)).idb.seq === m.seq ? m : null;
    }, 20000);
    await setHidden(second, false);

    await thawed;
    await first.waitForSelector("#elsewhere", { state: "visible", timeout: 30000 });
    const end = await saveInfo(first);
    const store = await readStore(second);
    check(end.stopped && (await writes(first)) === quiet && store.idb.seq === newer.seq &&
          +store.ls.length > 0 && (await second.evaluate(() => localStorage.getItem("vantorum.prefs.seq"))) === String(newer.seq),
          `${what}: thawed, it shows the overlay and writes nothing (store at save ${store.idb.seq})`);
  } catch (e) {
    check(false, `${what}: ${e && e.message || e}`);
  }
  await context.close();
}

// ---- 3. Reads that throw, damaged and old stores ----------------------------------------

const seeded = (points, extra = {}) => JSON.stringify({
  format: "vantorum-prefs", version: 1,
  values: { points: { s: String(points) }, "STAT-1-1-HasStation": { i: 100 }, ...extra },
}, null, 1) + "\n";

// Puts texts into the origin's storage from a page that does not run the game.
async function seed(context, { ls, lsSeq, idb, idbSeq }) {
  const page = await context.newPage();
  await context.route(url + "seed", (r) => r.fulfill({ status: 200, contentType: "text/html", body: "<title>seed</title>" }));
  await page.goto(url + "seed");
  await page.evaluate(({ ls, lsSeq, idb, idbSeq }) => new Promise((resolve) => {
    if (ls !== undefined) localStorage.setItem("vantorum.prefs", ls);
    if (lsSeq !== undefined) localStorage.setItem("vantorum.prefs.seq", String(lsSeq));
    const req = indexedDB.open("vantorum", 1);
    req.onupgradeneeded = () => req.result.createObjectStore("store");
    req.onsuccess = () => {
      const db = req.result;
      const tx = db.transaction("store", "readwrite");
      if (idb !== undefined) tx.objectStore("store").put({ text: idb, seq: idbSeq, time: 1 }, "prefs");
      tx.oncomplete = () => { db.close(); resolve(); };
    };
  }), { ls, lsSeq, idb, idbSeq });
  await page.close();
}

// Not in the page that checks the store afterwards (?clean).
const throwingLocal = () => {
  if (location.search === "?clean") return;
  Storage.prototype.getItem = function () { throw new DOMException("The operation is insecure.", "SecurityError"); };
};
const throwingIdb = () => {
  if (location.search === "?clean") return;
  IDBFactory.prototype.open = function () { throw new DOMException("The operation is insecure.", "SecurityError"); };
};

async function throwingRead(browser, { name, scripts, points, buy }) {
  const context = await browser.newContext({ ...phone, locale: "en-US", serviceWorkers: "block" });
  const kept = seeded(5e12);
  await seed(context, { ls: kept, lsSeq: 4, idb: kept, idbSeq: 4 });
  await context.addInitScript(countWrites);
  for (const s of scripts) await context.addInitScript(s);
  const page = await context.newPage();
  const logs = [];
  page.on("console", (m) => logs.push(m.text()));
  try {
    await openGame(page);
    let s = await play(page);
    const notice = await closeSaveNotice(page);
    check(/could not be read/.test(notice) && /left untouched/.test(notice),
          `${name}: the player is told on screen: "${notice.replace(/\n/g, " ")}"`);
    await closeStartDialog(page);
    if (buy) {
      const parked = await goToStation(page);
      if (!hasStation(s, parked)) {
        await tapButton(page, "GuiScript.Click_Build_Station");
        await until(page, "the station", (x) => hasStation(x, parked), 20000);
      }
    }
    await setHidden(page, true);  // saves
    await page.evaluate(() => window.dispatchEvent(new Event("beforeunload")));
    s = await state(page);
    const said = logs.filter((l) => /could not be read/.test(l));
    check(said.length === 1, `${name}: said once: ${said[0] || "(nothing)"}`);
    check(Math.abs(s.galaxy.points - points) <= points * 1e-6 + 100,
          `${name}: the game plays on in memory (★ ${s.galaxy.points})`);
    check((await writes(page)) === 0, `${name}: nothing is written (${await writes(page)} writes)`);
    await page.close();
    const clean = await context.newPage();
    await openGame(clean, "?clean");
    const store = await readStore(clean);
    const again = await play(clean);
    check(store.ls === kept && store.idb.text === kept && again.galaxy.points === 5e12,
          `${name}: the stored game is untouched and loads again when it can be read (★ ${again.galaxy.points})`);
  } catch (e) {
    check(false, `${name}: ${e && e.message || e}`);
  }
  await context.close();
}

async function storedCopies(browser, { name, store, points, keptAside }) {
  const context = await browser.newContext({ ...phone, locale: "en-US", serviceWorkers: "block" });
  await seed(context, store);
  const page = await context.newPage();
  const logs = [];
  page.on("console", (m) => logs.push(m.text()));
  try {
    await openGame(page);
    const s = await play(page);
    if (keptAside.length) {
      const notice = await closeSaveNotice(page);
      check(/could not be read/.test(notice) && /kept aside/.test(notice),
            `${name}: the player is told on screen: "${notice.replace(/\n/g, " ")}"`);
    }
    const aside = await page.evaluate(() => Object.keys(localStorage).filter((k) => /damaged/.test(k)).sort()
      .map((k) => localStorage.getItem(k)));
    check(s.galaxy.points === points && JSON.stringify(aside) === JSON.stringify(keptAside),
          `${name}: ★ ${s.galaxy.points} loaded, ${aside.length} damaged text(s) kept aside` +
          (logs.some((l) => /damaged/.test(l)) ? ` (${logs.find((l) => /damaged/.test(l))})` : ""));
  } catch (e) {
    check(false, `${name}: ${e && e.message || e}`);
  }
  await context.close();
}

(async () => {
  const only = args.only || "kill,tabs,reads";
  if (only.includes("kill")) {
    let kept = 0;
    for (let n = 1; n <= trials; ++n) if (await killTrial(n)) ++kept;
    check(kept === trials, `a browser killed 0.5 s after the first station was bought keeps it: ${kept} of ${trials}`);
  }

  const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args: chromeArgs });
  if (only.includes("tabs")) {
    await twoTabs(browser, { locale: "en-US", shotName: "20-open-elsewhere", purchase: true });
    await twoTabs(browser, { locale: "de-DE", locks: "missing", shotName: "21-open-elsewhere-de" });
    await twoTabs(browser, { locale: "en-GB", locks: "refusing", shotName: "22-open-elsewhere-no-locks" });
    await frozenOwner(browser);
  }
  if (only.includes("reads")) {
    const table = [
      { name: "local storage's read throws", scripts: [throwingLocal], points: 5e12 },
      { name: "IndexedDB's open throws", scripts: [throwingIdb], points: 5e12 },
      { name: "both reads throw", scripts: [throwingLocal, throwingIdb], points: START_POINTS - 12000, buy: true },
    ];
    for (const t of table) await throwingRead(browser, t);

    const good = seeded(777777), older = seeded(5555), junk = "{\"format\":\"vantorum-prefs\",\"vers";
    const copies = [
      { name: "a store of an earlier build (local storage, no counter)", store: { ls: good }, points: 777777, keptAside: [] },
      { name: "the newer copy wins (IndexedDB)", store: { ls: older, lsSeq: 3, idb: good, idbSeq: 4 }, points: 777777, keptAside: [] },
      { name: "the newer copy wins (local storage)", store: { ls: good, lsSeq: 9, idb: older, idbSeq: 4 }, points: 777777, keptAside: [] },
      { name: "a damaged newer copy, a good older one", store: { ls: good, lsSeq: 3, idb: junk, idbSeq: 4 }, points: 777777, keptAside: [junk] },
      { name: "both copies damaged", store: { ls: "garbage", lsSeq: 3, idb: junk, idbSeq: 4 }, points: START_POINTS, keptAside: [junk, "garbage"] },
    ];
    for (const t of copies) await storedCopies(browser, t);
  }
  await browser.close();
  console.log(failures.length ? `save test: ${failures.length} failed` : "save test: all passed");
  process.exit(failures.length ? 1 : 0);
})();
