// What the browser tests of the web game share: their command line, the ok/FAIL lines and
// the failures they count, screenshots, the page's state and layout hooks, and the flags
// Chromium is started with.
//
//   const h = require("./harness")({ url: "http://127.0.0.1:8391/", out: "build/web/test-shots" });
"use strict";
const fs = require("fs");
const path = require("path");

module.exports = function harness(defaults) {
  // --name value pairs; the defaults stand for the ones not given.
  const args = {};
  for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];
  const url = args.url || defaults.url;
  const out = args.out || defaults.out;
  const chromiumPath = args.chromium || process.env.CHROMIUM || "/usr/bin/chromium";
  fs.mkdirSync(out, { recursive: true });

  const failures = [];
  function check(ok, what) {
    console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
    if (!ok) failures.push(what);
    return ok;
  }
  async function shot(page, name) {
    const file = path.join(out, name + ".png");
    await page.screenshot({ path: file });
    console.log(`     screenshot ${file}`);
  }
  const state = (page) => page.evaluate(() => window.vantorumState());
  const locate = (page) => page.evaluate(() => window.vantorumLocate());
  // Waits until fn(state) holds; software rendering draws a few frames a second, so be patient.
  async function until(page, what, fn, timeoutMs = 60000) {
    const end = Date.now() + timeoutMs;
    while (Date.now() < end) {
      const s = await state(page);
      if (fn(s)) return s;
      await page.waitForTimeout(200);
    }
    throw new Error(`timed out waiting for ${what}`);
  }
  // Chromium as root needs --no-sandbox (users' browsers do not); the closed network here
  // refuses the browser's own background connections.
  const chromeArgs = [
    ...(process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : []),
    "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--no-first-run", "--no-default-browser-check",
  ];
  return { args, url, out, chromiumPath, failures, check, shot, state, locate, until, chromeArgs };
};
