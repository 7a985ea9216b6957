// Plays the start of the game in the page as a player would, in headless Chromium:
// the first screen, 'E' for the ship configuration and again to close it, a click
// on "Science", then Escape. Writes each screen the canvas holds as raw RGB
// (800 x 600) and what the page did into OUTDIR/page.json, for page_test.py to
// hold against the desktop's screens.
//   node page_test.js build-web/site OUTDIR
'use strict';
const fs = require('fs');
const path = require('path');
const {open, waitInPage} = require('./browser');

const [site, outDir] = process.argv.slice(2);

// Frames the game has run since the page started; the page counts its waits.
const framesRun = () => (window.Module && window.Module.pageClock ? window.Module.pageClock.frames : 0);

async function frames(page, count) {
  const start = await page.evaluate(framesRun);
  await waitInPage(page, `(${framesRun})() >= ${start + count}`, 60, `${count} frames`);
}

async function shoot(page, name) {
  const rgb = await page.evaluate(() => {
    window.Module.pageDraw();  // what the browser would draw at its next paint
    const canvas = document.getElementById('screen');
    const pixels = canvas.getContext('2d').getImageData(0, 0, 800, 600).data;
    let text = '';
    for (let i = 0; i < pixels.length; i += 4) text += String.fromCharCode(pixels[i], pixels[i + 1], pixels[i + 2]);
    return btoa(text);
  });
  fs.writeFileSync(path.join(outDir, name + '.rgb'), Buffer.from(rgb, 'base64'));
}

// The pointer glides to a screen point in small moves, as a hand does.
async function moveTo(page, from, to) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return {left: r.left, top: r.top, scale: r.width / 800};
  });
  const steps = 12;
  for (let s = 1; s <= steps; s++) {
    const x = from[0] + (to[0] - from[0]) * s / steps, y = from[1] + (to[1] - from[1]) * s / steps;
    await page.mouse.move(box.left + (x + 0.5) * box.scale, box.top + (y + 0.5) * box.scale);
  }
}

(async () => {
  fs.mkdirSync(outDir, {recursive: true});
  const browser = await open(site);
  const {page} = browser;
  const result = {};
  try {
    const started = Date.now();
    await page.goto(browser.site.origin + '/');
    result.firstFrameMs = await waitInPage(page, () => window.pageFirstFrame || window.pageFailed && -1, 60,
                                           'the first frame');
    result.loadedMs = Date.now() - started;
    result.scale = await page.evaluate(() => document.getElementById('screen').dataset.scale);
    result.loadingHidden = await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display);
    await frames(page, 90);  // the shield runs down
    await shoot(page, 'first');
    result.cursorAtStart = await page.evaluate(() => document.getElementById('screen').style.cursor);
    result.focused = await page.evaluate(() => document.activeElement && document.activeElement.id);

    await page.keyboard.press('e');
    await frames(page, 10);
    await shoot(page, 'ship-configuration');
    await page.keyboard.press('e');
    await frames(page, 10);

    await moveTo(page, [400, 300], [600, 300]);
    await frames(page, 5);
    await page.mouse.down();
    await frames(page, 3);
    await page.mouse.up();
    await frames(page, 10);
    await shoot(page, 'science');

    // The browser's own Ctrl+R would load the page again and end the game there.
    await page.keyboard.down('Control');
    await page.keyboard.press('r');
    await page.keyboard.up('Control');
    await frames(page, 45);
    result.stillRunningAfterCtrlR = await page.evaluate(() => window.pageExitStatus === undefined &&
                                                              window.pageFirstFrame !== undefined);
    result.stats = await page.evaluate(() => window.pageStats());

    await page.keyboard.press('Escape');
    result.exitStatus = await waitInPage(page, () => window.pageExitStatus, 30, 'the game to end');
    result.endMessage = await page.evaluate(() => {
      const ended = document.getElementById('ended');
      return getComputedStyle(ended).display !== 'none' ? ended.innerText : null;
    });
    result.requests = browser.requests;
    result.origin = browser.site.origin;
    result.served = browser.site.sent;
    result.output = await page.evaluate(() => window.pageOutput);
  } catch (error) {
    result.error = error.message;
  } finally {
    await browser.close();
  }
  fs.writeFileSync(path.join(outDir, 'page.json'), JSON.stringify(result, null, 1));
  process.exit(result.error ? 1 : 0);
})();
