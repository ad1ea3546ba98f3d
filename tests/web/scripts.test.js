// The game's headless scripts run inside the page: the same scenario
// scripts as the desktop's (tests/scenarios), each through the page's
// ?script= option on a save of its own, and the campaign bot, whose every
// line must be the desktop build's when one is there to compare with
// (COMMANDO_NATIVE, the desktop's executable); the busiest mission's frame
// time in the page, measured and reported (tests/web/bench.js compares it
// with the desktop window's); a mission's frame drawn in the page as the
// desktop window draws it.
'use strict';

const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const {after, before, describe, it} = require('node:test');
const {Browser, startServer, runScript, scriptOptions, root, openPage, blockColours} = require('./harness.js');

const native = process.env.COMMANDO_NATIVE;

describe('scripts in the page', () => {
  let browser;
  let server;
  let origin;
  before(async () => {
    browser = await Browser.start();
    ({server, origin} = await startServer());
  });
  after(async () => {
    await browser.close();
    browser.removeProfile();
    server.close();
  });

  it('every scenario script passes, with no console error', {timeout: 300000}, async () => {
    const dir = path.join(root, 'tests', 'scenarios');
    const scripts = fs.readdirSync(dir).filter((name) => name.endsWith('.script')).sort();
    assert.ok(scripts.length > 0);
    const failures = [];
    for (const name of scripts) {
      const options = scriptOptions(fs.readFileSync(path.join(dir, name), 'utf8'));
      const save = encodeURIComponent('scenario-' + name);
      const query = `script=/tests/scenarios/${name}&headless&seed=1&save=${save}` + (options ? '&' + options : '');
      const result = await runScript(browser, origin, query);
      if (result.status !== 0 || result.errors.length > 0) {
        failures.push(`${name}: status ${result.status}\n  ${result.output.slice(-4).join('\n  ')}` +
            (result.errors.length ? `\n  console errors: ${result.errors.join(' | ')}` : ''));
      }
    }
    assert.deepEqual(failures, [], `${failures.length} of ${scripts.length} scripts failed in the page`);
  });

  it('a failing expectation gives status 1 with its line, a bad script status 2', {timeout: 60000}, async () => {
    const failing = await runScript(browser, origin, 'script=/tests/web/failing.script&headless&save=:memory:');
    assert.equal(failing.status, 1);
    assert.match(failing.output.at(-1), /^script:3: expected scene Gameplay, found Main$/);
    const broken = await runScript(browser, origin, 'script=/tests/web/unknown-command.script&headless&save=:memory:');
    assert.equal(broken.status, 2);
    assert.match(broken.output.at(-1), /^script:2: unknown command 'dance'$/);
  });

  it('the busiest mission plays in the page, and its frame time is measured and reported', {timeout: 120000},
      async (t) => {
    const frames = 120;
    const result = await runScript(browser, origin,
        `script=/tests/web/busiest-fight.script&seed=1&save=:memory:&bench-frames=${frames}`);
    assert.equal(result.status, 0, result.output.slice(-4).join('\n'));
    assert.deepEqual(result.errors, []);
    const line = result.output.at(-1);
    const figures = line.match(/^frame median ([\d.]+) ms, p95 ([\d.]+) ms; baseline median ([\d.]+) ms; ratio ([\d.]+)$/);
    assert.ok(figures, `no frame times in "${line}"`);
    const [median, p95, baseline] = figures.slice(1, 4).map(Number);
    assert.ok(median > 0 && p95 >= median && baseline > 0, line);
    t.diagnostic(`mission 16's fight in the page, 1280 x 720, ${frames} frames: ${line}`);
  });

  it('a mission looks in the page as it looks in the desktop window', {timeout: 120000}, async (t) => {
    if (!native) return t.skip('no desktop executable to compare with (COMMANDO_NATIVE)');
    const script = path.join(root, 'tests', 'web', 'mission-look.script');
    const picture = path.join(browser.profile, 'desktop-look.png');
    execFileSync(native, ['--window', '960x540', '--seed', '1', '--save', ':memory:', '--script', script,
      '--screenshot', picture], {env: {...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy',
      XDG_STATE_HOME: path.join(browser.profile, 'look-state'), XDG_CONFIG_HOME: path.join(browser.profile, 'look-config')}});
    const page = await openPage(browser, `${origin}/?script=/tests/web/mission-look.script&seed=1&save=:memory:`,
        {width: 960, height: 540});
    await page.waitForFunction(() => window.commandoResult !== undefined, {timeout: 60000, polling: 50});
    assert.equal(await page.evaluate(() => window.commandoResult.status), 0);
    // The script's report off the page: the canvas keeps its last frame.
    await page.evaluate(() => document.getElementById('result').remove());
    const shown = await page.screenshot();
    await page.close();
    // By blocks of 60 x 60 pixels: the two software renderers round a little
    // differently and the scenery's scattered trees may stand apart, but what
    // is drawn and its colours are the same.
    const ours = await blockColours(browser, shown, 16, 9);
    const theirs = await blockColours(browser, fs.readFileSync(picture), 16, 9);
    const differences = ours.map((block, i) => Math.max(...block.map((v, c) => Math.abs(v - theirs[i][c]))));
    const close = differences.filter((d) => d <= 16).length / differences.length;
    t.diagnostic(`${(close * 100).toFixed(0)}% of the blocks within 16 levels of the desktop's`);
    assert.ok(close >= 0.8, `only ${(close * 100).toFixed(0)}% of the blocks are as the desktop window draws them`);
  });

  it('the bot plays the whole campaign, from the first mission on, as the desktop build does', {timeout: 120000},
      async () => {
    const result = await runScript(browser, origin, 'autoplay&seed=1&save=:memory:');
    assert.equal(result.status, 0);
    assert.deepEqual(result.errors, []);
    const lines = result.output.filter((line) => line.startsWith('Autoplay'));
    assert.match(lines.find((line) => line.startsWith('Autoplay mission 1 ')), /^Autoplay mission 1 won: kills 5,/);
    assert.match(lines.at(-1), /^Autoplay summary: won 16 of 16 missions/);
    if (native) {
      const desktop = execFileSync(native, ['--headless', '--autoplay', '--seed', '1', '--save', ':memory:'],
          {encoding: 'utf8', env: {...process.env, XDG_STATE_HOME: path.join(browser.profile, 'native-state')}});
      assert.deepEqual(result.output, desktop.trimEnd().split('\n'), 'the page plays differently from ' + native);
    }
  });
});
