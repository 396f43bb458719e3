// The game on a phone: real touches on the page in headless Chromium, read back through the
// page's state, from the build screen to the fight and through a reload.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import * as web from './browser.js';

describe('the game in a phone browser', { skip: web.noWebBuild }, () => {
  let server, browser, session;
  const page = () => session.page;

  async function drawCell(x, z, count) {
    const point = await page().evaluate((x, z) => window.cellforge.toScreen(x, 0, z), x, z);
    assert.ok(point, 'the page maps no ground point to the screen');
    await web.tap(page(), point);
    await web.until(page(), `cell ${count}`, (s) => s.player.cells === count);
  }

  before(async () => {
    server = await web.serveGame();
    browser = await web.launch();
    // --debug for its money shortcut: a fresh save has nothing to spend.
    session = await web.openPage(browser, `${server.url}/cellforge.html?seed=1&debug`);
    await web.ready(page());
  });

  after(async () => {
    if (session) {
      fs.mkdirSync(web.outDir, { recursive: true });
      fs.writeFileSync(path.join(web.outDir, 'console-errors.txt'), session.problems.join('\n') + '\n');
    }
    await browser?.close();
    await server?.close();
  });

  test('the build screen appears', async () => {
    await web.until(page(), 'the build pose', (s) => s.screens.scheme && s.camera.localEulerAngles[0] >= 89.9);
    // The panel grows in after the camera arrives.
    await web.frames(page(), 40);
    const shot = await web.paintedness(browser, await web.screenshot(page(), 'build-screen.png'));
    assert.ok(shot.colours >= 50, `the build screen has only ${shot.colours} colours`);
    assert.ok(shot.painted >= 0.05, `only ${(shot.painted * 100).toFixed(1)} % of the screen is painted`);
  });

  test('three touches draw three cells', async () => {
    // Side by side, each next to the body drawn so far.
    for (const [i, [x, z]] of [[0, 0], [0.95, 0], [0.475, 0.82]].entries()) await drawCell(x, z, i + 1);
    await web.screenshot(page(), 'three-cells.png');
  });

  test('money buys a cell by touch', async () => {
    await page().keyboard.press('m');
    const rich = await web.until(page(), 'the money shortcut', (s) => s.saved.Money === 1000);
    await web.tapControl(page(), 'scheme.Grow');
    const bought = await web.until(page(), 'a bought cell', (s) => s.saved.Size === rich.saved.Size + 1);
    assert.ok(bought.saved.Money < 1000, `money after buying: ${bought.saved.Money}`);
    // Play waits for every bought cell to be drawn.
    await drawCell(-0.475, 0.82, 4);
  });

  test('Play starts the fight', async () => {
    await web.tapControl(page(), 'scheme.Play');
    const playing = await web.until(page(), 'the creature enabled', (s) => s.player.enabled);
    assert.equal(playing.saved.Indices.length, 4);
    // Level 1 opens the choice, and the start level 2 a second one.
    for (const level of [1, 2]) {
      await web.until(page(), `choice at level ${level}`, (s) => s.screens.upgrade && s.timeScale === 0);
      await web.frames(page(), 20);
      await web.tapControl(page(), 'upgrade.*');
      await web.until(page(), `choice ${level} taken`, (s) => s.player.organs.length === level);
    }
    const fight = await web.until(page(), 'the fight', (s) => !s.screens.upgrade && s.timeScale === 1);
    assert.equal(fight.screens.scheme, false);
    assert.equal(fight.location.enabled, true);
    await web.screenshot(page(), 'fight.png');
  });

  test('a touch drag moves the creature', async () => {
    const { width, height } = web.phone;
    const start = (await web.state(page())).player.position;
    // A finger down low on the screen, dragged up: the stick walks the creature forward.
    await page().touchscreen.touchStart(width / 2, height * 0.75);
    await web.frames(page(), 2);
    for (let step = 1; step <= 10; ++step) {
      await page().touchscreen.touchMove(width / 2, height * (0.75 - 0.02 * step));
      await web.frames(page(), 1);
    }
    await web.frames(page(), 60);
    const held = await web.state(page());
    await web.screenshot(page(), 'drag.png');
    await page().touchscreen.touchEnd();
    assert.equal(held.stick, true, 'the stick is not shown under the finger');
    const moved = Math.hypot(held.player.position[0] - start[0], held.player.position[2] - start[2]);
    assert.ok(moved > 1, `the creature moved ${moved.toFixed(2)} units`);
  });

  test('a reload keeps the saved money and body', async () => {
    const saved = (await web.state(page())).saved;
    await page().evaluate(() => window.cellforge.saved());
    await page().reload({ waitUntil: 'load' });
    await web.ready(page());
    const reloaded = await web.until(page(), 'the saved body drawn again', (s) => s.player?.cells === 4);
    for (const key of ['Money', 'Size', 'Points', 'Indices'])
      assert.deepEqual(reloaded.saved[key], saved[key], `saved ${key} after the reload`);
    await web.screenshot(page(), 'reloaded.png');
  });

  test('the console shows no error', () => {
    assert.deepEqual(session.problems, []);
  });
});
