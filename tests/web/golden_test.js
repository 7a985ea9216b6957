// The golden journey of the desktop's tests, compiled to WebAssembly and run in a
// page of headless Chromium: it must present the recorded screens, hash for hash.
//   node golden_test.js build-web/test-site
'use strict';
const {open, waitInPage} = require('./browser');

(async () => {
  const browser = await open(process.argv[2]);
  let output = [];
  try {
    await browser.page.goto(browser.site.origin + '/');
    // Real time: the journey sleeps in SDL_Delay between its frames, as the game does.
    // A main that slept returns to no one, so GoogleTest's closing lines tell the outcome.
    const summary = () => window.pageFailed || (window.pageOutput || []).some((line) => /^\[  (PASSED|FAILED) {2}\]/.test(line));
    await waitInPage(browser.page, summary, 900, 'the journey to end');
    await new Promise((resolve) => setTimeout(resolve, 500));  // the lines after the summary
  } catch (error) {
    console.error(error.message);
  } finally {
    output = await browser.page.evaluate(() => window.pageOutput || []).catch(() => []);
    console.log(output.join('\n'));
    await browser.close();
  }
  const passed = output.some((line) => /^\[  PASSED  \] [1-9]\d* tests?\.$/.test(line)) &&
    !output.some((line) => line.startsWith('[  FAILED  ]'));
  console.log(`golden journey in the page: ${passed ? 'passed' : 'FAILED'}`);
  process.exit(passed ? 0 : 1);
})();
