'use strict';
// Starts the game in this page: the query's options become its command line, its save folder
// lives in IndexedDB, its output lines go to the console, and sound starts at the first tap.
(function () {
  var SAVE_DIR = '/save';
  var SHOTS_DIR = '/resources/tools/out/shots';
  var status = document.getElementById('status');

  // "?autotest&rounds=2&room=practice" -> ["--autotest", "--rounds=2", "--room=practice"].
  function argumentsFromQuery(search) {
    var args = [];
    new URLSearchParams(search).forEach(function (value, key) {
      if (!/^[a-z][a-z0-9-]*$/.test(key)) return;  // option names only
      args.push(value === '' ? '--' + key : '--' + key + '=' + value);
    });
    return args;
  }

  // Copies the save folder to IndexedDB; a save made while a copy runs is copied after it.
  var copying = false;
  var copyAgain = false;
  function persist() {
    if (copying) {
      copyAgain = true;
      return;
    }
    copying = true;
    FS.syncfs(false, function (error) {
      copying = false;
      if (error) console.error('drovik: cannot keep the save file: ' + error);
      if (copyAgain) {
        copyAgain = false;
        persist();
      }
    });
  }

  function mountSaveFolder() {
    ENV.DROVIK_DATA_DIR = SAVE_DIR;
    FS.mkdir(SAVE_DIR);
    FS.mount(IDBFS, {}, SAVE_DIR);
    addRunDependency('drovik-save');
    FS.syncfs(true, function (error) {
      if (error) console.error('drovik: cannot read the save file: ' + error);
      removeRunDependency('drovik-save');
    });
  }

  // Browsers keep sound off until a gesture; the game's audio context waits suspended till then.
  function unlockAudio() {
    var context = typeof AL !== 'undefined' && AL.currentCtx ? AL.currentCtx.audioCtx : null;
    if (context && context.state === 'suspended') context.resume();
  }
  ['pointerup', 'touchend', 'mouseup', 'keydown'].forEach(function (name) {
    document.addEventListener(name, unlockAudio, { capture: true, passive: true });
  });

  // The screenshots of a scripted run, for the browser check: names, then one as base64.
  window.drovikShots = function () {
    if (!FS.analyzePath(SHOTS_DIR).exists) return [];
    return FS.readdir(SHOTS_DIR).filter(function (n) { return /\.png$/.test(n); }).sort();
  };
  window.drovikShot = function (name) {
    var bytes = FS.readFile(SHOTS_DIR + '/' + name);
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(text);
  };

  window.Module = {
    arguments: argumentsFromQuery(location.search),
    canvas: document.getElementById('canvas'),
    print: function (line) { console.log(line); },
    printErr: function (line) { console.error(line); },
    preRun: [mountSaveFolder],
    drovikPersist: persist,
    setStatus: function (text) {
      status.textContent = text;
      status.hidden = !text;
    },
    onFirstFrame: function () {
      status.hidden = true;
      window.drovikFirstFrame = performance.now();
    },
    onAbort: function (what) {
      status.hidden = false;
      status.textContent = 'Drovik stopped: ' + what;
    },
  };

  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      console.warn('drovik: works online only: ' + error);
    });
  }
})();
