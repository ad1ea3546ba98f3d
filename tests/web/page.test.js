// The game in the page as a player has it: the first visit (the download,
// the menu, no console error, an app a phone can install), offline play
// after it, touches through the browser's own touch events (buttons, several
// fingers at once in a mission), the mouse and keys of a desktop browser, a
// hidden page, and the save in local storage through reloads, closed tabs,
// a closed browser and a damaged record.
'use strict';

const assert = require('node:assert/strict');
const {after, before, describe, it} = require('node:test');
const path = require('node:path');
const h = require('./harness.js');

// With COMMANDO_SCREENSHOT_DIR set, the pictures of the README are kept there.
async function picture(page, name) {
  const dir = process.env.COMMANDO_SCREENSHOT_DIR;
  if (dir) await page.screenshot({path: path.join(dir, name)});
}

// The first-run questions answered, mission 1 chosen (tests/web/mission1.script).
async function missionSave(browser, origin, name) {
  const result = await h.runScript(browser, origin, `script=/tests/web/mission1.script&headless&save=${name}`);
  assert.equal(result.status, 0, result.output.join('\n'));
}

// Mission 1 in play: started from a save that chose it, its intro skipped
// with a tap, its controls up.
async function missionInPlay(browser, origin, name, options = {touch: true, width: 960, height: 540}) {
  await missionSave(browser, origin, name);
  const page = await h.openPage(browser, `${origin}/?seed=1&save=${name}&start-scene=Gameplay`, options);
  await h.sceneShown(page, 'Gameplay');
  const [x, y] = await h.middleOf(page, 'Level_1/IntroCanvas/Skip');
  if (options.touch) {
    await page.touchscreen.tap(x, y);
  } else {
    await page.mouse.click(x, y);
  }
  await h.middleOf(page, 'ControlCanvas/Joystick');
  await h.sleep(300);
  return page;
}

