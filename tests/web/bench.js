// The browser build's figures (docs/benchmarks.md): what the first visit
// downloads, file by file, compressed as the server sends it; how long the
// page takes from being asked for to the menu's first frame, on a first
// visit (a fresh profile) and on a later one; and the frame time of the
// busiest mission's fight in the page against the desktop window's on this
// machine (both on a software renderer: Chromium's SwiftShader, Mesa's
// llvmpipe), when the desktop executable is given.
//
//   node tests/web/bench.js [--runs N] [--frames N] [--native build/release/commando]
'use strict';

const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const h = require('./harness.js');

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? args[at + 1] : fallback;
};
const runs = Number(option('--runs', 5));
const frames = Number(option('--frames', 300));
const native = option('--native', null);

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const mb = (bytes) => (bytes / 1e6).toFixed(2) + ' MB';

async function firstFrame(browser, origin) {
  const page = await h.openPage(browser, `${origin}/?seed=1&save=bench`);
  await h.sceneShown(page, 'Main');
  const shownAt = await h.until(() => page.evaluate(() => window.commandoShownAt), 10000, 'the first frame');
  const bytes = page.record.bytes;
  await page.close();
  return {shownAt, bytes};
}

async function main() {
  // --- the download -------------------------------------------------------------
  console.log('The first download, compressed (gzip -9, as web/serve.js sends it):');
  let total = 0;
  let raw = 0;
  const build = fs.readFileSync(path.join(h.pageDir, 'build.js'), 'utf8');
  const names = Object.keys(JSON.parse(build.slice(build.indexOf('{'), build.lastIndexOf('}') + 1)).files);
  for (const name of names) {
    const bytes = fs.readFileSync(path.join(h.pageDir, name));
    const packed = zlib.gzipSync(bytes, {level: 9}).length;
    total += packed;
    raw += bytes.length;
    console.log(`  ${name.padEnd(22)} ${mb(bytes.length).padStart(9)}  ${mb(packed).padStart(9)}`);
  }
  console.log(`  ${'all'.padEnd(22)} ${mb(raw).padStart(9)}  ${mb(total).padStart(9)}`);

  // --- start to the menu ------------------------------------------------------------
  const {server, origin} = await h.startServer();
  const first = [];
  const later = [];
  for (let i = 0; i < runs; ++i) {
    const browser = await h.Browser.start();
    try {
      first.push(await firstFrame(browser, origin));
      later.push(await firstFrame(browser, origin));
    } finally {
      await browser.close();
      browser.removeProfile();
    }
  }
  console.log(`Start to the menu's first frame over ${runs} runs (median, slowest):`);
  console.log(`  first visit  ${median(first.map((r) => r.shownAt)).toFixed(0)} ms, ` +
      `${Math.max(...first.map((r) => r.shownAt)).toFixed(0)} ms; ${mb(first[0].bytes)} over the network`);
  console.log(`  later visit  ${median(later.map((r) => r.shownAt)).toFixed(0)} ms, ` +
      `${Math.max(...later.map((r) => r.shownAt)).toFixed(0)} ms; ${mb(later[0].bytes)} over the network`);

  // --- the busiest mission's frame --------------------------------------------------------
  const browser = await h.Browser.start();
  try {
    const script = '/tests/web/busiest-fight.script';
    const result = await h.runScript(browser, origin, `script=${script}&seed=1&save=:memory:&bench-frames=${frames}`,
        600000);
    const line = result.output.find((l) => l.startsWith('frame median')) || result.output.at(-1);
    console.log(`The busiest mission's fight in the page (1280 x 720, ${frames} frames): ${line}`);
    if (native) {
      const desktop = execFileSync(native, ['--window', '1280x720', '--seed', '1', '--save', ':memory:', '--script',
        path.join(h.root, 'tests', 'web', 'busiest-fight.script'), '--bench-frames', String(frames)],
      {encoding: 'utf8', env: {...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy',
        LP_NUM_THREADS: '2', XDG_STATE_HOME: path.join(browser.profile, 'native-state'),
        XDG_CONFIG_HOME: path.join(browser.profile, 'native-config')}});
      console.log(`The same in the desktop window (offscreen, llvmpipe on 2 threads): ` +
          desktop.trim().split('\n').find((l) => l.startsWith('frame median')));
    }
  } finally {
    await browser.close();
    browser.removeProfile();
    server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
