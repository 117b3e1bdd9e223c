// Export and import in the web game, in headless Chromium: a station built on one profile
// is downloaded from the options; a second profile (another browser context, its own
// storage, German) refuses a tampered copy with its sentence and changes nothing, imports
// the real one through the file picker and has the same saved game; "Undo import" brings
// its own game back. Screenshots of each step go to --out.
//
//   node tests/web/web-transfer-test.js [--url URL] --out DIR
"use strict";
const fs = require("fs");
const path = require("path");
const { chromium } = require("playwright-core");

const { args, url, out, chromiumPath, failures, check, shot, state, locate, until, chromeArgs } =
  require("./harness")({ out: "build/web/transfer-shots" });
async function where(page, kind, key) {
  const end = Date.now() + 30000;
  while (Date.now() < end) {
    const at = (await locate(page))[kind][key];
    if (at) return at;
    await page.waitForTimeout(200);
  }
  throw new Error(`${kind} ${key} is not shown`);
}
const tap = async (page, kind, key) => page.touchscreen.tap(...(await where(page, kind, key)));
const tapButton = (page, handler) => tap(page, "buttons", handler);
const text = (s, field) => (s.fields[field] || {}).text;
const shown = (s, field) => !!(s.fields[field] || {}).shown;

async function startGame(page) {
  await page.goto(url);
  await page.waitForFunction(() => window.vantorumFirstFrameMs, null, { timeout: 90000 });
  await tapButton(page, "IntroScript.Click_Play");
  await until(page, "the game scene", (s) => s.scene === "GameScene");
  await closeStartDialogs(page);
}
// The game shows the hints (or the idle revenue) one game second after its scene starts; a
// busy machine's software rendering may take many seconds for that. Close what comes until
// the scene has run past it and nothing is left to close.
async function closeStartDialogs(page) {
  const end = Date.now() + 60000;
  while (Date.now() < end) {
    const loc = await locate(page);
    const close = ["FeedbackScript.Click_CloseCargoHelp", "GuiScript.Click_CloseHints", "GuiScript.Click_CollectIdle"]
      .find((h) => loc.buttons[h]);
    if (close) {
      await page.touchscreen.tap(...loc.buttons[close]);
      await page.waitForTimeout(800);
    } else if ((await state(page)).time.sinceSceneLoad > 2.5) {
      return;
    }
    await page.waitForTimeout(200);
  }
  throw new Error("the start's hints did not close");
}
// Opens the options, closing what a new game shows first on the way: on a busy machine the
// hints or the idle revenue may come only after the first taps, and would take the tap.
async function openOptions(page) {
  const end = Date.now() + 60000;
  while (Date.now() < end) {
    if (shown(await state(page), "GuiScript.panel_Options")) return;
    const loc = await locate(page);
    const close = ["FeedbackScript.Click_CloseCargoHelp", "GuiScript.Click_CloseHints", "GuiScript.Click_CollectIdle"]
      .find((h) => loc.buttons[h]);
    const button = close || "GuiScript.Click_Options";
    if (loc.buttons[button]) await page.touchscreen.tap(...loc.buttons[button]);
    await page.waitForTimeout(1000);
  }
  throw new Error("the options did not open");
}
// Taps "Import save" and answers the browser's file picker with `file`.
async function importFile(page, file) {
  const [chooser] = await Promise.all([
    page.waitForEvent("filechooser", { timeout: 30000 }),
    tapButton(page, "GuiScript.Click_ImportSave"),
  ]);
  await chooser.setFiles(file);
}

