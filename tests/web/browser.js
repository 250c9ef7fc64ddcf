// A headless Chromium driven through the DevTools protocol over a pipe (no npm packages), and a
// static web server for the page. Used by the page's session tests.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const path = require('path');

// Serves the files of `dir` on 127.0.0.1 (on `port`, or any free one); resolves to the base URL
// and a close() that ends every connection at once.
function serve(dir, port = 0) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                  '.webmanifest': 'application/manifest+json', '.png': 'image/png' };
  const server = http.createServer((req, res) => {
    const name = path.join(dir, path.normalize(decodeURIComponent(req.url.split('?')[0])).replace(/^(\.\.[/\\])+/, ''));
    fs.readFile(name.endsWith('/') ? name + 'index.html' : name, (err, data) => {
      if (err) { res.writeHead(404); res.end(); return; }
      res.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream' });
      res.end(data);
    });
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => {
    resolve({
      url: `http://127.0.0.1:${server.address().port}/`,
      port: server.address().port,
      close: () => new Promise((r) => { server.close(r); server.closeAllConnections(); }),
    });
  }));
}

class Browser {
  // Starts the browser with a profile of its own in `profileDir`.
  static async start(executable, profileDir) {
    const args = ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--no-default-browser-check',
                  '--disable-extensions', '--mute-audio', '--remote-debugging-pipe', `--user-data-dir=${profileDir}`,
                  '--window-size=1024,768', 'about:blank'];
    const child = spawn(executable, args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    const b = new Browser(child);
    const { targetInfos } = await b.send('Target.getTargets');
    const page = targetInfos.find((t) => t.type === 'page');
    const { sessionId } = await b.send('Target.attachToTarget', { targetId: page.targetId, flatten: true });
    b.session = sessionId;
    await b.send('Page.enable', {}, sessionId);
    await b.send('Runtime.enable', {}, sessionId);
    return b;
  }

  constructor(child) {
    this.child = child;
    this.nextId = 1;
    this.pending = new Map();
    this.consoleLines = [];
    this.stderr = '';
    child.stdio[2].on('data', (d) => { this.stderr += d; });
    let buffer = Buffer.alloc(0);
    child.stdio[4].on('data', (chunk) => {
      buffer = Buffer.concat([buffer, chunk]);
      let end;
      while ((end = buffer.indexOf(0)) >= 0) {
        const message = JSON.parse(buffer.subarray(0, end).toString('utf8'));
        buffer = buffer.subarray(end + 1);
        this.dispatch(message);
      }
    });
    child.on('exit', (code) => {
      for (const { reject } of this.pending.values()) reject(new Error(`the browser ended (${code}): ${this.stderr.slice(-2000)}`));
      this.pending.clear();
    });
  }

