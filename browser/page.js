// The page around the game: loads the program and its data with a bar, scales
// the 800 x 600 screen by whole numbers, hands the game its keys and pointer,
// shows its cursors, and says so when the game has ended.
'use strict';
(function () {
  const program = window.pageProgram || 'deepsurvey';
  const canvas = document.getElementById('screen');
  const loading = document.getElementById('loading');
  const fill = document.getElementById('fill');
  const ended = document.getElementById('ended');
  const events = [];
  let scale = 1;  // CSS pixels of a screen pixel
  let cursorBits = null;

  // The largest whole number of device pixels a screen pixel can take in the window.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const fullScreen = document.fullscreenElement === document.getElementById('stage');
    const room = Math.min(window.innerWidth * ratio / 800, window.innerHeight * ratio / 600);
    const device = Math.max(1, Math.floor(room));
    scale = device / ratio;
    canvas.style.width = 800 * scale + 'px';
    canvas.style.height = 600 * scale + 'px';
    canvas.dataset.scale = String(device);
    if (fullScreen !== canvas.classList.contains('full')) canvas.classList.toggle('full');
    showCursor(cursorBits);
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);

  // SDL's cursor bits drawn as the page's cursor, at the screen's scale.
  function showCursor(bits) {
    cursorBits = bits;
    if (!bits) {
      canvas.style.cursor = 'none';
      return;
    }
    const size = Math.max(1, Math.round(scale));
    const picture = document.createElement('canvas');
    picture.width = bits.w * size;
    picture.height = bits.h * size;
    const context = picture.getContext('2d');
    const row = bits.w / 8;
    for (let y = 0; y < bits.h; y++) {
      for (let x = 0; x < bits.w; x++) {
        const bit = 0x80 >> (x % 8), at = y * row + (x >> 3);
        if (!(bits.mask[at] & bit) && !(bits.data[at] & bit)) continue;
        context.fillStyle = bits.data[at] & bit ? '#000' : '#fff';
        context.fillRect(x * size, y * size, size, size);
      }
    }
    canvas.style.cursor = `url(${picture.toDataURL()}) ${bits.hotX * size} ${bits.hotY * size}, crosshair`;
  }

  // SDL 1.2's key symbols for the keys of a page; letters and digits by their place.
  const namedKeys = {
    Backspace: 8, Tab: 9, Enter: 13, Pause: 19, Escape: 27, ' ': 32, Delete: 127,
    ArrowUp: 273, ArrowDown: 274, ArrowRight: 275, ArrowLeft: 276, Insert: 277, Home: 278, End: 279,
    PageUp: 280, PageDown: 281,
  };
  const modifierKeys = {
    ShiftRight: 303, ShiftLeft: 304, ControlRight: 305, ControlLeft: 306, AltRight: 307, AltLeft: 308,
    MetaRight: 309, MetaLeft: 310, CapsLock: 301, NumLock: 300,
  };
  function keySymbol(event) {
    if (modifierKeys[event.code]) return modifierKeys[event.code];
    if (/^Key[A-Z]$/.test(event.code)) return event.code.charCodeAt(3) + 32;
    if (/^Digit[0-9]$/.test(event.code)) return event.code.charCodeAt(5);
    if (/^F([1-9]|1[0-5])$/.test(event.key)) return 281 + Number(event.key.slice(1));
    if (namedKeys[event.key]) return namedKeys[event.key];
    if (event.key.length === 1 && event.key.charCodeAt(0) < 128) return event.key.toLowerCase().charCodeAt(0);
    return 0;
  }
  // The browser keeps these: reload, full screen and its tools.
  const browserKeys = new Set(['F5', 'F11', 'F12']);
  const held = new Set();

  canvas.addEventListener('keydown', (event) => {
    const symbol = keySymbol(event);
    if (!symbol || browserKeys.has(event.key)) return;
    event.preventDefault();
    if (event.repeat) return;
    if (symbol === 102 && event.ctrlKey) toggleFullScreen();
    held.add(symbol);
    const unicode = event.key.length === 1 ? event.key.charCodeAt(0) : symbol < 128 ? symbol : 0;
    events.push([1, symbol, unicode, 0]);
  });
  canvas.addEventListener('keyup', (event) => {
    const symbol = keySymbol(event);
    if (!held.has(symbol)) return;
    event.preventDefault();
    held.delete(symbol);
    events.push([2, symbol, 0, 0]);
  });
  // A key let go while the page had no focus would be held for ever.
  canvas.addEventListener('blur', () => {
    for (const symbol of held) events.push([2, symbol, 0, 0]);
    held.clear();
  });

  function toggleFullScreen() {
    const stage = document.getElementById('stage');
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
  }

  function screenPoint(event) {
    const box = canvas.getBoundingClientRect();
    const x = Math.floor((event.clientX - box.left) * 800 / box.width);
    const y = Math.floor((event.clientY - box.top) * 600 / box.height);
    return [Math.min(799, Math.max(0, x)), Math.min(599, Math.max(0, y))];
  }
  const sdlButton = {0: 1, 1: 2, 2: 3};
  const pressed = new Set();
  canvas.addEventListener('mousemove', (event) => events.push([3, ...screenPoint(event), 0]));
  canvas.addEventListener('mousedown', (event) => {
    event.preventDefault();
    canvas.focus();
    if (!sdlButton[event.button]) return;
    pressed.add(event.button);
    events.push([4, sdlButton[event.button], ...screenPoint(event)]);
  });
  window.addEventListener('mouseup', (event) => {
    if (!pressed.delete(event.button)) return;
    events.push([5, sdlButton[event.button], ...screenPoint(event)]);
  });
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  // The program and its data with one bar for both.
  async function fetchAll(names) {
    const sizes = window.pageFiles || {};
    const total = names.reduce((sum, name) => sum + (sizes[name] || 0), 0);
    let done = 0;
    return Promise.all(names.map(async (name) => {
      const response = await fetch(name);
      if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
      const reader = response.body.getReader();
      const parts = [];
      let length = 0;
      for (;;) {
        const {done: finished, value} = await reader.read();
        if (finished) break;
        parts.push(value);
        length += value.length;
        done += value.length;
        if (total) fill.style.width = Math.min(100, 100 * done / total) + '%';
      }
      const bytes = new Uint8Array(length);
      let at = 0;
      for (const part of parts) {
        bytes.set(part, at);
        at += part.length;
      }
      return bytes.buffer;
    }));
  }

  function fail(message) {
    loading.querySelector('p').textContent = 'Deep Survey could not start: ' + message;
    window.pageFailed = message;
  }

  window.pageOutput = [];
  window.pageStats = () => {
    const clock = window.Module && window.Module.pageClock;
    if (!clock || clock.works.length < 2) return null;
    const works = clock.works.slice().sort((a, b) => a - b);
    const wakes = clock.wakes;
    return {
      frames: works.length,
      medianWorkMs: works[works.length >> 1],
      p90WorkMs: works[Math.floor(works.length * 0.9)],
      fps: 1000 * (wakes.length - 1) / (wakes[wakes.length - 1] - wakes[0]),
    };
  };

  fit();
  fetchAll([program + '.wasm', program + '.data']).then(([wasm, data]) => {
    window.Module = {
      canvas: canvas,
      wasmBinary: wasm,
      getPreloadedPackage: () => data,
      preRun: [() => { ENV.SDL_VIDEODRIVER = 'dummy'; }],
      onRuntimeInitialized: () => { if (FS.analyzePath('/data').exists) FS.chdir('/data'); },
      print: (line) => { window.pageOutput.push(line); console.log(line); },
      printErr: (line) => { window.pageOutput.push(line); console.error(line); },
      onPresent: () => {
        if (window.pageFirstFrame !== undefined) return;
        window.pageFirstFrame = performance.now();
        loading.style.display = 'none';
        canvas.focus();
      },
      showCursor: showCursor,
      softwareCursor: Boolean(window.pageSoftwareCursor),
      onExit: (status) => {
        window.pageExitStatus = status;
        // A game that could not go on says why on its last line.
        const said = window.pageOutput[window.pageOutput.length - 1];
        if (status !== 0) ended.querySelector('p').textContent = 'Deep Survey has stopped: ' + (said || 'status ' + status);
        ended.style.display = 'flex';
        document.getElementById('again').focus();
      },
      onAbort: (what) => fail(String(what)),
    };
    window.Module.pageEvents = events;
    const script = document.createElement('script');
    script.src = program + '.js';
    script.onerror = () => fail(program + '.js did not load');
    document.body.appendChild(script);
  }).catch((error) => fail(error.message));

  document.getElementById('again').addEventListener('click', () => window.location.reload());
})();
