// Two tabs of the game in one browser profile: the second one says the game is open elsewhere and
// never writes the saves, the first one reloads and plays on with its saves, and the browser
// survives both. Once with the browser's locks (a secure page) and once without them (plain http
// under a name that is not the loopback's, as a phone on the local network sees the game).
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import * as web from './browser.js';

const busy = 'cellforge: the game is open in another tab; close it first';
const notice = (page) => page.evaluate(() => document.getElementById('notice').textContent);

async function twoTabs(browser, url, locks) {
  const first = await web.openPage(browser, url);
  await web.ready(first.page);
  assert.equal(await first.page.evaluate(() => navigator.locks !== undefined), locks, 'Web Locks offered');
  // --debug's money shortcut: a save that a lost or overwritten one could not pass for.
  await first.page.keyboard.press('m');
  await web.until(first.page, 'the money shortcut', (s) => s.saved.Money === 1000);
  await first.page.evaluate(() => window.cellforge.saved());

  const second = await web.openTab(first.context, url);
  await second.page.waitForFunction((text) => document.getElementById('notice').textContent === text,
    { timeout: 30_000, polling: 100 }, busy);
  const refused = async () => {
    assert.equal(await second.page.evaluate(() => window.cellforge.state()), null, 'the second tab plays');
    assert.equal(await notice(second.page), busy);
  };
  await refused();

  // The first tab's reload keeps the game there: the waiting tab does not take it over.
  await first.page.bringToFront();
  await first.page.reload({ waitUntil: 'load' });
  await web.ready(first.page);
  const reloaded = await web.until(first.page, 'the saves loaded again', (s) => s.saved.Money === 1000);
  assert.equal(reloaded.saved.Money, 1000);
  await refused();
  // Nor does a reload of the waiting tab.
  await second.page.reload({ waitUntil: 'load' });
  await second.page.waitForFunction((text) => document.getElementById('notice').textContent === text,
    { timeout: 30_000, polling: 100 }, busy);
  assert.equal(await first.page.evaluate(() => window.cellforge.state()?.saved.Money), 1000);

  // The first tab closed, the other one starts on what the first one saved.
  await first.page.close();
  await second.page.reload({ waitUntil: 'load' });
  await web.ready(second.page);
  await web.until(second.page, 'the first tab\'s saves', (s) => s.saved.Money === 1000);

  assert.deepEqual(first.problems, []);
  assert.ok(second.problems.every((p) => p === `console.error: ${busy}`), second.problems.join('\n'));
  assert.ok(browser.connected, 'the browser is gone');
}

describe('two tabs of the game', { skip: web.noWebBuild }, () => {
  let server, browser;
  before(async () => {
    server = await web.serveGame();
    // A name only this browser resolves: a page of it is not a secure one.
    browser = await web.launch(['--host-resolver-rules=MAP cellforge.test 127.0.0.1']);
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  test('on a secure page the browser\'s lock keeps one tab playing', async () => {
    await twoTabs(browser, `${server.url}/cellforge.html?seed=1&debug`, true);
  });

  test('on plain http the tabs agree among themselves', async () => {
    const port = new URL(server.url).port;
    await twoTabs(browser, `http://cellforge.test:${port}/cellforge.html?seed=1&debug`, false);
  });
});
