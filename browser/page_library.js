// The page's side of SDL 1.2's patched dummy driver: the screen goes to the
// canvas, the page's keys and pointer come in, the game's cursors become the
// page's own, and the time the game works between its waits is measured.
// The page (browser/page.js) sets Module.canvas and fills Module.pageEvents.
mergeInto(LibraryManager.library, {
  // Marks a rectangle of the screen for the canvas, from SDL's RGBA copy of it;
  // the browser draws the marked ones when it next paints (Module.pageDraw), so
  // that the game's frame does not wait on the canvas.
  page_present: function(rgba, width, height, x, y, w, h) {
    var canvas = Module['canvas'];
    if (!canvas) return;
    var shown = Module.pageShown;
    if (!shown || shown.canvas !== canvas || shown.memory !== HEAPU8.buffer || shown.rgba !== rgba) {
      // Anew when the memory grew: the old view of it is gone.
      var image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height);
      shown = Module.pageShown = {canvas: canvas, context: canvas.getContext('2d', {alpha: false}), image: image,
                                  memory: HEAPU8.buffer, rgba: rgba, rects: [], drawing: 0};
    }
    shown.rects.push([x, y, w, h]);
    if (!shown.drawing) shown.drawing = requestAnimationFrame(Module.pageDraw);
  },

  // Draws the marked rectangles into the canvas; a rectangle marked again in the
  // same paint is drawn once.
  $pageDraw__postset: 'Module.pageDraw = pageDraw;',
  $pageDraw: function() {
    var shown = Module.pageShown;
    if (!shown) return;
    shown.drawing = 0;
    var drawn = {};
    for (var i = 0; i < shown.rects.length; i++) {
      var r = shown.rects[i], key = r.join(',');
      if (drawn[key]) continue;
      drawn[key] = true;
      shown.context.putImageData(shown.image, 0, 0, r[0], r[1], r[2], r[3]);
    }
    shown.rects.length = 0;
    if (Module['onPresent']) Module['onPresent']();
  },
  page_present__deps: ['$pageDraw'],

  // The next queued event as four ints (see SDL_nullevents.c); 0 when none waits.
  page_next_event: function(event) {
    var queue = Module.pageEvents;
    if (!queue || !queue.length) return 0;
    var next = queue.shift();
    for (var i = 0; i < 4; i++) HEAP32[(event >> 2) + i] = next[i] | 0;
    return 1;
  },

  // SDL's cursors are bits, a row of w/8 bytes, the high bit first: data 1 and
  // mask 1 black, data 0 and mask 1 white, mask 0 see-through.
  page_create_cursor: function(data, mask, w, h, hotX, hotY) {
    var cursors = Module.pageCursors = Module.pageCursors || {next: 1};
    var bits = {data: HEAPU8.slice(data, data + w / 8 * h), mask: HEAPU8.slice(mask, mask + w / 8 * h),
                w: w, h: h, hotX: hotX, hotY: hotY};
    var id = cursors.next++;
    cursors[id] = bits;
    return id;
  },
  // Returns 0 for a page that has SDL draw the cursor into the screen, as SDL's
  // dummy driver does on the desktop (the golden journey was recorded so).
  page_show_cursor: function(id) {
    if (Module['softwareCursor']) return 0;
    if (Module['showCursor']) Module['showCursor'](id ? Module.pageCursors[id] : null);
    return 1;
  },
  page_free_cursor: function(id) {
    if (Module.pageCursors) delete Module.pageCursors[id];
  },

  // Around each wait of SDL_Delay: the time from the last wake to this wait is the game's work.
  page_wait_begins: function() {
    var clock = Module.pageClock;
    if (clock && clock.awake !== undefined) {
      var work = performance.now() - clock.awake;
      clock.works.push(work);
      if (clock.works.length > clock.keep) clock.works.shift();
    }
  },
  page_wait_ends: function() {
    var clock = Module.pageClock = Module.pageClock || {works: [], wakes: [], keep: 600, frames: 0};
    clock.frames++;
    clock.awake = performance.now();
    clock.wakes.push(clock.awake);
    if (clock.wakes.length > clock.keep) clock.wakes.shift();
  },
});
