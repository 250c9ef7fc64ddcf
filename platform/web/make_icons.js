// Draws the page's app icons: the chart wheel's rings and house lines in the PC's colours on
// black, as PNG files of the given sizes.
//   node make_icons.js OUT_DIR SIZE...
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

// The PC palette's colours the wheel uses: green frame, magenta and blue rings, red inner circle.
const GREEN = [0x55, 0xff, 0x55], MAGENTA = [0xff, 0x55, 0xff], BLUE = [0x55, 0x55, 0xff], RED = [0xff, 0x55, 0x55],
      YELLOW = [0xff, 0xff, 0x55], CYAN = [0x55, 0xff, 0xff];

function crc32(bytes) {
  let c, crc = 0xffffffff;
  for (const b of bytes) {
    c = (crc ^ b) & 0xff;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    crc = (crc >>> 8) ^ c;
  }
  return (crc ^ 0xffffffff) >>> 0;
}

function chunk(type, body) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(body.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
  return Buffer.concat([head, body, crc]);
}

function png(size, rgb) {
  const raw = Buffer.alloc(size * (size * 3 + 1));
  for (let y = 0; y < size; ++y) rgb.copy(raw, y * (size * 3 + 1) + 1, y * size * 3, (y + 1) * size * 3);
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8;  // bits
  header[9] = 2;  // RGB
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', header),
                        chunk('IDAT', zlib.deflateSync(raw, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}

function icon(size) {
  const rgb = Buffer.alloc(size * size * 3);
  const c = (size - 1) / 2, unit = size / 2;
  const ring = (r) => Math.abs(r) < size / 96 + 0.6;
  for (let y = 0; y < size; ++y) {
    for (let x = 0; x < size; ++x) {
      const dx = x - c, dy = y - c, r = Math.hypot(dx, dy) / unit, angle = Math.atan2(dy, dx);
      let colour = null;
      if (ring((r - 0.94) * unit)) colour = GREEN;
      else if (ring((r - 0.56) * unit)) colour = BLUE;
      else if (ring((r - 0.40) * unit)) colour = RED;
      else if (ring((r - 0.80) * unit)) colour = MAGENTA;
      else if (r > 0.56 && r < 0.94) {
        // Twelve house lines.
        const spoke = Math.abs(((angle / (Math.PI / 6)) % 1 + 1) % 1 - 0.5);
        if ((0.5 - spoke) * (Math.PI / 6) * r * unit < size / 160 + 0.5) colour = YELLOW;
      } else if (r < 0.12) colour = CYAN;
      if (colour) rgb.set(colour, (y * size + x) * 3);
    }
  }
  return png(size, rgb);
}

const [out, ...sizes] = process.argv.slice(2);
for (const s of sizes) fs.writeFileSync(path.join(out, `icon-${s}.png`), icon(Number(s)));
