// The page's figures for ./bench, in headless Chromium from a local server: the
// time to the first frame, the bytes transferred, and while the ship flies
// (Navigator > Maneuver, full ahead and turning) the game's work a frame, from
// waking in SDL_Delay to the next wait, and the frames a second.
//   node bench.js build-web/site OUT.json [seconds]
'use strict';
const fs = require('fs');
const {open, waitInPage} = require('./browser');

const [site, outFile, seconds = '5'] = process.argv.slice(2);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function click(page, x, y) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return {left: r.left, top: r.top, scale: r.width / 800};
  });
  await page.mouse.move(box.left + x * box.scale, box.top + y * box.scale, {steps: 8});
  await sleep(100);
  await page.mouse.down();
  await sleep(100);
  await page.mouse.up();
  await sleep(200);
}

(async () => {
  const browser = await open(site);
  const {page} = browser;
  const result = {};
  try {
    await page.goto(browser.site.origin + '/');
    result.firstFrameMs = await waitInPage(page, () => window.pageFirstFrame, 60, 'the first frame');
    await sleep(1000);
    await click(page, 600, 330);  // Navigator
    await click(page, 600, 270);  // Maneuver
    await page.keyboard.down('ArrowUp');
    await page.keyboard.down('ArrowLeft');
    await sleep(500);
    await page.evaluate(() => {
      const clock = window.Module.pageClock;
      clock.works.length = 0;
      clock.wakes.length = 0;
      clock.keep = 100000;
    });
    await sleep(Number(seconds) * 1000);
    result.flight = await page.evaluate(() => window.pageStats());
    await page.keyboard.up('ArrowLeft');
    await page.keyboard.up('ArrowUp');
    result.bytes = browser.site.sent.reduce((sum, s) => sum + s.bytes, 0);
    result.files = browser.site.sent;
  } catch (error) {
    result.error = error.message;
  } finally {
    await browser.close();
  }
  fs.writeFileSync(outFile, JSON.stringify(result, null, 1));
  console.log(JSON.stringify(result));
  process.exit(result.error ? 1 : 0);
})();