(async () => {
  const browser = await chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    args: chromeArgs,
  });
  const phone = (locale) => browser.newContext({
    viewport: { width: 412, height: 915 }, deviceScaleFactor: 1.5, hasTouch: true, isMobile: true,
    locale, acceptDownloads: true,
  });
  const logs = [];
  try {
    // Profile A, English: a station, then the export.
    const a = await (await phone("en-US")).newPage();
    a.on("console", (m) => logs.push("a: " + m.text()));
    await startGame(a);
    await tap(a, "systems", "1");
    await until(a, "star system 1", (s) => s.camera.currentSystem === 1);
    await a.waitForTimeout(1500);
    await tap(a, "planets", "1-1");
    await until(a, "planet A-1", (s) => s.camera.currentStation === "STAT-1-1-");
    await a.waitForTimeout(1500);
    await tapButton(a, "GuiScript.Click_Build_Station");
    await until(a, "the station", (s) => s.galaxy.stationmultiplier === 1);
    // The first station brings the explanation of the cargo's way.
    await tapButton(a, "FeedbackScript.Click_CloseCargoHelp");
    await until(a, "the cargo explanation closed", (s) => !s.fields["FeedbackScript.panel_CargoHelp"].shown);
    await openOptions(a);
    await a.waitForTimeout(1000);
    await shot(a, "web-en-options");
    const [download] = await Promise.all([
      a.waitForEvent("download", { timeout: 30000 }),
      tapButton(a, "GuiScript.Click_ExportSave"),
    ]);
    const name = download.suggestedFilename();
    check(/^vantorum-save-\d{4}-\d\d-\d\d-\d{6}\.json$/.test(name), `the download's name (${name})`);
    const saved = path.join(out, name);
    await download.saveAs(saved);
    const exported = await until(a, "the export line", (s) => !!text(s, "GuiScript.label_saveTransfer"));
    check(text(exported, "GuiScript.label_saveTransfer") === `Saved game downloaded as ${name}`,
          `the export line says the download (${text(exported, "GuiScript.label_saveTransfer")})`);
    const file = JSON.parse(fs.readFileSync(saved, "utf8"));
    check(file.format === "vantorum-save" && file.version === 1 && /^crc32:[0-9a-f]{8}$/.test(file.checksum),
          "the file has its format, version and checksum");
    await a.waitForTimeout(1000);
    await shot(a, "web-en-exported");

    // A tampered copy: a balance raised without the checksum.
    const tampered = path.join(out, "tampered.json");
    fs.writeFileSync(tampered, fs.readFileSync(saved, "utf8").replace(/"s": "(\d)/, '"s": "9$1'));

    // Profile B, German, its own storage.
    const b = await (await phone("de-DE")).newPage();
    b.on("console", (m) => logs.push("b: " + m.text()));
    await startGame(b);
    await openOptions(b);
    await b.waitForTimeout(800);
    const fresh = await state(b);
    check(!shown(fresh, "GuiScript.button_undoImport"), "no undo before an import");
    await importFile(b, tampered);
    let s = await until(b, "the refusal", (x) => !!text(x, "GuiScript.label_saveTransfer"));
    check(text(s, "GuiScript.label_saveTransfer") ===
          "Dieser Spielstand ist beschädigt oder wurde verändert. Dein Spiel bleibt unverändert.",
          `a tampered file is refused with its sentence (${text(s, "GuiScript.label_saveTransfer")})`);
    check(s.galaxy.stationmultiplier === 0 && !s.services.importUndoKept &&
          s.services.loadedScenes.length === fresh.services.loadedScenes.length,
          "the refused file changed nothing");
    await b.waitForTimeout(800);
    await shot(b, "web-de-refused");

    await importFile(b, saved);
    s = await until(b, "the imported game", (x) => x.galaxy.stationmultiplier === 1);
    check(JSON.stringify(s.prefs.all) === JSON.stringify(exported.prefs.all),
          "the imported game's saved values are the exported ones");
    check(s.stations[0].HasStation && s.galaxy.points === exported.galaxy.points,
          `the station and the balance came along (★ ${s.galaxy.points})`);
    check(text(s, "GuiScript.label_Hint").startsWith("Spielstand importiert."),
          `the import's notice (${text(s, "GuiScript.label_Hint")})`);
    await b.waitForTimeout(1500);
    await shot(b, "web-de-imported");

    // A reload reads the imported game back from the browser's storage.
    await startGame(b);
    s = await state(b);
    check(s.galaxy.stationmultiplier === 1 && s.services.importUndoKept,
          "after a reload the imported game and its undo copy are still there");
    await openOptions(b);
    await b.waitForTimeout(1000);
    s = await state(b);
    check(shown(s, "GuiScript.button_undoImport"), "the options offer the undo");
    await shot(b, "web-de-options-undo");
    await tapButton(b, "GuiScript.Click_ExportSave");
    await b.waitForTimeout(1000);
    await shot(b, "web-de-exported");
    await tapButton(b, "GuiScript.Click_UndoImport");
    s = await until(b, "the game before the import", (x) => x.galaxy.stationmultiplier === 0);
    check(!s.stations[0].HasStation && !s.services.importUndoKept, "undo: the own game is back, once");
    check(text(s, "GuiScript.label_Hint") === "Import rückgängig gemacht: dein vorheriges Spiel ist zurück.",
          `the undo's notice (${text(s, "GuiScript.label_Hint")})`);
    await b.waitForTimeout(1500);
    await shot(b, "web-de-undone");
  } catch (e) {
    check(false, "the run went through: " + e.message);
  } finally {
    const errors = logs.filter((l) => /error|abort/i.test(l));
    if (errors.length) console.log(errors.slice(0, 10).join("\n"));
    await browser.close();
  }
  console.log(failures.length ? `web-transfer: ${failures.length} failed` : "web-transfer: ok");
  process.exit(failures.length ? 1 : 0);
})();
