// Starts the game in the page. The page's options are the game's command line
// (?seed=1&frames=600 is --seed 1 --frames 600); ?script=URL fetches a
// headless script, runs it to its end and reports the result in the page
// (window.commandoResult: the exit status and every line printed). Before
// the game starts: the lock of its save, so that one tab at a time owns it;
// the download with the loading bar. Around it: full screen and landscape at
// the first touch, the service worker that lets the game play offline, and
// nothing of the page's own (scrolling, zooming, selecting) under the fingers.
'use strict';

(() => {
  const build = self.COMMANDO_BUILD;  // build.js: this build's version and files
  const params = new URLSearchParams(location.search);
  const loading = document.getElementById('loading');
  const fill = document.getElementById('loading-fill');
  const status = document.getElementById('loading-text');
  const output = [];

  // --- the command line ------------------------------------------------------

  const saveName = params.has('save') ? params.get('save') : 'commando.save';
  const scriptUrl = params.get('script');
  const args = [];
  for (const [name, value] of params) {
    if (name === 'script') continue;
    args.push('--' + name);
    if (value !== '') args.push(value);
  }
  if (!params.has('save')) args.push('--save', saveName);
  if (scriptUrl !== null) args.push('--script', '/page/script');

  // --- one tab at a time owns a save -----------------------------------------

  // True when another tab holds the save: the game then plays from a copy.
  function saveHeldElsewhere() {
    if (!navigator.locks || saveName === ':memory:') return Promise.resolve(false);
    return new Promise((resolve) => {
      navigator.locks.request('commando-save:' + saveName, {ifAvailable: true}, (lock) => {
        resolve(lock === null);
        // Held for the life of the page.
        if (lock) return new Promise(() => {});
        return undefined;
      });
    });
  }

  // --- the download ---------------------------------------------------------

  const total = build.files['commando.wasm'] + build.files['commando.data'];
  const received = {};

  function showProgress() {
    const got = Object.values(received).reduce((a, b) => a + b, 0);
    const share = total > 0 ? Math.min(1, got / total) : 0;
    fill.style.width = (share * 100).toFixed(1) + '%';
    status.textContent = 'Loading ' + Math.round(share * 100) + ' %';
  }

  // Reads a response to its end for the progress bar; gives its bytes.
  async function readAll(name, response) {
    if (!response.ok) throw new Error(name + ': ' + response.status + ' ' + response.statusText);
    if (!response.body) {
      const whole = await response.arrayBuffer();
      received[name] = whole.byteLength;
      showProgress();
      return whole;
    }
    const reader = response.body.getReader();
    const chunks = [];
    let length = 0;
    for (;;) {
      const {done, value} = await reader.read();
      if (done) break;
      chunks.push(value);
      length += value.length;
      received[name] = length;
      showProgress();
    }
    const whole = new Uint8Array(length);
    let at = 0;
    for (const chunk of chunks) {
      whole.set(chunk, at);
      at += chunk.length;
    }
    return whole.buffer;
  }

  const url = (name) => name + '?v=' + build.version;
  // The game's code is compiled while it downloads (and kept compiled by the
  // browser for the next visit); a copy of the same response moves the bar.
  // A server that does not call it application/wasm gets it compiled after.
  const wasm = fetch(url('commando.wasm')).then((response) => {
    if (!response.ok) throw new Error('commando.wasm: ' + response.status + ' ' + response.statusText);
    const bytes = readAll('commando.wasm', response.clone());
    return WebAssembly.compileStreaming(response)
        .catch(() => bytes.then((b) => WebAssembly.compile(b)))
        .then((module) => bytes.then(() => module));
  });
  const data = fetch(url('commando.data')).then((response) => readAll('commando.data', response));

  function failed(message) {
    console.error(message);
    status.textContent = message;
    status.className = 'failed';
  }

  // --- the report of a script run --------------------------------------------

  function report(exitStatus) {
    window.commandoResult = {status: exitStatus, output: output.slice()};
    if (scriptUrl === null) return;
    const pre = document.createElement('pre');
    pre.id = 'result';
    pre.textContent = output.join('\n') + '\n\nExit status ' + exitStatus + '\n';
    document.body.appendChild(pre);
    loading.classList.add('gone');
    document.title = 'Commando: exit status ' + exitStatus;
  }

  // --- the page around the game ----------------------------------------------

  // Full screen and landscape at the first touch; a browser may refuse either
  // (an iPhone has no full screen for pages), which changes nothing else.
  function firstTouch(event) {
    if (event.pointerType !== 'touch') return;
    window.removeEventListener('pointerdown', firstTouch, true);
    const root = document.documentElement;
    const request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!request || document.fullscreenElement) return;
    Promise.resolve(request.call(root, {navigationUI: 'hide'}))
        .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape'))
        .catch(() => {});
  }
  window.addEventListener('pointerdown', firstTouch, true);
  for (const type of ['contextmenu', 'selectstart', 'dragstart', 'gesturestart', 'dblclick']) {
    document.addEventListener(type, (event) => event.preventDefault());
  }
  // Touches on the page outside the canvas (the loading screen) neither scroll nor zoom.
  document.addEventListener('touchmove', (event) => event.preventDefault(), {passive: false});

  if ('serviceWorker' in navigator && scriptUrl === null) {
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn('No offline play: ' + error));
  }

  // --- start ----------------------------------------------------------------

  async function start() {
    const script = scriptUrl === null ? null : fetch(scriptUrl).then((r) => {
      if (!r.ok) throw new Error('the script ' + scriptUrl + ': ' + r.status + ' ' + r.statusText);
      return r.text();
    });
    const [inUse, code, files, scriptText] = await Promise.all([saveHeldElsewhere(), wasm, data, script]);
    status.textContent = 'Starting';
    window.Module = {
      arguments: args,
      canvas: document.getElementById('canvas'),
      instantiateWasm: (imports, receive) => {
        WebAssembly.instantiate(code, imports)
            .then((instance) => receive(instance, code))
            .catch((error) => failed('Could not start the game: ' + error.message));
        return {};
      },
      getPreloadedPackage: () => files,
      saveInUse: inUse,
      print: (line) => {
        output.push(line);
        console.log(line);
      },
      printErr: (line) => {
        output.push(line);
        console.error(line);
      },
      preRun: [(module) => {
        if (scriptText === null) return;
        module.FS.mkdir('/page');
        module.FS.writeFile('/page/script', scriptText);
      }],
      // The game's first frame is on the screen (when, for the tests).
      gameShown: () => {
        window.commandoShownAt = performance.now();
        loading.classList.add('gone');
      },
      onExit: report,
      onAbort: (what) => failed('The game stopped: ' + what),
      setStatus: () => {},
    };
    const game = document.createElement('script');
    game.src = url('commando.js');
    game.onerror = () => failed('Could not load commando.js');
    document.body.appendChild(game);
  }

  start().catch((error) => failed('Could not load the game: ' + error.message));
})();
