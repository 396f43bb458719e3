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
  FS.syncfs(false, (error) => {
    syncing = false;
    if (error) console.error('cellforge: cannot keep the saves in this browser: ' + error);
    if (syncAgain || syncDue) {
      syncAgain = false;
      if (!syncDue) syncSaves();
      return;
    }
    const waiters = syncWaiters;
    syncWaiters = [];
    waiters.forEach((resolve) => resolve());
  });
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
      resolveReady();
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

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(() => {
  // The packed assets, where the game looks when told.
  ENV['CELLFORGE_ASSETS'] = '/assets';
  // One tab at a time, as one copy of the game at a time on the desktop: each tab writes its own
  // whole save file back, so a second one would undo the first one's progress. (Browsers offer
  // the lock only to secure pages: localhost, https.)
  addRunDependency('cellforge-saves');
  if (!navigator.locks) {
    loadSaves();
  } else {
    navigator.locks.request('cellforge-saves', {ifAvailable: true}, (lock) => {
      if (!lock) {
        const message = 'cellforge: the game is open in another tab; close it first';
        console.error(message);
        showNotice(message, true);
        return;
      }
      loadSaves();
      // Held for as long as the page lives.
      return new Promise(() => {});
    });
  }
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
