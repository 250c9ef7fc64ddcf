// The page's side of the web front end (platform/web/web_front_end.cpp): the canvas, the keyboard,
// the stored files, downloads and printing.
var MiradoneWeb = (function () {
  var BREAK = 0x1FF, SAVE_SCREEN = -2, CHARACTER = 0x200000;
  var SPECIAL = {
    Enter: 13, Escape: 27, Backspace: 8, Tab: 9,
    ArrowUp: 0x100, ArrowDown: 0x101, ArrowLeft: 0x102, ArrowRight: 0x103,
    Home: 0x104, End: 0x105, PageUp: 0x106, PageDown: 0x107, Insert: 0x108, Delete: 0x109
  };
  var keys = [];
  var canvas = null, context = null;
  var workDir = null, samplePersons = null, known = {}, ready = false, syncing = false, syncAgain = false;
  var running = true, waiting = false;

  function element(id) { return document.getElementById(id); }
  function status(html) { var s = element('status'); if (s) s.innerHTML = html; }

  // The screen fills the page below the bar with its 4:3 shape; pixels stay sharp.
  function fit() {
    var stage = element('stage');
    var scale = Math.min(stage.clientWidth / 640, stage.clientHeight / 480);
    if (!(scale > 0)) return;
    canvas.style.width = Math.floor(640 * scale) + 'px';
    canvas.style.height = Math.floor(480 * scale) + 'px';
  }

  function keyCode(e) {
    if (e.ctrlKey && !e.altKey && (e.key === 'Pause' || e.key === 'Cancel' || e.code === 'Pause' ||
                                   e.key === 'c' || e.key === 'C' || e.key === 'ScrollLock')) return BREAK;
    if (e.key === 'PrintScreen') return SAVE_SCREEN;
    if (SPECIAL.hasOwnProperty(e.key)) return SPECIAL[e.key];
    var f = /^F([1-9]|1[0-2])$/.exec(e.key);
    if (f) return 0x110 + Number(f[1]) - 1;
    // A character: one code point, not a shortcut (AltGr gives Ctrl+Alt).
    var cp = e.key.codePointAt(0);
    if (e.key.length === String.fromCodePoint(cp).length && !e.metaKey && !(e.ctrlKey && !e.altKey)) return CHARACTER | cp;
    return null;
  }

  function onKey(e) {
    if (!running || e.target instanceof HTMLInputElement) return;
    if (e.altKey && e.key === 'Enter') {  // full screen and back, as in the window
      e.preventDefault();
      if (document.fullscreenElement) document.exitFullscreen();
      else element('stage').requestFullscreen().catch(function () {});
      return;
    }
    var code = keyCode(e);
    if (code === null) return;
    e.preventDefault();
    keys.push(code);
  }

  function download(name, bytes, type) {
    var url = URL.createObjectURL(new Blob([bytes], { type: type || 'application/octet-stream' }));
    var a = document.createElement('a');
    a.href = url;
    a.download = name;
    a.textContent = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    var link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.textContent = name;
    link.className = 'download';
    var s = element('status');
    s.textContent = 'Offered for download: ';
    s.appendChild(link);
  }

  function path(name) { return workDir + '/' + name; }

  // The regular files of the working directory (not the hidden temporary ones) and their times.
  function listing() {
    var files = {};
    FS.readdir(workDir).forEach(function (name) {
      if (name[0] === '.') return;
      var st = FS.stat(path(name));
      if (FS.isFile(st.mode)) files[name] = st.mtime.getTime() + ':' + st.size;
    });
    return files;
  }

  // The program's own saves reach IndexedDB already when it syncs a file it wrote (emscripten's
  // fsync stores the mount); this stores the rest: removals, and the files loaded in the page.
  function persist() {
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) status('The files could not be stored in this browser.');
      if (syncAgain) { syncAgain = false; persist(); }
    });
  }

  function loadFile(input, nameOf) {
    var file = input.files[0];
    input.value = '';
    if (!file || !workDir) return;
    var name = nameOf(file.name);
    if (!name) return;
    file.arrayBuffer().then(function (buffer) {
      FS.writeFile(path(name), new Uint8Array(buffer));
      known = listing();
      persist();
      status(name + ' loaded from this computer.');
    });
    canvas.focus();
  }

  function setUp() {
    canvas = element('screen');
    context = canvas.getContext('2d');
    context.fillStyle = '#000';
    context.fillRect(0, 0, 640, 480);
    window.addEventListener('resize', fit);
    fit();
    document.addEventListener('keydown', onKey);
    canvas.focus();
    element('load-persons').addEventListener('change', function () {
      loadFile(this, function () { return 'NAMES.FIL'; });
    });
    element('load-texts').addEventListener('change', function () {
      loadFile(this, function (n) {
        n = n.toUpperCase();
        if (!/^[A-Z0-9_-]{1,8}\.TXT$/.test(n)) { status('An interpretation file is named like SUN.TXT.'); return null; }
        return n;
      });
    });
    element('save-persons').addEventListener('click', function () {
      var own = workDir && FS.analyzePath(path('NAMES.FIL')).exists;
      download('NAMES.FIL', FS.readFile(own ? path('NAMES.FIL') : samplePersons));
      canvas.focus();  // keys typed next go to the program, not to the button
    });
    element('save-screen').addEventListener('click', function () { keys.push(SAVE_SCREEN); canvas.focus(); });
  }

  // A page opened from a file:// path, or a browser without WebAssembly, cannot load the program.
  Module['onAbort'] = function (what) {
    status('Miradone could not start (' + what + '). Open the page from a web server.');
  };

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', setUp);
  else setUp();

  var api = {
    // For whoever drives the page: whether the program waits for a key with none queued.
    state: function () {
      return { keys: keys.length, waiting: waiting && keys.length === 0, running: running, syncing: syncing || syncAgain };
    },
    waiting: function (on) { waiting = on; },
    // The code a keyboard event gives the program (platform/keys.h, characters as CHARACTER
    // plus the code point, -2 to save the screen), or null for a key it does not take.
    keyCode: keyCode,
    nextKey: function () { return keys.length ? keys.shift() : -1; },
    takeBreak: function () {
      if (keys.indexOf(BREAK) < 0) return 0;
      keys = [];
      return 1;
    },
    present: function (pointer, width, height, text) {
      element('screen-text').textContent = text;
      var pixels = new Uint8ClampedArray(HEAPU8.buffer, pointer, width * height * 4);
      var top = Math.floor((480 - height) / 2);
      if (top > 0) {
        context.fillStyle = '#000';
        context.fillRect(0, 0, 640, top);
        context.fillRect(0, top + height, 640, 480 - top - height);
      }
      context.putImageData(new ImageData(new Uint8ClampedArray(pixels), width, height), 0, top);
    },
    bell: function () {
      canvas.classList.add('bell');
      setTimeout(function () { canvas.classList.remove('bell'); }, 100);
    },
    startFiles: function (dir, sample) {
      workDir = dir;
      samplePersons = sample;
      FS.mkdirTree(dir);
      FS.mount(IDBFS, {}, dir);
      FS.syncfs(true, function (err) {
        if (err) status('The files stored in this browser could not be read.');
        else status('');
        known = listing();
        ready = true;
      });
    },
    filesReady: function () { return ready ? 1 : 0; },
    // At each wait for a key: what the program wrote is stored, and the files it wrote other than
    // the persons file (its reports) are offered for download.
    noteFiles: function () {
      var now = listing(), changed = false;
      Object.keys(now).forEach(function (name) {
        if (known[name] === now[name]) return;
        changed = true;
        if (name.toUpperCase() !== 'NAMES.FIL') download(name, FS.readFile(path(name)), 'text/plain');
      });
      Object.keys(known).forEach(function (name) { if (!(name in now)) changed = true; });
      known = now;
      if (changed) persist();
    },
    savePng: function (name, pointer, width, height) {
      var c = document.createElement('canvas');
      c.width = width;
      c.height = height;
      var pixels = new Uint8ClampedArray(HEAPU8.buffer, pointer, width * height * 4);
      c.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(pixels), width, height), 0, 0);
      c.toBlob(function (blob) { download(name, blob, 'image/png'); }, 'image/png');
    },
    print: function (text) {
      element('print').textContent = text;
      window.print();
    },
    ended: function (failure) {
      running = false;
      waiting = false;
      element('screen-text').textContent = '';
      keys = [];
      context.fillStyle = '#000';
      context.fillRect(0, 0, 640, 480);
      var end = element('end');
      end.textContent = (failure ? 'Miradone stopped: ' + failure + '\n' : '') +
                        'Miradone has ended. Reload the page to start again.';
      end.style.display = 'flex';
    }
  };
  return api;
})();
