// The page's side of the game, run before the game starts (BrowserPage is the other side): the
// command line from the address, the saves on IndexedDB, a script fetched from the address, and
// window.cellforge for whoever drives the page (the browser test, a developer's console).

// Where the game keeps its saves: the per-user folder SDL names in the browser.
const saveFolder = '/libsdl/cellforge/cellforge';
const scriptFile = '/tmp/cellforge-script.txt';

// `?seed=1&size=1080x1920&debug` is `--seed 1 --size 1080x1920 --debug`; `script` names a script
// to fetch (relative to the page) and play.
const query = new URLSearchParams(window.location.search);
const commandLine = [];
let scriptAddress = null;
for (const [key, value] of query) {
  if (key === 'script') {
    scriptAddress = value;
    continue;
  }
  commandLine.push('--' + key);
  if (value !== '') commandLine.push(value);
}
Module['arguments'] = commandLine;

let resolveReady, resolveDone;
let syncing = false;
let syncAgain = false;
let syncWaiters = [];
let syncDue = false;

window.cellforge = {
  ready: new Promise((resolve) => (resolveReady = resolve)),
  done: new Promise((resolve) => (resolveDone = resolve)),
  frame: 0,
  // The milliseconds the last drawn frame took to step and draw.
  frameMs: null,
  final: null,
  status: null,
  ended: null,
  state() {
    return ask('cellforge_state', [], []);
  },
  // Where the world point shows, in CSS pixels from the canvas's top-left; null before the scene
  // exists or behind the camera.
  toScreen(x, y, z) {
    const found = ask('cellforge_to_screen', ['number', 'number', 'number'], [x, y, z]);
    return found && onCanvas(found[0], found[1], found[2], found[3]);
  },
  // A shown control's rectangle in the same CSS pixels, by its script name; null when not shown.
  control(name) {
    const found = ask('cellforge_control', ['string'], [name]);
    if (!found) return null;
    const corner = onCanvas(found[0], found[3], found[4], found[5]);
    const far = onCanvas(found[2], found[1], found[4], found[5]);
    return {x: corner.x, y: corner.y, width: far.x - corner.x, height: far.y - corner.y};
  },
  // Resolves once every save written so far is in IndexedDB (before a reload, say).
  saved() {
    if (!syncing && !syncDue) return Promise.resolve();
    return new Promise((resolve) => syncWaiters.push(resolve));
  },
};

function ask(name, types, values) {
  return JSON.parse(ccall(name, 'string', types, values));
}

// Game screen pixels (origin bottom-left) to CSS pixels from the canvas's top-left.
function onCanvas(x, y, width, height) {
  const canvas = Module['canvas'];
  return {x: (x / width) * canvas.clientWidth, y: (1 - y / height) * canvas.clientHeight};
}

function showNotice(text, isError) {
  const notice = document.getElementById('notice');
  if (!notice) return;
  notice.textContent = text;
  notice.className = isError ? 'error' : '';
  notice.hidden = !text;
}

// One copy at a time; writes during a copy are caught by one more after it.
function syncSaves() {
  if (syncing) {
    syncAgain = true;
    return;
  }
  syncing = true;
  savesHeld.then(() => {
    // Another tab owns the saves now: what this one holds must not overwrite them.
    if (!ownsSaves) return syncDone();
    FS.syncfs(false, (error) => {
      if (error) console.error('cellforge: cannot keep the saves in this browser: ' + error);
      syncDone();
    });
  });
}

function syncDone() {
  syncing = false;
  if (ownsSaves && (syncAgain || syncDue)) {
    syncAgain = false;
    if (!syncDue) syncSaves();
    return;
  }
  const waiters = syncWaiters;
  syncWaiters = [];
  waiters.forEach((resolve) => resolve());
}

let started = false;
Module['cellforgePage'] = {
  started() {
    started = true;
    printed = null;
  },
  frameShown(frame, milliseconds) {
    window.cellforge.frame = frame;
    window.cellforge.frameMs = milliseconds;
    if (resolveReady) {
      resolveReady(frame);
      resolveReady = null;
      showNotice('', false);
      // What the game wrote while starting (its first save) goes to IndexedDB too.
      this.savesChanged();
    }
  },
  scriptEnded(state, status) {
    window.cellforge.final = JSON.parse(state);
    window.cellforge.status = status;
    resolveDone(window.cellforge.final);
  },
  ended(status) {
    window.cellforge.ended = status;
    showNotice(status === 0 ? 'The game has ended.' : lastError || 'The game stopped.',
               status !== 0);
  },
  // Called as a write reaches the save file; every write of one frame goes out in one copy.
  savesChanged() {
    if (syncDue) return;
    syncDue = true;
    setTimeout(() => {
      syncDue = false;
      syncSaves();
    }, 0);
  },
};

// Saves from earlier visits are loaded before the game opens them.
function loadSaves() {
  FS.mkdirTree(saveFolder);
  FS.mount(IDBFS, {}, saveFolder);
  FS.syncfs(true, (error) => {
    // Without IndexedDB (a private window may refuse it) the game plays on, saving in memory.
    if (error) console.warn('cellforge: saves will not outlast this page: ' + error);
    removeRunDependency('cellforge-saves');
  });
}

// One tab at a time, as one copy of the game at a time on the desktop. Each tab plays on its own
// copy of the save file (the data folder's lock sees only its own tab) and writes that whole copy
// back to IndexedDB, so a second tab would undo the first one's progress. A tab that finds the
// game open elsewhere says so and tries again when the player comes back to it.
const savesOwner = 'cellforge-saves';
const busyMessage = 'cellforge: the game is open in another tab; close it first';
// A reload's new page may ask before the old one has let go: only a longer wait is another tab.
const claimGraceMs = 1000;
// False once another tab has taken the saves over: this one writes nothing more.
let ownsSaves = true;
// Resolved while this tab may write the saves; a tab back from hiding waits for its check.
let savesHeld = Promise.resolve();
let refused = false;