describe('the page', () => {
  let browser;
  let server;
  let origin;
  before(async () => {
    browser = await h.Browser.start();
    ({server, origin} = await h.startServer());
  });
  after(async () => {
    await browser.close();
    browser.removeProfile();
    server.close();
  });

  it('loads, reaches the menu with no console error, is an app to install and plays offline after the first visit',
      {timeout: 120000}, async () => {
        const page = await h.openPage(browser, `${origin}/`);
        await h.sceneShown(page, 'Main');
        await h.until(() => page.evaluate(() => window.commandoShownAt), 10000, 'the first frame');
        const shownAt = await page.evaluate(() => window.commandoShownAt);
        // The whole first download, compressed as the server sends it.
        const bytes = page.record.bytes;
        console.log(`  first visit: ${(bytes / 1e6).toFixed(2)} MB over the network, menu shown ` +
            `${Math.round(shownAt)} ms after the page was asked for`);
        assert.ok(bytes < 8e6, `the first download is ${bytes} bytes`);
        assert.deepEqual(page.record.errors, []);
        assert.deepEqual(page.record.failed, []);

        const {installabilityErrors} = await page.cdp.send('Page.getInstallabilityErrors');
        assert.deepEqual(installabilityErrors, []);
        await page.evaluate(() => navigator.serviceWorker.ready);
        await page.setOfflineMode(true);
        await page.reload();
        await h.sceneShown(page, 'Main');
        assert.deepEqual(page.record.errors, []);
        await page.setOfflineMode(false);
        await page.close();
      });

  it('a finger\'s taps press the buttons they land on', {timeout: 60000}, async () => {
    const page = await h.openPage(browser, `${origin}/?seed=1&save=taps`, {touch: true, width: 800, height: 400,
      scale: 2});
    await h.sceneShown(page, 'Main');
    await h.tap(page, 'Canvas/GdprSettings/Accept');
    await h.tap(page, 'Canvas/Languages/fr');
    await h.tap(page, 'Canvas/Languages/OK');
    assert.equal(await h.probe.rect(page, 'Canvas/Languages'), null);
    assert.equal(await h.probe.text(page, 'Canvas/MainScreen/Play/Text'), 'Jouer');
    await picture(page, 'web-menu.png');
    const saved = await h.savedValues(page, 'taps');
    assert.equal(saved.Lang, 'fr');
    assert.equal(saved.gdpr, 1);
    assert.deepEqual(page.record.errors, []);
    await page.close();
  });

  it('several fingers at once walk with the stick, turn the view and fire', {timeout: 90000}, async () => {
    const page = await missionInPlay(browser, origin, 'fingers');
    const before = await h.probe.player(page);
    const stick = await h.probe.rect(page, 'ControlCanvas/Joystick');
    const [sx, sy] = [stick.x + stick.width / 2, stick.y + stick.height / 2];
    const [fx, fy] = await h.middleOf(page, 'ControlCanvas/Fire');
    const walk = await page.touchscreen.touchStart(sx, sy);
    await walk.move(sx, sy - stick.height * 0.45);
    const look = await page.touchscreen.touchStart(640, 260);
    const fire = await page.touchscreen.touchStart(fx, fy);
    for (let i = 1; i <= 10; ++i) {
      await look.move(640 + 8 * i, 260);
      await h.sleep(30);
    }
    // Held until the player has walked and fired, or 10 s have passed (the
    // game moves in game time, which a slow machine's long frames hold back).
    await h.until(async () => {
      const now = await h.probe.player(page);
      return now.z - before.z > 1 && now.shots > before.shots;
    }, 10000, 'the fingers walking and firing').catch(() => {});
    const during = await h.probe.player(page);
    await picture(page, 'web-mission-play.png');
    await walk.end();
    await look.end();
    await fire.end();
    const after = await h.until(async () => {
      const now = await h.probe.player(page);
      return now.vertical === 0 ? now : null;
    }, 5000, 'the stick let go').catch(() => h.probe.player(page));
    assert.ok(during.vertical > 0.9, `the stick pushed forward reads ${during.vertical}`);
    assert.ok(during.z - before.z > 1, `the player walked from z ${before.z} to ${during.z}`);
    assert.ok(during.forward[0] > before.forward[0] + 0.05, 'the view turned right with the second finger');
    assert.ok(during.shots > before.shots, 'FIRE held by the third finger fired');
    assert.equal(after.vertical, 0, 'the stick is let go with its finger');
    assert.deepEqual(page.record.errors, []);
    await page.close();
  });

  it('the mouse and the keys play on a desktop browser; a hidden page pauses the mission', {timeout: 120000},
      async () => {
        const page = await missionInPlay(browser, origin, 'keys', {width: 1280, height: 720});
        // Each held until it shows or 10 s have passed: the game moves in
        // game time, which a slow machine's long frames hold back.
        const before = await h.probe.player(page);
        await page.keyboard.down('KeyW');
        const walked = await h.until(async () => {
          const now = await h.probe.player(page);
          return now.z - before.z > 1 ? now : null;
        }, 10000, `W walking on from z ${before.z}`);
        await page.keyboard.up('KeyW');
        // The left button on the view fires.
        await page.mouse.move(700, 330);
        await page.mouse.down();
        await h.until(async () => (await h.probe.player(page)).shots > walked.shots, 10000, 'the left button firing');
        await page.mouse.up();

        // Another tab in front: this one is hidden, and its mission pauses.
        // (Once the briefing is typed: the typewriter sets the time going
        // again at each letter, as the game has it. It types in game time,
        // which a slow machine's long frames hold back.)
        await h.until(async () => (await h.probe.rect(page, 'Level_1/IntroCanvas/Briefing')) === null, 60000,
            'the briefing typed');
        const other = await browser.chromium.newPage();
        await other.bringToFront();
        await h.sleep(300);
        await page.bringToFront();
        await h.until(() => h.probe.rect(page, 'MissionCanvas/PausePanel'), 5000, 'the pause panel');
        const paused = await h.probe.player(page);
        await h.sleep(500);
        assert.equal((await h.probe.player(page)).time, paused.time, 'game time stands still while paused');
        await h.tap(page, 'MissionCanvas/PausePanel/ResumeButton').catch(() => {});
        await other.close();
        assert.deepEqual(page.record.errors, []);
        await page.close();
      });
});

