// The web game in headless Chromium on a phone-sized touch screen: play, a star system, a
// planet, the first station; then a reload keeps the station and the balance, and a
// reload without network still starts the game. Screenshots of every step go to --out.
//
//   node tests/web/web-test.js [--url URL] --out DIR [--sim PATH]
"use strict";
const { execFileSync } = require("child_process");
const { chromium } = require("playwright-core");

const { args, url, out, chromiumPath, failures, check, shot, state, locate, until, chromeArgs } =
  require("./harness")({ out: "build/web/test-shots" });

// Waits until what the last tap started has played out: the game ran a few frames on, and the
// camera has not moved for half a second of game time.
async function settled(page, timeoutMs = 60000) {
  const end = Date.now() + timeoutMs;
  const start = await state(page);
  let still = start;
  while (Date.now() < end) {
    await page.waitForTimeout(100);
    const now = await state(page);
    if (now.scene !== still.scene || JSON.stringify(now.camera && now.camera.position) !==
        JSON.stringify(still.camera && still.camera.position)) {
      still = now;
    } else if (now.time.frames >= start.time.frames + 3 &&
               now.time.sinceSceneLoad >= still.time.sinceSceneLoad + 0.5) {
      return now;
    }
  }
  throw new Error("the game did not come to rest");
}

// Waits until the game has run at least `frames` more frames.
async function framesPass(page, frames, timeoutMs = 60000) {
  const from = (await state(page)).time.frames;
  return until(page, `${frames} frames`, (x) => x.time.frames >= from + frames, timeoutMs);
}

async function tapButton(page, handler) {
  const loc = await until(page, `button ${handler}`, () => true).then(() => locate(page));
  const end = Date.now() + 30000;
  let at = loc.buttons[handler];
  while (!at && Date.now() < end) {
    await page.waitForTimeout(200);
    at = (await locate(page)).buttons[handler];
  }
  if (!at) throw new Error(`button ${handler} is not shown`);
  await page.touchscreen.tap(at[0], at[1]);
}

async function tapPoint(page, kind, key) {
  const end = Date.now() + 30000;
  let at = null;
  while (!at && Date.now() < end) {
    at = (await locate(page))[kind][key];
    if (!at) await page.waitForTimeout(200);
  }
  if (!at) throw new Error(`${kind} ${key} is not on the screen`);
  await page.touchscreen.tap(at[0], at[1]);
}

async function openGame(page) {
  const t0 = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => window.vantorumFirstFrameMs, null, { timeout: 90000 });
  const firstFrame = await page.evaluate(() => window.vantorumFirstFrameMs);
  return { firstFrame, wall: Date.now() - t0 };
}

// Closes what the game opens on its own about a second after the start: the hints, or the
// idle revenue when there is some to collect (behind the explanation of the cargo's way,
// which a station built in an earlier visit may still have waiting).
const cargoHelp = "FeedbackScript.Click_CloseCargoHelp";
async function closeStartDialogs(page) {
  const closers = ["GuiScript.Click_CloseHints", "GuiScript.Click_CollectIdle"];
  const end = Date.now() + 20000;
  while (Date.now() < end) {
    const loc = await locate(page);
    if (loc.buttons[cargoHelp]) {
      await page.touchscreen.tap(...loc.buttons[cargoHelp]);
      await page.waitForTimeout(200);
      continue;
    }
    const close = closers.find((h) => loc.buttons[h]);
    if (close) {
      await page.touchscreen.tap(...loc.buttons[close]);
      const gone = Date.now() + 10000;
      while (Date.now() < gone && (await locate(page)).buttons[close]) await page.waitForTimeout(200);
      return check(!(await locate(page)).buttons[close], `a tap closes ${close.split(".")[1]}`);
    }
    await page.waitForTimeout(200);
  }
  return check(false, "the game opens its hints or the idle revenue after the start");
}

