// The game's side of the saved game (linked in with --pre-js): the page's save code
// (WebSave.js, in the page's head) began reading the store while the game downloaded;
// the game's start waits until it has. WebPrefStore reaches it as Module.vtSave.
(function () {
  "use strict";
  var save = window["vantorumSave"];
  // Strings for the game, malloc'd (the game frees them).
  save.cstr = function (s) {
    if (s === null || s === undefined) return 0;
    var n = lengthBytesUTF8(s) + 1, p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
  };
  Module["vtSave"] = save;
  var mark = window["vantorumMark"] || function () {};
  // The game makes its context and begins its renderer meanwhile, then waits (main.cpp).
  Module["preRun"] = [].concat(Module["preRun"] || [], [function () {
    mark("runtime");
    save.whenReady(function () { mark("save read"); });
  }]);
})();
