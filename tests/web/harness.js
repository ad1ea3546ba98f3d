// What the browser tests share: the page's folder served on a free port of
// this machine, and Debian's Chromium (never one a tool downloads) started
// headless with a profile of its own, driven by puppeteer-core.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const {serve} = require('../../web/serve.js');

const root = path.resolve(__dirname, '..', '..');
const pageDir = path.resolve(process.env.COMMANDO_PAGE || path.join(root, 'build', 'web', 'page'));
const chromium = process.env.COMMANDO_CHROMIUM || '/usr/bin/chromium';

// The flags that keep a headless Chromium to itself: no network of its own,
// no updates, no first-run pages; WebGL on its software renderer, asked for
// (a browser without a GPU no longer falls back to it by itself). The
// sandbox needs a user that is not root.
function chromiumFlags(profile) {
  const flags = ['--headless', '--disable-gpu', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--user-data-dir=' + profile];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  return flags;
}

class Browser {
  // A profile folder of its own unless one is given (to start the browser
  // again on the same profile).
  static async start(profile = fs.mkdtempSync(path.join(os.tmpdir(), 'commando-chromium-'))) {
    const browser = new Browser();
    browser.profile = profile;
    browser.chromium = await puppeteer.launch({
      executablePath: chromium,
      headless: true,
      args: chromiumFlags(profile),
      defaultViewport: null,
      protocolTimeout: 240000,
    });
    return browser;
  }

  async close() {
    await this.chromium.close();
  }

  removeProfile() {
    fs.rmSync(this.profile, {recursive: true, force: true});
  }
}

// The page's folder on a free loopback port, and the tests' own files
// (scripts) under /tests.
async function startServer() {
  const server = await serve({root: pageDir, mounts: {'/tests': path.join(root, 'tests')}});
  return {server, origin: `http://127.0.0.1:${server.address().port}`};
}

// A page that records what it says: console lines by kind, page errors,
// failed requests, and the bytes that came over the network.
async function openPage(browser, url, {width = 1280, height = 720, touch = false, scale = 1} = {}) {
  const page = await browser.chromium.newPage();
  const record = {errors: [], warnings: [], logs: [], failed: [], bytes: 0};
  page.on('console', (message) => {
    const text = message.text();
    if (message.type() === 'error') record.errors.push(text);
    else if (message.type() === 'warn' || message.type() === 'warning') record.warnings.push(text);
    else record.logs.push(text);
  });
  page.on('pageerror', (error) => record.errors.push('page error: ' + error.message));
  page.on('requestfailed', (request) => record.failed.push(request.url() + ' ' + request.failure().errorText));
  const client = await page.createCDPSession();
  await client.send('Network.enable');
  client.on('Network.loadingFinished', (event) => {
    record.bytes += event.encodedDataLength;
  });
  await page.setViewport({width, height, deviceScaleFactor: scale, hasTouch: touch, isMobile: touch});
  page.record = record;
  page.cdp = client;
  // The page in front, as the player's is: a browser holds back the
  // animation frames of one it thinks is behind another, and the game with them.
  await page.bringToFront();
  if (url) await page.goto(url);
  return page;
}

// Runs a script in the page (the page's ?script= option) and gives what the
// page reports: the exit status and every line the game printed.
async function runScript(browser, origin, query, timeout = 120000) {
  const page = await openPage(browser, `${origin}/?${query}`);
  await page.waitForFunction(() => window.commandoResult !== undefined, {timeout, polling: 50});
  const result = await page.evaluate(() => window.commandoResult);
  result.errors = page.record.errors;
  await page.close();
  return result;
}

// The page's option string for a script's "#! --option value" lines (the
// options a scenario script asks the game for).
function scriptOptions(text) {
  const words = [...text.matchAll(/^#!(.*)$/gm)].flatMap((m) => m[1].trim().split(/\s+/)).filter((w) => w);
  const parts = [];
  for (let i = 0; i < words.length; ++i) {
    const name = words[i].replace(/^--/, '');
    if (i + 1 < words.length && !words[i + 1].startsWith('--')) {
      parts.push(`${encodeURIComponent(name)}=${encodeURIComponent(words[++i])}`);
    } else {
      parts.push(encodeURIComponent(name));
    }
  }
  return parts.join('&');
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Asks `what` again every 50 ms until it gives something, for `ms` at most.
async function until(what, ms = 30000, message = 'the page') {
  const end = Date.now() + ms;
  for (;;) {
    const value = await what();
    if (value) return value;
    if (Date.now() > end) throw new Error('timed out waiting for ' + message);
    await sleep(50);
  }
}

// The probe of the game in the page (web/BrowserGame.cpp): the scene, an
// object's rectangle in CSS pixels, a label's text, the player.
const probe = {
  scene: (page) => page.evaluate(() => window.Module && Module.probe ? Module.probe.scene() : ''),
  rect: (page, path) => page.evaluate((p) => Module.probe.rect(p), path),
  text: (page, path) => page.evaluate((p) => Module.probe.text(p), path),
  player: (page) => page.evaluate(() => Module.probe.player()),
};

// Waits for the page's game to show the scene.
function sceneShown(page, name, ms = 60000) {
  return until(async () => (await probe.scene(page)) === name, ms, 'scene ' + name);
}

// The middle of an object on show, once it is.
async function middleOf(page, path) {
  const r = await until(() => probe.rect(page, path), 30000, path);
  return [r.x + r.width / 2, r.y + r.height / 2];
}

// A finger's tap on an object, through the browser's own touch events.
async function tap(page, path) {
  const [x, y] = await middleOf(page, path);
  await page.touchscreen.tap(x, y);
  await sleep(120);
}

// The values of the save the page keeps in local storage (its text format,
// web's SaveRecord), or null when there is none.
function savedValues(page, name) {
  return page.evaluate((record) => {
    const text = localStorage.getItem(record);
    if (text === null) return null;
    const values = {};
    for (const line of text.split('\n').slice(1, -2)) {
      const [type, key, value] = line.split('\t');
      values[key] = type === 's' ? value : Number(value);
    }
    return values;
  }, name);
}

// The mean colour (0..255 per channel) of each block of a grid of `columns`
// x `rows` over a PNG picture, decoded by the browser in a blank page of its own.
async function blockColours(browser, png, columns, rows) {
  const page = await browser.chromium.newPage();
  try {
    return await page.evaluate(async (base64, columns, rows) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + base64;
      await image.decode();
      const canvas = document.createElement('canvas');
      [canvas.width, canvas.height] = [image.width, image.height];
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const {data, width, height} = context.getImageData(0, 0, image.width, image.height);
      const blocks = [];
      for (let by = 0; by < rows; ++by) {
        for (let bx = 0; bx < columns; ++bx) {
          const sum = [0, 0, 0];
          let n = 0;
          for (let y = Math.floor(by * height / rows); y < Math.floor((by + 1) * height / rows); ++y) {
            for (let x = Math.floor(bx * width / columns); x < Math.floor((bx + 1) * width / columns); ++x) {
              const at = (y * width + x) * 4;
              for (let c = 0; c < 3; ++c) sum[c] += data[at + c];
              ++n;
            }
          }
          blocks.push(sum.map((v) => v / n));
        }
      }
      return blocks;
    }, Buffer.from(png).toString('base64'), columns, rows);
  } finally {
    await page.close();
  }
}

module.exports = {blockColours, Browser, startServer, openPage, runScript, scriptOptions, pageDir, root, sleep, until, probe,
  sceneShown, middleOf, tap, savedValues};