// The state hook must carry the same sections and keys as vantorum-sim's `state`.
function shape(v) {
  if (Array.isArray(v)) return v.length ? [shape(v[0])] : [];
  if (v && typeof v === "object") {
    const o = {};
    for (const k of Object.keys(v)) o[k] = k === "fields" || k === "all" ? "{...}" : shape(v[k]);
    return o;
  }
  return v === null ? "null" : typeof v;
}
function sameKeys(a, b, where, diffs) {
  if (a && b && typeof a === "object" && typeof b === "object" && !Array.isArray(a) && !Array.isArray(b)) {
    const ka = Object.keys(a).filter((k) => k in b), kb = Object.keys(b).filter((k) => k in a);
    if (where !== "state.fields" && where !== "state.prefs.all" && ka.join() !== kb.join())
      diffs.push(`${where}: keys in another order (${ka.join(",")} / ${kb.join(",")})`);
    for (const k of new Set([...Object.keys(a), ...Object.keys(b)])) {
      if (!(k in a)) diffs.push(`${where}.${k} missing in the page`);
      else if (!(k in b)) diffs.push(`${where}.${k} missing in vantorum-sim`);
      else sameKeys(a[k], b[k], `${where}.${k}`, diffs);
    }
  } else if (Array.isArray(a) && Array.isArray(b) && a.length && b.length) {
    sameKeys(a[0], b[0], `${where}[0]`, diffs);
  }
}