describe('the save in local storage', () => {
  let server;
  let origin;
  before(async () => {
    ({server, origin} = await h.startServer());
  });
  after(() => server.close());

  // The first-run questions answered by taps, in French.
  async function answerFirstRun(page) {
    await h.sceneShown(page, 'Main');
    await h.tap(page, 'Canvas/GdprSettings/Accept');
    await h.tap(page, 'Canvas/Languages/fr');
    await h.tap(page, 'Canvas/Languages/OK');
  }
  async function remembered(page) {
    await h.sceneShown(page, 'Main');
    await h.sleep(200);
    return {
      firstRun: (await h.probe.rect(page, 'Canvas/GdprSettings')) !== null,
      play: await h.probe.text(page, 'Canvas/MainScreen/Play/Text'),
    };
  }

  it('survives reloading the page, closing the tab and closing the browser', {timeout: 120000}, async () => {
    let browser = await h.Browser.start();
    try {
      let page = await h.openPage(browser, `${origin}/?seed=1`, {touch: true, width: 960, height: 540});
      await answerFirstRun(page);
      assert.deepEqual(await remembered(page), {firstRun: false, play: 'Jouer'});

      await page.reload();
      assert.deepEqual(await remembered(page), {firstRun: false, play: 'Jouer'}, 'after a reload');
      await page.close();

      page = await h.openPage(browser, `${origin}/?seed=1`);
      assert.deepEqual(await remembered(page), {firstRun: false, play: 'Jouer'}, 'in a new tab');
      await browser.close();

      browser = await h.Browser.start(browser.profile);
      page = await h.openPage(browser, `${origin}/?seed=1`);
      assert.deepEqual(await remembered(page), {firstRun: false, play: 'Jouer'}, 'after the browser was closed');
      assert.deepEqual(page.record.errors, []);
    } finally {
      await browser.close();
      browser.removeProfile();
    }
  });

  it('a damaged record gives the first-run state with one log line, and is kept aside', {timeout: 60000}, async () => {
    const browser = await h.Browser.start();
    try {
      let page = await h.openPage(browser, `${origin}/?seed=1&save=damaged`, {touch: true, width: 960, height: 540});
      await answerFirstRun(page);
      const whole = await page.evaluate(() => localStorage.getItem('damaged'));
      await page.close();
      // One character of the record changed, as a broken disk or a hand would.
      const damaged = whole.replace('Lang\tfr', 'Lang\tfx');
      assert.notEqual(damaged, whole);
      page = await h.openPage(browser, null);
      // Written before the page's own scripts run, the first time only.
      await page.evaluateOnNewDocument((text) => {
        if (sessionStorage.getItem('damaged') === null) {
          localStorage.setItem('damaged', text);
          sessionStorage.setItem('damaged', 'written');
        }
      }, damaged);
      await page.goto(`${origin}/?seed=1&save=damaged`);
      assert.deepEqual(await remembered(page), {firstRun: true, play: 'Play'});
      const lines = page.record.logs.filter((line) => line.startsWith('save store:'));
      assert.deepEqual(lines, ['save store: "damaged" cannot be used (changed or damaged (its checksum does not ' +
          'match)); moved it to "damaged.broken-1" and started with an empty save']);
      assert.equal(await page.evaluate(() => localStorage.getItem('damaged.broken-1')), damaged);
      assert.deepEqual(page.record.errors, []);
    } finally {
      await browser.close();
      browser.removeProfile();
    }
  });
});
