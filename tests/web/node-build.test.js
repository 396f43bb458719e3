// The browser build's game, run under node, plays the long fights to the same state as the
// desktop, byte for byte: the same seed is the same game in both builds, whatever their
// compilers and C libraries leave to themselves.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import * as web from './browser.js';

const nodeGame = path.join(web.webDir, 'cellforge-node.js');
const skip = fs.existsSync(nodeGame) ? false : `no web build in ${web.webDir}: run make web first`;

function finalState(command, args, script) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'cellforge-web-node-'));
  try {
    const out = path.join(data, 'state.json');
    execFileSync(command, [...args, '--headless', '--seed', '1', '--data-dir', data,
      '--script', path.join(web.root, 'tests/scenarios', script), '--state', out], { stdio: 'ignore' });
    return fs.readFileSync(out, 'utf8');
  } finally {
    fs.rmSync(data, { recursive: true, force: true });
  }
}

for (const script of ['fight_win.script', 'fight_fail.script']) {
  test(`${script} ends in the same state in the browser build as on the desktop`, { skip }, () => {
    const desktop = finalState(web.nativeBinary, [], script);
    const browser = finalState(process.execPath, ['--no-experimental-fetch', nodeGame], script);
    assert.equal(browser, desktop);
  });
}
