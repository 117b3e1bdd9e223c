// The saved game in the browser, and the rule that one tab at a time owns it. Part of the
// page (the build puts it into index.html's head), so the store is read while the game
// downloads and the GL context is made; the game waits for it before its first scene
// (WebSaveHook.js) and WebPrefStore talks to it through Module.vtSave.
//
// Where: IndexedDB, written in transactions of strict durability, since Chromium hands
// local storage to the disk only seconds later and a killed browser loses what was not
// there yet. Local storage keeps a mirror (and is the fallback without IndexedDB). Each
// save carries a counter; at the start the copy with the higher counter wins.
//
// Who: one tab owns the game (a Web Lock, or a BroadcastChannel handshake where the
// browser has no locks). Another tab shows that the game is open elsewhere and offers to
// take over; the owner then saves, stops writing and lets go, and the new tab reads the
// store afresh and starts. A tab that does not own the game never writes.
//
// A read that throws is not a damaged store: the game plays on in memory and this tab
// writes nothing, so what could not be read is never replaced.
(function () {
  "use strict";
  var KEY = "vantorum.prefs", SEQ_KEY = "vantorum.prefs.seq";
  var DB_NAME = "vantorum", STORE = "store", RECORD = "prefs";
  var LOCK = "vantorum.owner", CHANNEL = "vantorum.owner", OWNER_KEY = "vantorum.owner";
  var ASK_MS = 400;            // how long a start waits for an owner's answer (no locks)
  var TAKE_OVER_MS = 10000;    // an owner that does not let go by then has its lock taken
  var IDB_READ_MS = 8000;      // a read that never answers is an unreadable one

  var TEXTS = {
    en: { elsewhere: "Vantorum is open in another tab or window.",
          detail: "Only one of them can keep your game. Playing here saves the game there " +
                  "and goes on with it here.",
          here: "Play here", taking: "Taking over…" },
    de: { elsewhere: "Vantorum ist in einem anderen Tab oder Fenster geöffnet.",
          detail: "Nur eines davon kann deinen Spielstand führen. Spielst du hier, wird das " +
                  "Spiel dort gesichert und hier fortgesetzt.",
          here: "Hier spielen", taking: "Wird übernommen…" }
  };
  var lang = /^de\b/i.test(navigator.language || "") ? TEXTS.de : TEXTS.en;

  // A page that gave the game away and was told to play here again reloads with this mark.
  var TAKE_BACK = "play-here";
  var takeBack = location.hash === "#" + TAKE_BACK;
  if (takeBack) {
    try { history.replaceState(history.state, "", location.pathname + location.search); } catch (e) {}
  }

  var S = {
    owner: false,      // this tab owns the game and may write
    stopped: false,    // this tab gave the game to another one
    blocked: false,    // the start's read threw: nothing is written
    started: false,    // the game read what was found (its first scene is made)
    ready: false,      // the store was read; the game may start
    onReady: [],
    takePending: false,
    id: Date.now().toString(36) + Math.random().toString(36).slice(2),
    claimed: false,    // OWNER_KEY names this tab
    seq: 0,            // the counter of the newest save
    readSeq: 0,        // the counter of what the start read
    db: null,
    writing: false,
    pending: null,
    whenIdle: [],
    idbFailing: false,
    taken: {},         // names of kept-aside damaged copies already in use
    found: { status: 0, why: "", primary: null, primaryFrom: "", secondary: null }
  };

  function errName(e) {
    return String((e && (e.name || e.message)) || e);
  }
  function say(line) {
    console.log(line);
  }

  // ---- reading -------------------------------------------------------------------------

  function readLocal(into) {
    try {
      var ls = window.localStorage;
      var text = ls.getItem(KEY);
      if (text !== null) into.ls = { text: text, seq: +ls.getItem(SEQ_KEY) || 0 };
      for (var i = 0; i < ls.length; i++) {
        var k = ls.key(i);
        if (k && k.indexOf(KEY + ".damaged-") === 0) S.taken[k.slice(KEY.length + 1)] = true;
      }
    } catch (e) {
      into.unreadable.push("local storage: " + errName(e));
    }
  }

  // Opens the database: then(problem) when that failed, then(null, db) when it is open,
  // then(null, null) where the browser has no IndexedDB. Opening reads nothing.
  function openDb(then) {
    var idb = null;
    try { idb = window.indexedDB; } catch (e) { then(errName(e)); return; }
    if (!idb) { then(null, null); return; }
    try {
      var req = idb.open(DB_NAME, 1);
      req.onupgradeneeded = function () { req.result.createObjectStore(STORE); };
      req.onerror = function () { then(errName(req.error)); };
      req.onsuccess = function () { then(null, req.result); };
    } catch (e) {
      then(errName(e));
    }
  }

  // The first read's connection is opened at once, beside the wait for the lock.
  var early = { answer: null, then: null };
  openDb(function (e) {
    return function (problem, db) {
      e.answer = [problem, db];
      if (e.then) e.then(problem, db);
    };
  }(early));
  function takeEarly(then) {
    var e = early;
    early = null;
    if (!e) openDb(then);
    else if (e.answer) then(e.answer[0], e.answer[1]);
    else e.then = then;
  }

  function readIdb(into, done) {
    var finished = false;
    function finish(problem) {
      if (finished) return;
      finished = true;
      if (problem) into.unreadable.push("IndexedDB: " + problem);
      done();
    }
    var timer = setTimeout(function () { finish("no answer"); }, IDB_READ_MS);
    takeEarly(function (problem, db) {
      if (problem || !db) {
        clearTimeout(timer);
        finish(problem);
        return;
      }
      if (finished) { db.close(); return; }
      db.onversionchange = function () { db.close(); S.db = null; };
      try {
        var tx = db.transaction(STORE, "readonly");
        var store = tx.objectStore(STORE);
        var got = store.get(RECORD), keys = store.getAllKeys();
        tx.oncomplete = function () {
          clearTimeout(timer);
          var rec = got.result;
          if (rec !== undefined) {
            into.idb = rec && typeof rec.text === "string"
              ? { text: rec.text, seq: +rec.seq || 0 }
              : { text: JSON.stringify(rec), seq: 0 };  // not ours: kept aside as damaged
          }
          (keys.result || []).forEach(function (k) {
            if (String(k).indexOf("damaged-") === 0) S.taken[k] = true;
          });
          S.db = db;
          finish(null);
        };
        tx.onabort = function () { clearTimeout(timer); db.close(); finish(errName(tx.error)); };
      } catch (e) {
        clearTimeout(timer);
        db.close();
        finish(errName(e));
      }
    });
  }

  function readStore(done) {
    var r = { ls: null, idb: null, unreadable: [] };
    readLocal(r);
    readIdb(r, function () {
      var a = r.idb, b = r.ls, f = S.found;
      // The newer copy first; on a tie IndexedDB's, which reached the disk.
      var first = a && (!b || a.seq >= b.seq) ? a : b, second = first === a ? b : a;
      f.status = r.unreadable.length ? -1 : first ? 1 : 0;
      f.why = r.unreadable.join(", ");
      f.primary = first ? first.text : null;
      f.primaryFrom = first === a ? "IndexedDB" : "local storage";
      f.secondary = second && second.text !== first.text ? second.text : null;
      S.seq = S.readSeq = Math.max(a ? a.seq : 0, b ? b.seq : 0);
      S.blocked = r.unreadable.length > 0;
      done();
    });
  }

  // ---- writing -------------------------------------------------------------------------

  // False when another tab signed the store since this one did: it owns the game now.
  function stillClaimed() {
    if (!S.claimed) return true;
    var who = null;
    try { who = window.localStorage.getItem(OWNER_KEY); } catch (e) { return true; }
    if (who === null || who === S.id) return true;
    S.owner = false;
    setTimeout(function () { if (!S.stopped) stop(false); }, 0);
    return false;
  }

  function idle() {
    var waiting = S.whenIdle;
    S.whenIdle = [];
    waiting.forEach(function (f) { f(); });
  }

  function idbFailed(why) {
    if (!S.idbFailing) say("vantorum: IndexedDB did not keep the game (" + why + ")");
    S.idbFailing = true;
  }

  function flush() {
    var rec = S.pending;
    S.pending = null;
    if (!rec || !S.db) { S.writing = false; idle(); return; }
    S.writing = true;
    var settled = false;
    function next(ok, why) {
      if (settled) return;
      settled = true;
      if (ok) {
        if (S.idbFailing) say("vantorum: IndexedDB keeps the game again");
        S.idbFailing = false;
      } else {
        idbFailed(why);
      }
      if (S.pending) flush(); else { S.writing = false; idle(); }
    }
    try {
      var tx = S.db.transaction(STORE, "readwrite", { durability: "strict" });
      tx.objectStore(STORE).put(rec.value, rec.key);
      tx.oncomplete = function () { next(true); };
      tx.onabort = function () { next(false, errName(tx.error)); };
    } catch (e) {
      next(false, errName(e));
    }
  }

  function putIdb(key, value) {
    if (!S.db) return false;
    S.pending = { key: key, value: value };  // only the newest waits
    if (!S.writing) flush();
    return true;
  }

  var api = {
    // What the start found: 1 a stored game, 0 nothing, -1 a read threw.
    status: function () { S.started = true; afterStart(); return S.found.status; },
    why: function () { return S.found.why; },
    primary: function () { return S.found.primary; },
    primaryFrom: function () { return S.found.primaryFrom; },
    secondary: function () { return S.found.secondary; },
    // 1 stored, 2 local storage refused (why()) but IndexedDB takes it, 0 refused
    // everywhere (why()), 3 this tab must not write.
    write: function (text) {
      if (!S.owner || S.stopped || S.blocked) return 3;
      if (!stillClaimed()) return 3;
      S.seq++;
      var lsOk = true;
      S.writeWhy = "";
      try {
        // The text before its counter: a mirror whose text was refused keeps its old counter.
        window.localStorage.setItem(KEY, text);
        window.localStorage.setItem(SEQ_KEY, String(S.seq));
      } catch (e) {
        lsOk = false;
        S.writeWhy = errName(e);
      }
      var idbOk = putIdb(RECORD, { text: text, seq: S.seq, time: Date.now() });
      return lsOk ? 1 : idbOk ? 2 : 0;
    },
    writeWhy: function () { return S.writeWhy || ""; },
    // Keeps a damaged text under a name of its own; returns that name.
    keepAside: function (text) {
      var n = 1;
      while (S.taken["damaged-" + n]) n++;
      var name = "damaged-" + n;
      S.taken[name] = true;
      try { window.localStorage.setItem(KEY + "." + name, text); } catch (e) {}
      if (S.db && !S.blocked) {
        try {
          S.db.transaction(STORE, "readwrite", { durability: "strict" }).objectStore(STORE)
            .put({ text: text, time: Date.now() }, name);
        } catch (e) {}
      }
      return KEY + "." + name;
    },
    stopWriting: function () { S.owner = false; },
    // The game starts once the store was read.
    ready: function () { return S.ready; },
    whenReady: function (f) { if (S.ready) f(); else S.onReady.push(f); }
  };
  window.vantorumSave = api;

  // The browser tests look at this.
  window.vantorumSaveInfo = function () {
    return { owner: S.owner, stopped: S.stopped, blocked: S.blocked, started: S.started,
             seq: S.seq, readSeq: S.readSeq, writing: S.writing || !!S.pending };
  };

  // ---- the overlay ---------------------------------------------------------------------

  var overlay = null, button = null, note = null;
  var wanted = null;  // the overlay asked for before the page's body was there
  function showElsewhere(taking) {
    wanted = { taking: !!taking };
    if (!document.body) return;
    if (!overlay) {
      var css = document.createElement("style");
      css.textContent =
        "#elsewhere { position: fixed; inset: 0; z-index: 10; display: flex; flex-direction: column;" +
        " align-items: center; justify-content: center; padding: 24px; box-sizing: border-box;" +
        " text-align: center; color: #e8e8f0;" +
        " background: radial-gradient(circle at 50% 40%, #1c1840 0%, #070a1c 70%); }" +
        "#elsewhere h2 { margin: 0 0 12px; font-size: 22px; color: #ffc800; max-width: 22em; }" +
        "#elsewhere p { margin: 0; max-width: 26em; }" +
        "#elsewhere button { margin-top: 24px; padding: 12px 28px; font: inherit; font-size: 18px;" +
        " border: 0; border-radius: 24px; background: #ffc800; color: #1a1400; min-height: 48px; }" +
        "#elsewhere button:disabled { opacity: 0.6; }";
      document.head.appendChild(css);
      overlay = document.createElement("div");
      overlay.id = "elsewhere";
      var h = document.createElement("h2");
      h.textContent = lang.elsewhere;
      note = document.createElement("p");
      button = document.createElement("button");
      button.type = "button";
      button.id = "play-here";
      button.addEventListener("click", function () {
        // A tab that gave the game away starts afresh and takes it back at once.
        if (!S.stopped) { takeOver(); return; }
        try { history.replaceState(history.state, "", "#" + TAKE_BACK); } catch (e) {}
        location.reload();
      });
      overlay.appendChild(h);
      overlay.appendChild(note);
      overlay.appendChild(button);
      document.body.appendChild(overlay);
    }
    note.textContent = lang.detail;
    button.textContent = taking ? lang.taking : lang.here;
    button.disabled = !!taking;
    overlay.style.display = "";
  }
  function hideElsewhere() {
    wanted = null;
    if (overlay) overlay.style.display = "none";
  }
  document.addEventListener("DOMContentLoaded", function () {
    if (wanted) showElsewhere(wanted.taking);
  });

  // ---- ownership -----------------------------------------------------------------------

  var locks = navigator.locks && navigator.locks.request ? navigator.locks : null;
  var channel = null;
  try { channel = new BroadcastChannel(CHANNEL); } catch (e) {}
  var releaseLock = null, asking = null, requested = false;

  function becomeReady() {
    // The new owner signs the store, so that a tab that missed losing its lock sees it
    // before it writes.
    if (!S.blocked) {
      try {
        window.localStorage.setItem(OWNER_KEY, S.id);
        S.claimed = true;
      } catch (e) {}
    }
    S.ready = true;
    hideElsewhere();
    var waiting = S.onReady;
    S.onReady = [];
    waiting.forEach(function (f) { f(); });
  }

  function own() {
    if (S.owner || S.stopped) return;
    S.owner = true;
    readStore(becomeReady);
  }

  function hold() {
    // Which client holds the lock now is this tab: remembered to tell later whether the
    // lock is still ours.
    locks.query().then(function (q) {
      var mine = q.held.filter(function (l) { return l.name === LOCK; })[0];
      S.clientId = mine && mine.clientId;
    }, function () {});
    return new Promise(function (release) { releaseLock = release; own(); });
  }

  // A tab frozen by the browser may hear of a take-over only after its lock was taken
  // (see takeOver): it must not save then, over the new owner's store.
  function stillOurs(yes, no) {
    if (!locks || !S.clientId) { yes(); return; }
    locks.query().then(function (q) {
      var held = q.held.some(function (l) { return l.name === LOCK && l.clientId === S.clientId; });
      if (held) yes(); else no();
    }, yes);
  }

  // Our lock was taken (an owner that did not answer in time): stop at once, unsaved.
  function lost(e) {
    if (e && e.name === "AbortError" && S.owner) {
      stop(false);
    }
  }

  // The game stops; with saveFirst its last save still goes to the store.
  function stop(saveFirst) {
    if (!saveFirst) S.owner = false;
    var game = window.Module;
    if (S.started && game && game["_vantorum_yield"]) game["_vantorum_yield"]();
    S.stopped = true;
    S.owner = false;
    showElsewhere(false);
  }

  // Another tab takes over: the newest progress is saved first, then this tab lets go.
  function giveAway() {
    if (!S.owner || S.stopped) return;
    if (!S.started) { S.takePending = true; return; }
    stillOurs(function () { if (!S.stopped) letGoSaved(); }, function () { if (!S.stopped) stop(false); });
  }

  function letGoSaved() {
    stop(true);
    function letGo() {
      if (releaseLock) releaseLock();
      releaseLock = null;
      if (channel) channel.postMessage({ type: "yielded" });
    }
    if (S.writing || S.pending) S.whenIdle.push(letGo); else letGo();
  }

  function afterStart() {
    if (S.takePending) { S.takePending = false; setTimeout(giveAway, 0); }
  }

  function takeOver() {
    if (requested) return;
    requested = true;
    showElsewhere(true);
    if (locks) {
      var waiting = typeof AbortController === "function" ? new AbortController() : null;
      var granted = false;
      locks.request(LOCK, waiting ? { signal: waiting.signal } : {}, function () {
        granted = true;
        return hold();
      }).catch(lost);
      setTimeout(function () {
        if (granted || !waiting) return;
        waiting.abort();
        locks.request(LOCK, { steal: true }, function () { return hold(); }).catch(lost);
      }, TAKE_OVER_MS);
    } else {
      setTimeout(own, TAKE_OVER_MS);
    }
    if (channel) channel.postMessage({ type: "take" });
  }

  if (channel) {
    channel.onmessage = function (e) {
      var m = e.data || {};
      if (m.type === "who" && S.owner && !S.stopped) channel.postMessage({ type: "owner" });
      else if (m.type === "owner" && asking) {
        clearTimeout(asking);
        asking = null;
        if (takeBack) takeOver(); else showElsewhere(false);
      }
      else if (m.type === "take") giveAway();
      else if (m.type === "yielded" && requested && !locks) own();
    };
  }

  function startWithoutLocks() {
    locks = null;
    if (channel) {
      channel.postMessage({ type: "who" });
      asking = setTimeout(function () { asking = null; own(); }, ASK_MS);
    } else {
      own();
    }
  }

  if (locks) {
    locks.request(LOCK, { ifAvailable: true }, function (lock) {
      if (!lock) { if (takeBack) takeOver(); else showElsewhere(false); return; }
      return hold();
    }).catch(function (e) {
      // Locks that refuse outright (an opaque origin, a sandboxed frame): the handshake.
      if (!S.owner && !S.ready && !(e && e.name === "AbortError")) startWithoutLocks();
      else lost(e);
    });
  } else {
    startWithoutLocks();
  }
})();