function refuseSaves(again) {
  console.error(busyMessage);
  showNotice(busyMessage, true);
  refused = true;
  const onShown = () => {
    if (document.visibilityState !== 'visible') return;
    document.removeEventListener('visibilitychange', onShown);
    again();
  };
  document.addEventListener('visibilitychange', onShown);
}

function savesClaimed(start) {
  if (refused) showNotice('Loading…', false);
  start();
}

// Web Locks (secure pages: localhost, https) hold until the page is gone, whatever it does. A
// refused tab does not queue for the lock: the owner's own reload must get it back, not this tab.
function claimByLock(start) {
  const deadline = performance.now() + claimGraceMs;
  const attempt = () =>
    navigator.locks.request(savesOwner, {ifAvailable: true}, (lock) => {
      if (lock) {
        savesClaimed(start);
        return new Promise(() => {});
      }
      if (performance.now() < deadline) setTimeout(attempt, 100);
      else refuseSaves(() => claimByLock(start));
    });
  attempt();
}

// Plain http (a phone on the local network) has no locks: the tabs ask each other. The owner
// answers "mine"; an asker hearing nothing within the grace claims. Two tabs asking at once
// settle it by their start time, so one claims. A tab that comes back from being hidden (a phone
// may freeze it, and then it cannot answer) asks again before it saves anything, and gives the
// saves up to a tab that took them meanwhile.
function claimByMessages(start) {
  const channel = new BroadcastChannel(savesOwner);
  const me = {start: performance.timeOrigin, nonce: Math.random()};
  const before = (a, b) => a.start < b.start || (a.start === b.start && a.nonce < b.nonce);
  let role = 'asking';
  let answerWait = null;
  let recheck = null;
  const ask = () => {
    role = 'asking';
    channel.postMessage({kind: 'who', from: me});
    answerWait = setTimeout(() => {
      role = 'owner';
      savesClaimed(start);
    }, claimGraceMs);
  };
  const giveUp = () => {
    role = 'given up';
    ownsSaves = false;
    const message = 'cellforge: the game was opened in another tab while this one was away; ' +
                    'this tab no longer saves: close it';
    console.error(message);
    showNotice(message, true);
    if (typeof Browser !== 'undefined') Browser.mainLoop.pause();
  };
  channel.onmessage = ({data}) => {
    if (data.kind === 'who') {
      if (role === 'owner' || (role === 'asking' && before(me, data.from)))
        channel.postMessage({kind: 'mine', from: me});
    } else if (data.kind === 'mine' && role === 'asking') {
      clearTimeout(answerWait);
      role = 'refused';
      refuseSaves(ask);
    } else if (data.kind === 'mine' && recheck) {
      recheck();
      giveUp();
    }
  };
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState !== 'visible' || role !== 'owner') return;
    savesHeld = new Promise((resolve) => {
      const timer = setTimeout(() => recheck(), claimGraceMs);
      recheck = () => {
        clearTimeout(timer);
        recheck = null;
        resolve();
      };
      channel.postMessage({kind: 'who', from: me});
    });
  });
  ask();
}

function claimSaves(start) {
  if (navigator.locks) claimByLock(start);
  else if (typeof BroadcastChannel !== 'undefined') claimByMessages(start);
  else start();
}

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(() => {
  // The packed assets, where the game looks when told.
  ENV['CELLFORGE_ASSETS'] = '/assets';
  // SDL would wait through the script's way of pausing too, from stacks that cannot pause: it
  // waits as it does without one.
  ENV['SDL_EMSCRIPTEN_ASYNCIFY'] = '0';
  addRunDependency('cellforge-saves');
  claimSaves(loadSaves);
  if (scriptAddress !== null) {
    addRunDependency('cellforge-script');
    fetch(scriptAddress)
      .then((response) => {
        if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
        return response.text();
      })
      .then((text) => {
        FS.mkdirTree('/tmp');
        FS.writeFile(scriptFile, text);
        commandLine.push('--script', scriptFile);
        removeRunDependency('cellforge-script');
      })
      .catch((error) => {
        const message = 'cellforge: cannot fetch the script ' + scriptAddress + ': ' + error;
        console.error(message);
        showNotice(message, true);
      });
  }
});

// A page closed or put away right after a write still keeps it.
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden' && !resolveReady) syncSaves();
});

// The game did not start (a bad option, --help, --version): what it printed is the page.
let printed = [];
let printedError = false;
let lastError = '';
Module['postRun'] = Module['postRun'] || [];
Module['postRun'].push(() => {
  if (!started) showNotice(printed.join('\n') || 'The game did not start.', printedError);
});
Module['print'] = (text) => {
  console.log(text);
  if (printed) printed.push(text);
};
Module['printErr'] = (text) => {
  console.error(text);
  lastError = text;
  if (printed) printed.push(text);
  printedError = true;
};

// Browsers start sound only from a touch, a click or a key. SDL listens for touchstart, which
// phones do not count as one; these do count, and are tried until the sound runs.
for (const type of ['touchend', 'pointerup', 'mousedown', 'keydown']) {
  document.addEventListener(type, () => {
    const audio = Module['SDL2'] && Module['SDL2'].audioContext;
    if (audio && audio.state === 'suspended') audio.resume();
  }, {capture: true});
}