  dispatch(message) {
    if (message.id !== undefined) {
      const p = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (!p) return;
      if (message.error) p.reject(new Error(`${p.method}: ${message.error.message}`));
      else p.resolve(message.result);
    } else if (message.method === 'Runtime.consoleAPICalled') {
      this.consoleLines.push(message.params.args.map((a) => a.value).join(' '));
    } else if (message.method === 'Runtime.exceptionThrown') {
      const d = message.params.exceptionDetails;
      const frames = ((d.stackTrace && d.stackTrace.callFrames) || []).map((f) => f.functionName).join(' < ');
      this.consoleLines.push(`exception: ${(d.exception && d.exception.description) || d.text} at ${frames}`);
    }
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  page(method, params = {}) { return this.send(method, params, this.session); }

  async evaluate(expression) {
    const r = await this.page('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(`page: ${expression}: ${r.exceptionDetails.text} ${JSON.stringify(r.exceptionDetails.exception || {})}`);
    return r.result.value;
  }

  async navigate(url) {
    await this.page('Page.navigate', { url });
    await this.until('the page to load', `document.readyState === 'complete' && typeof MiradoneWeb !== 'undefined'`);
  }

  // Reloads the page, by default past every cache (the service worker's too); the mark set in
  // the old document tells it from the new one.
  async reload(ignoreCache = true) {
    await this.evaluate('window.oldDocument = true');
    await this.page('Page.reload', { ignoreCache });
    await this.until('the page to load again',
                     `!window.oldDocument && document.readyState === 'complete' && typeof MiradoneWeb !== 'undefined'`);
  }

  // Polls until the expression is true; fails after `seconds`.
  async until(what, expression, seconds = 60) {
    const deadline = Date.now() + seconds * 1000;
    for (;;) {
      let value = false;
      try { value = await this.evaluate(expression); } catch (e) { if (Date.now() > deadline) throw e; }
      if (value) return value;
      if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
      await new Promise((r) => setTimeout(r, 50));
    }
  }

  // Types keys as the keyboard does: characters, or {Name} for a special key, {Ctrl-Break}.
  async type(keys) {
    const specials = {
      Enter: ['Enter', 13, '\r'], Esc: ['Escape', 27], Backspace: ['Backspace', 8], Tab: ['Tab', 9],
      Up: ['ArrowUp', 38], Down: ['ArrowDown', 40], Left: ['ArrowLeft', 37], Right: ['ArrowRight', 39],
      Home: ['Home', 36], End: ['End', 35], PgUp: ['PageUp', 33], PgDn: ['PageDown', 34],
      Ins: ['Insert', 45], Del: ['Delete', 46],
    };
    for (let i = 0; i < keys.length; ++i) {
      let event;
      if (keys[i] === '{') {
        const end = keys.indexOf('}', i);
        const name = keys.slice(i + 1, end);
        i = end;
        if (name === 'Ctrl-Break') event = { key: 'Pause', code: 'Pause', windowsVirtualKeyCode: 19, modifiers: 2 };
        else if (/^F\d+$/.test(name)) event = { key: name, code: name, windowsVirtualKeyCode: 111 + Number(name.slice(1)) };
        else {
          const [key, vk, text] = specials[name];
          event = { key, code: key, windowsVirtualKeyCode: vk, text };
        }
      } else if (keys[i] === '\n') {
        event = { key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, text: '\r' };
      } else {
        const c = keys[i];
        event = { key: c, text: c, windowsVirtualKeyCode: c.toUpperCase().charCodeAt(0) };
      }
      await this.page('Input.dispatchKeyEvent', Object.assign({ type: event.text ? 'keyDown' : 'rawKeyDown' }, event));
      await this.page('Input.dispatchKeyEvent', Object.assign({ type: 'keyUp' }, event, { text: undefined }));
    }
  }

  // Waits until the program has taken every key typed and waits for the next.
  settle(seconds = 60) {
    return this.until('the program to wait for a key', `MiradoneWeb.state().waiting`, seconds);
  }

  // A tap (touch) at the middle of the element the selector finds.
  async tap(selector) {
    const box = await this.evaluate(`(() => {
      const r = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    })()`);
    await this.page('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: box.x, y: box.y }] });
    await this.page('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  // The pixels of a canvas of the page as 0xRRGGBB numbers, row by row.
  async pixelsOf(selector) {
    const b64 = await this.evaluate(`(() => {
      const c = document.querySelector(${JSON.stringify(selector)});
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      let s = '';
      for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
      return c.width + ' ' + c.height + ' ' + btoa(s);
    })()`);
    const [w, h, data] = b64.split(' ');
    const rgba = Buffer.from(data, 'base64');
    const rgb = new Array(w * h);
    for (let i = 0; i < w * h; ++i) rgb[i] = (rgba[i * 4] << 16) | (rgba[i * 4 + 1] << 8) | rgba[i * 4 + 2];
    return { width: Number(w), height: Number(h), rgb };
  }

  // The text screen as the page shows it in text.
  screenText() { return this.evaluate(`document.getElementById('screen-text').textContent`); }

  // The canvas's pixels as 0xRRGGBB numbers, row by row.
  canvasPixels() { return this.pixelsOf('#screen'); }

  async close() {
    try { await this.send('Browser.close'); } catch (e) { /* already gone */ }
    await new Promise((r) => { if (this.child.exitCode !== null) r(); else this.child.on('exit', r); setTimeout(r, 5000); });
    if (this.child.exitCode === null) this.child.kill('SIGKILL');
  }
}

// Decodes a PNG (paletted or RGB(A), 8 bits or fewer, not interlaced) to 0xRRGGBB numbers.
function readPng(file) {
  const zlib = require('zlib');
  const data = fs.readFileSync(file);
  let at = 8, width = 0, height = 0, depth = 0, type = 0, palette = null;
  const idat = [];
  while (at < data.length) {
    const length = data.readUInt32BE(at), kind = data.toString('latin1', at + 4, at + 8);
    const body = data.subarray(at + 8, at + 8 + length);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4); depth = body[8]; type = body[9];
      if (body[12] !== 0) throw new Error(`${file}: interlaced`);
    } else if (kind === 'PLTE') palette = body;
    else if (kind === 'IDAT') idat.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const channels = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[type];
  const bpp = Math.max(1, (channels * depth) >> 3), stride = (width * channels * depth + 7) >> 3;
  const rows = [];
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const row = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; ++x) {
      const a = x >= bpp ? row[x - bpp] : 0, b = previous[x], c = x >= bpp ? previous[x - bpp] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const q = a + b - c, pa = Math.abs(q - a), pb = Math.abs(q - b), pc = Math.abs(q - c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      row[x] = (row[x] + p) & 255;
    }
    rows.push(row);
    previous = row;
  }
  const rgb = new Array(width * height);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      let v;
      if (type === 3) {
        const bit = x * depth, index = (rows[y][bit >> 3] >> (8 - depth - (bit & 7))) & ((1 << depth) - 1);
        v = (palette[index * 3] << 16) | (palette[index * 3 + 1] << 8) | palette[index * 3 + 2];
      } else if (type === 2 || type === 6) {
        const o = x * channels;
        v = (rows[y][o] << 16) | (rows[y][o + 1] << 8) | rows[y][o + 2];
      } else throw new Error(`${file}: colour type ${type}`);
      rgb[y * width + x] = v;
    }
  }
  return { width, height, rgb };
}

module.exports = { Browser, serve, readPng };
