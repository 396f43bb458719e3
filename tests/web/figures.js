// The browser build's figures, as a phone on software rendering would see them: what a player
// downloads (raw, gzip, brotli), how long the page takes to its first frame, and how long frames
// take with 150 enemies round the creature. `make web-figures`; writes build/web-test/figures.json.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import * as web from './browser.js';

const loads = 3;
const measureSeconds = 10;
// The spawned enemies start at the first world's spawn range and walk in at their kind's speed:
// measured from ten seconds before they reach the creature, as the ring closes into view and
// before the first of them are crushed, whatever the content tables make that.
function gatherSeconds() {
  const table = (name) => JSON.parse(fs.readFileSync(path.join(web.root, 'assets/content', name), 'utf8'));
  const range = table('locations.json').locations[0].spawnRange;
  const speed = table('enemies.json').kinds[0].moveSpeed;
  return Math.max(0, Math.ceil(range / speed) - 10);
}

function sizes() {
  const files = ['cellforge.wasm', 'cellforge.data', 'cellforge.js', 'cellforge.html'];
  return Object.fromEntries(files.filter((f) => fs.existsSync(path.join(web.webDir, f))).map((f) => {
    const body = fs.readFileSync(path.join(web.webDir, f));
    return [f, {
      raw: body.length,
      gzip: zlib.gzipSync(body, { level: 9 }).length,
      brotli: zlib.brotliCompressSync(body, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length,
    }];
  }));
}

// 150 enemies: the level's own 20 and 130 from the developer panel, round a creature that
// cannot die and takes no weapon (no kills, no level-up pausing the count), on seed 1.
function crowdScript() {
  return [
    'until screens.scheme == true 2', 'until camera.localEulerAngles.0 >= 89.9 2', 'wait 0.6',
    'draw 0 0', 'draw 0.95 0', 'draw 0.475 0.82', 'pointer up', 'frames 1',
    'press scheme.Play', 'until screens.upgrade == true 3', 'until timeScale == 0 1', 'wait 0.3',
    'decline', 'until player.level == 2 1', 'wait 0.3', 'decline',
    'until screens.upgrade == false 1', 'until timeScale == 1 1', 'immortal on',
    ...Array(10).fill('press cheats.Show'), ...Array(13).fill('press cheats.SpawnEnemy.0'),
    'press cheats.Hide', 'until timeScale == 1 2', 'expect location.enemies == 150', '',
  ].join('\n');
}

// CPU seconds used so far by the browser and every process under it (renderer, the GPU process
// that rasterises in software): per frame, a cost that a busy machine's waiting does not inflate.
function browserCpuSeconds(browser) {
  const ticks = 100; // USER_HZ on Linux
  const stats = fs.readdirSync('/proc').filter((d) => /^\d+$/.test(d)).map((pid) => {
    try {
      const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').replace(/^.*\) /, '').split(' ');
      return { pid: +pid, parent: +fields[1], cpu: (+fields[11] + +fields[12]) / ticks };
    } catch {
      return null;
    }
  }).filter(Boolean);
  const family = new Set([browser.process().pid]);
  for (let grown = true; grown;) {
    grown = false;
    for (const s of stats) if (!family.has(s.pid) && family.has(s.parent)) family.add(s.pid), (grown = true);
  }
  return stats.filter((s) => family.has(s.pid)).reduce((sum, s) => sum + s.cpu, 0);
}

const quantile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
};
const summary = (values) => values.length === 0 ? null : {
  frames: values.length,
  median: +quantile(values, 0.5).toFixed(2),
  p95: +quantile(values, 0.95).toFixed(2),
  max: +Math.max(...values).toFixed(2),
};

async function firstFrames(browser, url) {
  const times = [];
  for (let i = 0; i < loads; ++i) {
    const { context, page } = await web.openPage(browser, `${url}/cellforge.html?seed=1`);
    times.push(+(await web.ready(page)).toFixed(0));
    await context.close();
  }
  return { loads: times, median: quantile(times, 0.5) };
}

async function crowdFrames(browser, url, viewport) {
  const { context, page, problems } = await web.openPage(browser, `${url}/cellforge.html?seed=1&script=/figures/crowd.script`, viewport);
  const { status } = await web.scriptEnd(page);
  if (status !== 0) throw new Error(`the crowd script failed (${status}): ${problems.join('; ')}`);
  // The creature's cells still crush enemies, so cores come in and level-ups open the choice
  // (game time stands still while it is open): a player's tap takes an option, and the paused
  // frames are left out of the figures.
  let measuring = true;
  const player = (async () => {
    while (measuring) {
      const now = await web.state(page);
      if (now.screens.upgrade && now.timeScale === 0) await web.tapControl(page, 'upgrade.*').catch(() => {});
      await new Promise((r) => setTimeout(r, 500));
    }
  })();
  const spawned = (await web.state(page)).time;
  const gather = gatherSeconds();
  await web.until(page, 'the crowd gathered', (s) => s.time >= spawned + gather, gather * 20);
  await web.screenshot(page, `crowd-${viewport.deviceScaleFactor}x.png`);
  const cpuBefore = browserCpuSeconds(browser);
  const samples = await page.evaluate((seconds) => new Promise((done) => {
    const samples = [];
    let last = performance.now();
    const end = last + seconds * 1000;
    // The whole state is a large JSON text: read it every 15th frame only, so reading it does not
    // weigh on the frames measured.
    let state;
    const tick = (now) => {
      if (samples.length % 15 === 0) state = window.cellforge.state();
      samples.push({ gap: now - last, work: window.cellforge.frameMs, running: state.timeScale === 1,
                     enemies: state.location.enemies });
      last = now;
      if (now < end) requestAnimationFrame(tick); else done(samples);
    };
    requestAnimationFrame(tick);
  }), measureSeconds);
  const cpuSeconds = browserCpuSeconds(browser) - cpuBefore;
  measuring = false;
  await player;
  // The first gap runs from the call, not from a frame.
  const running = samples.slice(1).filter((s) => s.running);
  await context.close();
  return {
    viewport,
    pausedFrames: samples.length - 1 - running.length,
    enemies: { min: Math.min(...running.map((s) => s.enemies)), max: Math.max(...running.map((s) => s.enemies)) },
    frameInterval: summary(running.map((s) => s.gap)),
    frameWork: summary(running.map((s) => s.work).filter((w) => typeof w === 'number')),
    // All frames of the window, paused ones too: the processes' clocks cannot tell them apart.
    browserCpuMsPerFrame: +((cpuSeconds * 1000) / (samples.length - 1)).toFixed(1),
    loadAverage: os.loadavg().map((l) => +l.toFixed(1)),
  };
}

const server = await web.serveGame({ '/figures/crowd.script': crowdScript() });
const browser = await web.launch();
try {
  const figures = {
    chromium: await browser.version(),
    sizes: sizes(),
    firstFrameMs: await firstFrames(browser, server.url),
    // The phone's density, and one CSS pixel a pixel: how much of a frame is filling pixels.
    crowd: [await crowdFrames(browser, server.url, web.phone),
            await crowdFrames(browser, server.url, { ...web.phone, deviceScaleFactor: 1 })],
  };
  fs.mkdirSync(web.outDir, { recursive: true });
  fs.writeFileSync(path.join(web.outDir, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
  console.log(JSON.stringify(figures, null, 2));
} finally {
  await browser.close();
  await server.close();
}
