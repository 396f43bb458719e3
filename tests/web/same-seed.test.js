// The browser build plays a script to the same saves, level and organs as the desktop build
// with the same seed: the simulation is the same code, so any difference is a fault of the port
// (its frame clock, its file system, its number formatting).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import * as web from './browser.js';

const script = 'first_level_up.script';
const size = { width: 540, height: 960 };

function nativeState() {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'cellforge-web-native-'));
  try {
    const out = execFileSync(web.nativeBinary, [
      '--headless', '--seed', '1', '--size', `${size.width}x${size.height}`, '--data-dir', data,
      '--script', path.join(web.root, 'tests/scenarios', script), '--state', '-',
    ]);
    return JSON.parse(out);
  } finally {
    fs.rmSync(data, { recursive: true, force: true });
  }
}

let server, browser;
before(async () => {
  if (web.noWebBuild) return;
  server = await web.serveGame();
  browser = await web.launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

test(`the ${script} scenario ends the same in the browser as on the desktop`, { skip: web.noWebBuild }, async () => {
  const expected = nativeState();
  // One CSS pixel to one drawable pixel: the script's pointer positions are the desktop's pixels.
  const viewport = { ...size, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
  const url = `${server.url}/cellforge.html?seed=1&size=${size.width}x${size.height}&script=/scenarios/${script}`;
  const { page, problems } = await web.openPage(browser, url, viewport);
  // The script starts where the desktop's does: its first frame is the first one drawn, and the
  // page goes on drawing each of its frames as it plays.
  assert.equal(await web.ready(page, 'frame'), 1, 'the first frame the page drew');
  const { status, state } = await web.scriptEnd(page);
  fs.mkdirSync(web.outDir, { recursive: true });
  fs.writeFileSync(path.join(web.outDir, 'same-seed.json'), JSON.stringify({ expected, browser: state }, null, 1));
  assert.equal(status, 0, `the script failed in the browser: ${problems.join('; ')}`);
  // The whole state, frame and times included, but for the haptic pulses: a browser has no
  // haptic device, so none is played.
  const withoutHaptics = (s) => ({ ...s, effects: { ...s.effects, haptics: undefined } });
  assert.deepEqual(withoutHaptics(state), withoutHaptics(expected));
  assert.deepEqual(problems, []);
});
