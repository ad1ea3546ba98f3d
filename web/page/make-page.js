// Writes the page beside the linked game (the browser build runs it after
// linking): copies the page's files, draws its icons, and writes build.js,
// which names this build (a hash of every file served) and the size of each
// file, for the loader's progress bar and the service worker's list.
//   node make-page.js SOURCE_DIR PAGE_DIR
'use strict';

const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const [source, page] = process.argv.slice(2);
const copied = ['index.html', 'loader.js', 'manifest.webmanifest'];
const game = ['commando.js', 'commando.wasm', 'commando.data'];

// --- icons -------------------------------------------------------------------

// A PNG of `size` x `size` RGBA pixels from `colourAt(x, y)` (0..1 coordinates,
// [r, g, b] in 0..255), with 4 x 4 samples a pixel for smooth edges.
function png(size, colourAt) {
  const rows = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; ++y) {
    rows[y * (size * 4 + 1)] = 0;
    for (let x = 0; x < size; ++x) {
      const sum = [0, 0, 0];
      for (let sy = 0; sy < 4; ++sy) {
        for (let sx = 0; sx < 4; ++sx) {
          const c = colourAt((x + (sx + 0.5) / 4) / size, (y + (sy + 0.5) / 4) / size);
          for (let i = 0; i < 3; ++i) sum[i] += c[i];
        }
      }
      const at = y * (size * 4 + 1) + 1 + x * 4;
      for (let i = 0; i < 3; ++i) rows[at + i] = Math.round(sum[i] / 16);
      rows[at + 3] = 255;
    }
  }
  const crcTable = Array.from({length: 256}, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (bytes) => {
    let c = 0xffffffff;
    for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, data) => {
    const length = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
    const sum = Buffer.alloc(4);
    sum.writeUInt32BE(crc(body));
    return Buffer.concat([length, body, sum]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8;  // bits per channel
  header[9] = 6;  // RGBA
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(rows, {level: 9})), chunk('IEND', Buffer.alloc(0))]);
}

// A gun sight on olive: a ring, a dot and four ticks, inside the middle 60 per
// cent so that a round or squircle mask of the home screen leaves it whole.
function sight(x, y) {
  const olive = [29, 42, 24];
  const amber = [242, 193, 78];
  const dx = x - 0.5;
  const dy = y - 0.5;
  const r = Math.hypot(dx, dy);
  if (Math.abs(r - 0.2) < 0.028) return amber;
  if (r < 0.035) return amber;
  const along = Math.max(Math.abs(dx), Math.abs(dy));
  const across = Math.min(Math.abs(dx), Math.abs(dy));
  if (across < 0.016 && along > 0.09 && along < 0.3) return amber;
  const shade = 1 - 0.25 * Math.min(1, r / 0.7);
  return olive.map((c) => c * shade);
}

// --- the page ------------------------------------------------------------------

fs.mkdirSync(page, {recursive: true});
for (const name of copied) fs.copyFileSync(path.join(source, name), path.join(page, name));
for (const size of [192, 512]) fs.writeFileSync(path.join(page, `icon-${size}.png`), png(size, sight));

const served = [...copied, 'icon-192.png', 'icon-512.png', ...game];
const hash = crypto.createHash('sha256');
const files = {};
for (const name of served) {
  const bytes = fs.readFileSync(path.join(page, name));
  hash.update(name).update(bytes);
  files[name] = bytes.length;
}
files['build.js'] = 0;
files['sw.js'] = 0;
const version = hash.update(fs.readFileSync(path.join(source, 'sw.js'))).digest('hex').slice(0, 16);
const record = {version, files};
fs.writeFileSync(path.join(page, 'build.js'),
    '// This build of the game: written by make-page.js.\nself.COMMANDO_BUILD = ' +
    JSON.stringify(record, null, 2) + ';\n');
// The worker's own text names the build, so that a browser sees a new worker
// for a new build.
fs.writeFileSync(path.join(page, 'sw.js'),
    `// Build ${version}\n` + fs.readFileSync(path.join(source, 'sw.js'), 'utf8'));
