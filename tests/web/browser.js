// What the browser tests share: where things are, the headless browser, a phone page and the
// touches and waits a player's session is made of.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { serve } from './server.js';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const webDir = process.env.CELLFORGE_WEB_DIR ?? path.join(root, 'build/web');
export const nativeBinary = process.env.CELLFORGE_NATIVE ?? path.join(root, 'build/release/cellforge');
export const outDir = process.env.CELLFORGE_WEB_TEST_OUT ?? path.join(root, 'build/web-test');
export const chromium = process.env.CHROMIUM ?? '/usr/bin/chromium';
export const hasWebBuild = fs.existsSync(path.join(webDir, 'cellforge.html'));
export const noWebBuild = hasWebBuild ? false : `no web build in ${webDir}: run make web first`;

// A mid-sized phone held upright, at a density real phones have.
export const phone = { width: 360, height: 740, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

export function serveGame(texts = {}) {
  return serve({ '/': webDir, '/scenarios/': path.join(root, 'tests/scenarios') }, texts);
}

export function launch(extraArgs = []) {
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: [
      // Chromium refuses to start its sandbox as root (CI runs as root).
      ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
      // No GPU on the test machines: WebGL 2 on the software rasteriser, as a phone without
      // a usable driver would get.
      '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader',
      '--ignore-gpu-blocklist',
      ...extraArgs,
    ],
  });
}

// A page in a fresh profile of its own (its own IndexedDB) that records every console error and
// uncaught exception, so a test can tell the page ran clean.
export async function openPage(browser, url, viewport = phone) {
  return openTab(await browser.createBrowserContext(), url, viewport);
}

// Another tab of a profile already open: the same storage as its other tabs.
export async function openTab(context, url, viewport = phone) {
  const page = await context.newPage();
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console.error: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`uncaught: ${error.message}`));
  page.on('requestfailed', (request) =>
    problems.push(`request failed: ${request.url()} (${request.failure()?.errorText})`));
  await page.setViewport(viewport);
  await page.goto(url, { waitUntil: 'load' });
  return { context, page, problems };
}

// When the page drew its first frame (performance.now()), or that frame's number.
export async function ready(page, what = 'time') {
  await page.waitForFunction(() => window.cellforge !== undefined, { timeout: 60_000 });
  return page.evaluate(async (what) => {
    const frame = await window.cellforge.ready;
    return what === 'frame' ? frame : performance.now();
  }, what);
}

// The end of a ?script= run: { status, state } as the desktop's exit status and --state.
export async function scriptEnd(page) {
  await page.waitForFunction(() => window.cellforge !== undefined, { timeout: 60_000 });
  return page.evaluate(async () => {
    await window.cellforge.done;
    return { status: window.cellforge.status, state: window.cellforge.final };
  });
}

export const state = (page) => page.evaluate(() => window.cellforge.state());

// Waits for a condition on the state; the error names the state's last value of what it waited on.
// Generous: on a busy machine software rendering may draw only a few frames a second.
export async function until(page, what, test, seconds = 30) {
  const deadline = Date.now() + seconds * 1000;
  let last;
  for (;;) {
    last = await state(page);
    if (test(last)) return last;
    if (Date.now() > deadline)
      throw new Error(`waited ${seconds} s for ${what}; state: ${JSON.stringify(pick(last))}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// The parts of a state an error message needs.
function pick(s) {
  return s && { frame: s.frame, timeScale: s.timeScale, screens: s.screens, player: s.player, saved: s.saved };
}

export async function frames(page, count) {
  const target = (await page.evaluate(() => window.cellforge.frame)) + count;
  await page.waitForFunction((t) => window.cellforge.frame >= t, { timeout: 60_000 }, target);
}

// A finger held for a few frames, as a person taps: a press and release in one frame would
// not be a tap any phone delivers.
export async function tap(page, point) {
  await page.touchscreen.touchStart(point.x, point.y);
  await frames(page, 3);
  await page.touchscreen.touchEnd();
  await frames(page, 3);
}

// On the control's centre, as a player aims.
export async function tapControl(page, name) {
  const rect = await page.evaluate((n) => window.cellforge.control(n), name);
  if (!rect) throw new Error(`the control ${name} is not shown`);
  await tap(page, { x: rect.x + rect.width / 2, y: rect.y + rect.height / 2 });
}

export async function screenshot(page, name) {
  fs.mkdirSync(outDir, { recursive: true });
  const file = path.join(outDir, name);
  await page.screenshot({ path: file });
  return file;
}

// Distinct colours and the share of pixels unlike the commonest one (the background): a blank
// or single-colour canvas scores 1 and 0. Decoded by the browser itself, in a page of its own.
export async function paintedness(browser, file) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async (base64) => {
      const image = new Image();
      image.src = `data:image/png;base64,${base64}`;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const pixels = new Uint32Array(context.getImageData(0, 0, image.width, image.height).data.buffer);
      const counts = new Map();
      for (const p of pixels) counts.set(p, (counts.get(p) ?? 0) + 1);
      let background = 0;
      for (const n of counts.values()) background = Math.max(background, n);
      return { colours: counts.size, painted: 1 - background / pixels.length };
    }, fs.readFileSync(file).toString('base64'));
  } finally {
    await page.close();
  }
}
