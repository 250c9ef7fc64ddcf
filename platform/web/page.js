// The page's side of the web front end (platform/web/web_front_end.cpp): the canvas, the keyboard,
// the stored files, downloads and printing.
var MiradoneWeb = (function () {
  var BREAK = 0x1FF, SAVE_SCREEN = -2, CHARACTER = 0x200000, ENTER = 13;
  // The download buttons' requests (platform/web/web_front_end.h: -2 less the kind).
  var DOWNLOAD_CHART_JSON = -3, DOWNLOAD_WHEELS = -4, DOWNLOAD_CALENDAR = -5;
  var SPECIAL = {
    Enter: 13, Escape: 27, Backspace: 8, Tab: 9,
    ArrowUp: 0x100, ArrowDown: 0x101, ArrowLeft: 0x102, ArrowRight: 0x103,
    Home: 0x104, End: 0x105, PageUp: 0x106, PageDown: 0x107, Insert: 0x108, Delete: 0x109
  };
  var keys = [];
  var canvas = null, context = null;
  var workDir = null, samplePersons = null, known = {}, ready = false, syncing = false, syncAgain = false;
  var running = true, waiting = false, anyKey = false;
  // The last frame at full size, for the picture drawn smaller than 640 x 480 device pixels.
  var frame = null, small = null, smallContext = null, smallOn = false;
  // The rows of the text screen read out last, to announce only those that changed.
  var spokenRows = [], shownText = '';

  function element(id) { return document.getElementById(id); }
  function status(html) { var s = element('status'); if (s) s.innerHTML = html; }

  // The screen fills the stage with its 4:3 shape. At 640 x 480 device pixels or more the pixels
  // stay sharp (nearest pixel); smaller, a picture averaged over each device pixel's area is shown
  // instead, so that no column of a letter drops out.
  function fit() {
    var stage = element('stage');
    var scale = Math.min(stage.clientWidth / 640, stage.clientHeight / 480);
    if (!(scale > 0)) return;
    var w = Math.floor(640 * scale), h = Math.floor(480 * scale);
    var ratio = window.devicePixelRatio || 1;
    var dw = Math.round(w * ratio), dh = Math.round(h * ratio);
    smallOn = dw < 640 || dh < 480;
    canvas.style.width = small.style.width = w + 'px';
    canvas.style.height = small.style.height = h + 'px';
    canvas.style.display = smallOn ? 'none' : '';
    small.style.display = smallOn ? '' : 'none';
    if (smallOn && (small.width !== dw || small.height !== dh)) {
      small.width = dw;
      small.height = dh;
    }
    if (smallOn) drawSmall();
  }

  // For each target pixel of an axis, the source pixels it covers and their shares of it.
  function areaWeights(from, to) {
    var step = from / to, table = [];
    for (var i = 0; i < to; ++i) {
      var a = i * step, b = (i + 1) * step, list = [];
      for (var s = Math.floor(a); s < Math.min(from, Math.ceil(b)); ++s) {
        var share = Math.min(b, s + 1) - Math.max(a, s);
        if (share > 0) list.push(s, share / step);
      }
      table.push(list);
    }
    return table;
  }

  // The last frame averaged over the areas of the smaller canvas's pixels.
  function drawSmall() {
    if (!frame) frame = context.getImageData(0, 0, 640, 480).data;
    var dw = small.width, dh = small.height;
    var across = areaWeights(640, dw), down = areaWeights(480, dh);
    var rows = new Float32Array(dw * 480 * 3);
    for (var y = 0; y < 480; ++y) {
      for (var x = 0; x < dw; ++x) {
        var list = across[x], r = 0, g = 0, b = 0;
        for (var k = 0; k < list.length; k += 2) {
          var o = (y * 640 + list[k]) * 4, share = list[k + 1];
          r += frame[o] * share; g += frame[o + 1] * share; b += frame[o + 2] * share;
        }
        var t = (y * dw + x) * 3;
        rows[t] = r; rows[t + 1] = g; rows[t + 2] = b;
      }
    }
    var out = smallContext.createImageData(dw, dh);
    for (var y2 = 0; y2 < dh; ++y2) {
      var list2 = down[y2];
      for (var x2 = 0; x2 < dw; ++x2) {
        var r2 = 0, g2 = 0, b2 = 0;
        for (var k2 = 0; k2 < list2.length; k2 += 2) {
          var o2 = (list2[k2] * dw + x2) * 3, share2 = list2[k2 + 1];
          r2 += rows[o2] * share2; g2 += rows[o2 + 1] * share2; b2 += rows[o2 + 2] * share2;
        }
        var d = (y2 * dw + x2) * 4;
        out.data[d] = Math.round(r2); out.data[d + 1] = Math.round(g2); out.data[d + 2] = Math.round(b2); out.data[d + 3] = 255;
      }
    }
    smallContext.putImageData(out, 0, 0);
  }

  // A key as if typed on the keyboard.
  function send(code) {
    if (running) keys.push(code);
  }
  function sendText(text) {
    for (var i = 0; i < text.length; ) {
      var cp = text.codePointAt(i);
      send(CHARACTER | cp);
      i += String.fromCodePoint(cp).length;
    }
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

  // Whether the device has no fine pointer or has a touch screen: the key bar is shown then.
  function touchDevice() {
    return (window.matchMedia && (window.matchMedia('(pointer: coarse)').matches ||
                                  !window.matchMedia('(any-pointer: fine)').matches)) ||
           (navigator.maxTouchPoints || 0) > 0;
  }

  function showKeyBar(on) {
    element('keys').hidden = !on;
    element('show-keys').setAttribute('aria-pressed', on ? 'true' : 'false');
    fit();
  }

  // The key bar's buttons and the text field that opens the device's keyboard.
  function setUpKeyBar() {
    Array.prototype.forEach.call(document.querySelectorAll('#keys button'), function (b) {
      b.addEventListener('click', function (e) {
        e.preventDefault();
        if (b.dataset.char) sendText(b.dataset.char);
        else send(Number(b.dataset.key));
      });
    });
    // What is typed in the field goes to the program as it is typed; Enter sends Enter.
    var typed = element('typed'), sent = '';
    typed.addEventListener('input', function () {
      var now = typed.value, same = 0;
      while (same < sent.length && same < now.length && sent[same] === now[same]) ++same;
      for (var i = sent.length; i > same; --i) send(8);
      sendText(now.slice(same));
      sent = now;
    });
    element('typing').addEventListener('submit', function (e) {
      e.preventDefault();
      send(ENTER);
      typed.value = '';
      sent = '';
    });
    element('show-keys').addEventListener('click', function () { showKeyBar(element('keys').hidden); });
    showKeyBar(touchDevice());
    // A tap on the picture where any key will do counts as a key.
    function tap() { if (anyKey && running) send(ENTER); }
    canvas.addEventListener('click', tap);
    small.addEventListener('click', tap);
  }

  // The rows of `text` that differ from the ones read out last.
  function changedRows(text) {
    var rows = text.split('\n'), changed = [];
    for (var i = 0; i < rows.length; ++i) {
      if (rows[i] !== spokenRows[i] && rows[i].trim() !== '') changed.push(rows[i].trim());
    }
    spokenRows = rows;
    return changed.join('\n');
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
    small = element('small-screen');
    smallContext = small.getContext('2d');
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
    element('save-json').addEventListener('click', function () { keys.push(DOWNLOAD_CHART_JSON); });
    element('save-svg').addEventListener('click', function () { keys.push(DOWNLOAD_WHEELS); });
    element('calendar').addEventListener('submit', function (e) {
      e.preventDefault();
      FS.writeFile('/tmp/miradone-request.txt', element('calendar-from').value + '\n' + element('calendar-to').value + '\n' +
                   (element('calendar-outer').checked ? 'outer' : '') + '\n' + element('calendar-format').value);
      keys.push(DOWNLOAD_CALENDAR);
    });
    setUpKeyBar();
    if ('serviceWorker' in navigator && location.protocol !== 'file:')
      navigator.serviceWorker.register('service-worker.js').catch(function () {});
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
    // At a wait for a key the rows that changed are announced, not the whole screen.
    waiting: function (on) {
      waiting = on;
      if (on) {
        var changed = changedRows(shownText);
        if (changed) element('screen-changes').textContent = changed;
      }
    },
    // The code a keyboard event gives the program (platform/keys.h, characters as CHARACTER
    // plus the code point, -2 to save the screen), or null for a key it does not take.
    keyCode: keyCode,
    nextKey: function () { return keys.length ? keys.shift() : -1; },
    takeBreak: function () {
      if (keys.indexOf(BREAK) < 0) return 0;
      keys = [];
      return 1;
    },
    present: function (pointer, width, height, text, textMode) {
      shownText = text;
      element('screen-text').textContent = text;
      canvas.setAttribute('aria-label', textMode ? "Miradone's text screen; its text follows the picture"
                                                 : (text ? text.split('\n')[0] : 'A picture'));
      var pixels = new Uint8ClampedArray(HEAPU8.buffer, pointer, width * height * 4);
      var top = Math.floor((480 - height) / 2);
      if (top > 0) {
        context.fillStyle = '#000';
        context.fillRect(0, 0, 640, top);
        context.fillRect(0, top + height, 640, 480 - top - height);
      }
      context.putImageData(new ImageData(new Uint8ClampedArray(pixels), width, height), 0, top);
      if (smallOn) {
        frame = context.getImageData(0, 0, 640, 480).data;
        drawSmall();
      } else {
        frame = null;
      }
    },
    anyKey: function (on) { anyKey = on; },
    offerFile: function (file, name, type) { download(name, FS.readFile(file), type); },
    status: function (text) { element('status').textContent = text; },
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
