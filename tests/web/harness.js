// What the browser tests of the web game share: their command line, the ok/FAIL lines and
// the failures they count, screenshots, the page's state and layout hooks, and the flags
// Chromium is started with.
//
//   const h = require("./harness")({ out: "build/web/test-shots" });
//
// Without --url a test serves the built site itself (cmake/web/serve.py) on a free port, so
// tests run side by side, or next to a developer's server, never share one.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { spawn } = require("child_process");

// --name value pairs of the command line.
function commandLine() {
  const args = {};
  for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];
  return args;
}

// The site to test: --url when given, else build/web/site served on a port the system picks,
// its answers logged to the returned log file; the server ends with this process. Waits
// (blocking, before any test starts) until the server listens.
function site(args) {
  if (args.url) return { url: args.url.replace(/\/?$/, "/"), log: args["server-log"] };
  const root = path.join(__dirname, "..", "..");
  const noServer = "web test: the local web server (cmake/web/serve.py) did not start";
  if (!fs.existsSync(path.join(root, "build/web/site/index.html"))) {
    console.error(`${noServer}: no site in build/web/site (scripts/web --build-only builds it)`);
    process.exit(2);
  }
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "vantorum-site-"));
  const portFile = path.join(dir, "port");
  const log = args["server-log"] || path.join(dir, "serve.log");
  const server = spawn("python3", [path.join(root, "cmake/web/serve.py"), "--root", path.join(root, "build/web/site"),
    "--port", "0", "--port-file", portFile, "--log", log], { stdio: ["ignore", "ignore", "inherit"] });
  let exited = false;
  server.on("exit", () => { exited = true; });
  process.on("exit", () => {
    if (!exited) server.kill();
    fs.rmSync(dir, { recursive: true, force: true });
  });
  // A test stopped from outside ends its server too.
  for (const signal of ["SIGINT", "SIGTERM", "SIGHUP"]) process.on(signal, () => process.exit(1));
  const pause = new Int32Array(new SharedArrayBuffer(4));
  for (let i = 0; i < 200 && !fs.existsSync(portFile); i++) Atomics.wait(pause, 0, 0, 50);
  if (!fs.existsSync(portFile)) {
    console.error(`${noServer} within 10 s`);
    process.exit(2);
  }
  return { url: `http://127.0.0.1:${fs.readFileSync(portFile, "utf8").trim()}/`, log, pid: server.pid };
}

module.exports = function harness(defaults) {
  // The defaults stand for the options not given.
  const args = commandLine();
  const { url } = site(args);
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
module.exports.commandLine = commandLine;
module.exports.site = site;