(async () => {
  const browser = await chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    args: chromeArgs,
  });
  const context = await browser.newContext({
    viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, hasTouch: true, isMobile: true,
    locale: "en-US",
  });
  const page = await context.newPage();
  const logs = [];
  page.on("console", (m) => logs.push(m.text()));
  page.on("pageerror", (e) => logs.push("page error: " + e.message));

  try {
    // 1. The page loads and draws.
    const first = await openGame(page);
    console.log(`web: first drawn frame ${first.firstFrame.toFixed(0)} ms after navigation ` +
                `(headless Chromium, software WebGL 2, ${await page.evaluate(() => innerWidth + "x" + innerHeight + " @" + devicePixelRatio)})`);
    let s = await state(page);
    check(s.scene === "Intro", "the intro is the first scene");
    const canvas = await page.evaluate(() => { const c = document.getElementById("canvas"); return [c.width, c.height]; });
    check(canvas[0] === Math.round(412 * 2.625) && canvas[1] === Math.round(915 * 2.625),
          `the canvas's backing buffer has the device's pixels (${canvas.join("x")})`);
    await shot(page, "01-intro");

    // 2. Play. Browsers hold sound back until the first touch.
    const audioBefore = await page.evaluate(() => window.vantorumAudioStates());
    await tapButton(page, "IntroScript.Click_Play");
    s = await until(page, "the game scene", (x) => x.scene === "GameScene");
    check(s.services.loadedScenes.includes("GameScene"), "a tap on play loads the game");
    const hasWakeLock = await page.evaluate(() => "wakeLock" in navigator);
    check(s.services.keepAwake === hasWakeLock,
          `the screen wake lock is asked for where the browser has one (${hasWakeLock ? "it has" : "it has none"})`);
    const audioAfter = await page.evaluate(() => window.vantorumAudioStates());
    check(audioAfter.length > 0 && audioAfter.every((x) => x === "running"),
          `the first touch starts the sound (audio ${audioBefore.join(",") || "none"} -> ${audioAfter.join(",")})`);
    await closeStartDialogs(page);
    s = await state(page);
    const startPoints = s.galaxy.points;
    await shot(page, "02-galaxy");

    if (args.sim) {
      const simState = JSON.parse(execFileSync(args.sim, ["--scene", "GameScene", "--now", "2026-01-01T10:00:00"],
                                               { input: "frames 2\nstate\n" }).toString().trim().split("\n").pop());
      const diffs = [];
      sameKeys(shape(s), shape(simState), "state", diffs);
      check(diffs.length === 0, "the page's state has the sections and keys of vantorum-sim's" +
            (diffs.length ? ": " + diffs.join(", ") : ""));
    }

    // 3. A star system.
    await tapPoint(page, "systems", "1");
    s = await until(page, "the camera in star system 1", (x) => x.camera.currentSystem === 1);
    check(true, "a tap on star system 1 takes the camera there");
    await settled(page);
    await shot(page, "03-system");

    // 4. A planet: the one where the mothership is parked.
    const parked = s.mothership.currentStation || "STAT-1-1-";
    const slot = parked.match(/STAT-(\d)-(\d)-/);
    await tapPoint(page, "planets", `${slot[1]}-${slot[2]}`);
    s = await until(page, `the camera at ${parked}`, (x) => x.camera.currentStation === parked);
    check(true, `a tap on the planet takes the camera to ${parked}`);
    await settled(page);
    await shot(page, "04-planet");

    // 5. The first station.
    const before = await state(page);
    await tapButton(page, "GuiScript.Click_Build_Station");
    s = await until(page, "the station", (x) => x.stations.find((t) => t.UniqueID === parked).HasStation);
    // The first station brings the explanation of the cargo's way; it is closed once.
    await tapButton(page, cargoHelp);
    await until(page, "the cargo explanation closed", (x) => !x.fields["FeedbackScript.panel_CargoHelp"].shown);
    check(s.galaxy.points < before.galaxy.points, `building paid for the station (★ ${before.galaxy.points} -> ${s.galaxy.points})`);
    const builtPoints = s.galaxy.points;
    check(!!s.prefs.all[parked + "HasStation"] || Object.keys(s.prefs.all).some((k) => k.startsWith(parked)),
          "the station is in the store");
    const stored = await page.evaluate(() => localStorage.getItem("vantorum.prefs"));
    check(!!stored && stored.includes(parked), "the store reached the browser's local storage");
    await settled(page);
    await shot(page, "05-station");

    // 6. Reload: the station and the balance are kept.
    await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller !== undefined);
    await openGame(page);
    await tapButton(page, "IntroScript.Click_Play");
    s = await until(page, "the game scene after the reload", (x) => x.scene === "GameScene");
    await closeStartDialogs(page);
    s = await state(page);
    const station = s.stations.find((t) => t.UniqueID === parked);
    check(station.HasStation, `after a reload ${parked} still has its station`);
    check(s.galaxy.points >= builtPoints && s.galaxy.points < startPoints,
          `after a reload the balance is kept (★ ${builtPoints} saved, ★ ${s.galaxy.points} now)`);
    await settled(page);
    await shot(page, "06-reloaded");
    await tapPoint(page, "systems", "1");
    await until(page, "the camera in star system 1", (x) => x.camera.currentSystem === 1);
    await settled(page);  // the glide must end before the planet is where it is drawn
    await tapPoint(page, "planets", `${slot[1]}-${slot[2]}`);
    await until(page, `the camera at ${parked}`, (x) => x.camera.currentStation === parked);
    await settled(page);
    await shot(page, "06b-station-after-reload");

    // 7. Offline: the service worker's copy starts the game.
    const controlled = await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      return !!navigator.serviceWorker.controller;
    });
    check(controlled, "the service worker controls the page after the first visit");
    await context.setOffline(true);
    await openGame(page);
    s = await state(page);
    check(s.scene === "Intro", "without network the page still starts the game");
    await context.setOffline(false);
    await shot(page, "07-offline");

    // 8. The back key (Escape, the browser's back gesture), hiding the page, and quitting.
    await openGame(page);
    await tapButton(page, "IntroScript.Click_Play");
    await until(page, "the game scene", (x) => x.scene === "GameScene");
    await closeStartDialogs(page);
    await page.keyboard.press("Escape");
    await until(page, "the options after Escape", (x) => x.fields["GuiScript.panel_Options"].shown, 15000);
    check(true, "Escape is the back key: it opens the options");
    await shot(page, "08-options");
    // A store link opens in a new tab that has no handle on the game. Nothing leaves the
    // machine: every outside address gets an empty page.
    await context.route((u) => !u.href.startsWith(url), (route) =>
      route.fulfill({ status: 200, contentType: "text/html", body: "<title>outside</title>" }));
    const [tab] = await Promise.all([context.waitForEvent("page", { timeout: 15000 }),
                                     tapButton(page, "GuiScript.ShowStore_Brasswick")]);
    await tab.waitForLoadState().catch(() => {});
    const opener = await tab.evaluate(() => window.opener);
    s = await state(page);
    check(opener === null && s.services.linksOpened.length === 1 && tab.url() === s.services.linksOpened[0],
          `a link opens in a new tab without access to the game (${tab.url()})`);
    await tab.close();
    if (!(await state(page)).fields["GuiScript.panel_Options"].shown) await page.keyboard.press("Escape");
    await until(page, "the options", (x) => x.fields["GuiScript.panel_Options"].shown, 15000);
    await tapButton(page, "GuiScript.CloseDialogs");
    await until(page, "the options closed", (x) => !x.fields["GuiScript.panel_Options"].shown, 15000);
    await page.goBack({ timeout: 5000 }).catch(() => {});
    await until(page, "the options after the back gesture", (x) => x.fields["GuiScript.panel_Options"].shown, 15000);
    check(page.url().startsWith(url), "the browser's back gesture is the back key and keeps the page");
    await tapButton(page, "GuiScript.CloseDialogs");

    await page.evaluate(() => localStorage.removeItem("vantorum.prefs"));
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, "hidden", { value: h, configurable: true });
      Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
    await setHidden(true);
    const savedOnHide = await page.evaluate(() => localStorage.getItem("vantorum.prefs"));
    check(!!savedOnHide && savedOnHide.includes(parked), "hiding the page saves the game to local storage");
    // A negative check needs a span of time to watch: one second without a frame.
    const hiddenAt = (await state(page)).time.frames;
    await page.waitForTimeout(1000);
    check((await state(page)).time.frames === hiddenAt, "a hidden page runs no frames");
    await setHidden(false);
    await framesPass(page, 3).then(() => check(true, "showing the page again lets the game go on"),
                                   () => check(false, "showing the page again lets the game go on"));

    // The GL context taken away and given back: the game goes on and draws again.
    const lostAt = (await state(page)).time.frames;
    await page.evaluate(() => {
      const ext = document.getElementById("canvas").getContext("webgl2").getExtension("WEBGL_lose_context");
      window.vantorumLoseContext = ext;
      ext.loseContext();
    });
    await page.waitForFunction(() => document.getElementById("canvas").getContext("webgl2").isContextLost(),
                               null, { timeout: 15000 });
    await page.evaluate(() => window.vantorumLoseContext.restoreContext());
    await page.waitForFunction(() => !document.getElementById("canvas").getContext("webgl2").isContextLost(),
                               null, { timeout: 15000 });
    await until(page, "frames after the context came back", (x) => x.time.frames > lostAt + 5, 30000)
      .catch(() => {});  // the check below says what went wrong
    check((await state(page)).time.frames > lostAt && !logs.some((l) => /could not start again|page error/.test(l)),
          "after the GL context is lost and restored the game goes on and draws");
    await shot(page, "08a-context-restored");

    // The rewarded video: the in-game film, watched to its end, grants the boost.
    await tapButton(page, "GuiScript.Click_Boost");
    await tapButton(page, "GuiScript.Click_BoostCommit");
    await until(page, "the video", (x) => x.services.videosShown === 1, 30000);
    await framesPass(page, 10);
    await shot(page, "08b-video");
    s = await until(page, "the boost", (x) => x.galaxy.remainingBosstTime > 0, 60000);
    check(s.services.videosShown === 1 && s.galaxy.boost > 1,
          `the rewarded video plays to its end and boosts (boost ${s.galaxy.boost}, ${s.galaxy.remainingBosstTime.toFixed(0)} s)`);
    await settled(page);
    if ((await locate(page)).buttons["GuiScript.CloseDialogs"]) await tapButton(page, "GuiScript.CloseDialogs");

    await tapButton(page, "GuiScript.Click_Options");
    await until(page, "the options", (x) => x.fields["GuiScript.panel_Options"].shown, 15000);
    await tapButton(page, "GuiScript.Click_Exit");
    await page.waitForSelector("#again", { state: "visible", timeout: 15000 });
    s = await state(page);
    check(s.services.quit, "the exit command stops the game and the page offers a new start");
    await shot(page, "09-quit");
  } catch (e) {
    check(false, String(e && e.message || e));
    try { await shot(page, "99-failure"); } catch (_) {}
  }

  // 9. A browser that refuses local storage (private mode, quota), in German.
  const refusing = await browser.newContext({
    viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, hasTouch: true, isMobile: true,
    locale: "de-DE",
  });
  await refusing.addInitScript(() => {
    Storage.prototype.setItem = function () {
      throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
    };
  });
  const page2 = await refusing.newPage();
  const logs2 = [];
  page2.on("console", (m) => logs2.push(m.text()));
  try {
    await openGame(page2);
    await tapButton(page2, "IntroScript.Click_Play");
    await until(page2, "the game scene", (x) => x.scene === "GameScene");
    await closeStartDialogs(page2);
    await tapPoint(page2, "systems", "1");
    await until(page2, "the camera in star system 1", (x) => x.camera.currentSystem === 1);
    await settled(page2);
    await tapPoint(page2, "planets", "1-1");
    await until(page2, "the camera at STAT-1-1-", (x) => x.camera.currentStation === "STAT-1-1-");
    await tapButton(page2, "GuiScript.Click_Build_Station");
    const s = await until(page2, "the station", (x) => x.stations[0].HasStation);
    const refused = logs2.filter((l) => /refused to store/.test(l));
    check(refused.length === 1, `a refusing storage is reported in one line (${refused.length}): ${refused[0] || ""}`);
    check(s.stations[0].HasStation, "and the game goes on in memory");
    if (args.sim) {
      const sim = (lang) => JSON.parse(execFileSync(args.sim, ["--scene", "GameScene", "--lang", lang],
        { input: "frames 2\ntap-system 1\nrun 3\ntap-planet 1 1\nrun 3\nstate\n" }).toString().trim().split("\n").pop());
      const en = sim("English"), de = sim("German");
      const keys = Object.keys(de.fields).filter((k) => de.fields[k].shown && de.fields[k].text &&
        en.fields[k] && en.fields[k].text !== de.fields[k].text && !/[0-9]/.test(de.fields[k].text));
      const german = keys.filter((k) => s.fields[k] && s.fields[k].text === de.fields[k].text);
      const english = keys.filter((k) => s.fields[k] && s.fields[k].text === en.fields[k].text);
      check(german.length > 0 && english.length === 0,
            `the browser's language (de-DE) gives German texts (${german.length} German, ` +
            `${english.length} English, e.g. "${(de.fields[german[0]] || {}).text}")`);
    }
    await shot(page2, "10-german-no-storage");
  } catch (e) {
    check(false, String(e && e.message || e));
    try { await shot(page2, "99-failure-storage"); } catch (_) {}
  }
  await refusing.close();

  // 10. A slow connection shows the download's progress.
  const slow = await browser.newContext({ viewport: { width: 412, height: 915 }, hasTouch: true, isMobile: true });
  const page4 = await slow.newPage();
  try {
    const cdp = await slow.newCDPSession(page4);
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions",
                   { offline: false, latency: 50, downloadThroughput: 80 * 1024, uploadThroughput: 80 * 1024 });
    await page4.goto(url, { waitUntil: "commit" });
    // The page may not be parsed yet when the navigation commits.
    await page4.waitForFunction(() => {
      const text = document.getElementById("text");
      return !!text && /Loading… ([1-9][0-9]?)%/.test(text.textContent);
    }, null, { timeout: 30000 });
    check(true, "while downloading the page shows: " + await page4.textContent("#text"));
    await shot(page4, "00-loading");
  } catch (e) {
    check(false, "download progress: " + String(e && e.message || e));
  }
  await slow.close();

  // 11. A browser without WebGL 2 gets a sentence, not a blank page.
  const plain = await browser.newContext({ viewport: { width: 412, height: 915 }, hasTouch: true, isMobile: true });
  await plain.addInitScript(() => {
    const get = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
      return type === "webgl2" ? null : get.call(this, type, ...rest);
    };
  });
  const page3 = await plain.newPage();
  try {
    await page3.goto(url);
    await page3.waitForFunction(() => {
      const text = document.getElementById("text");
      return !!text && /WebGL 2/.test(text.textContent);
    }, null, { timeout: 20000 });
    check(true, "without WebGL 2 the page says: " + await page3.textContent("#text"));
    await shot(page3, "11-no-webgl2");
  } catch (e) {
    check(false, "without WebGL 2: " + String(e && e.message || e));
  }
  await plain.close();

  const interesting = logs.filter((l) => /vantorum|error/i.test(l));
  if (interesting.length) console.log("page log:\n  " + interesting.join("\n  "));
  await browser.close();
  console.log(failures.length ? `web test: ${failures.length} failed` : "web test: all passed");
  process.exit(failures.length ? 1 : 0);
})();
