// Serves a page's folder on 127.0.0.1 and opens it in Debian's headless Chromium,
// driven through the DevTools protocol by puppeteer-core. Every request the page
// makes is recorded, with the bytes the server sent for it.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const {execFileSync} = require('child_process');
const puppeteer = require('puppeteer-core');

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.data': 'application/octet-stream'};

// A static server of `folder`, as any web host would be: files by their path, nothing else.
function serve(folder) {
  const sent = [];
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/\/$/, '/index.html');
    const file = path.join(folder, path.normalize(name));
    if (!file.startsWith(folder + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      sent.push({url: request.url, status: 404, bytes: 0});
      response.writeHead(404).end();
      return;
    }
    const body = fs.readFileSync(file);
    sent.push({url: request.url, status: 200, bytes: body.length});
    response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                             'Content-Length': body.length, 'Cache-Control': 'no-store'});
    response.end(body);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    resolve({server, sent, origin: `http://127.0.0.1:${server.address().port}`});
  }));
}

function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch (error) {
      // the next name
    }
  }
  throw new Error('no chromium on PATH');
}

// Opens the page of `folder` in a fresh headless Chromium; `requests` lists every URL the page asked for.
async function open(folder, {width = 1024, height = 768} = {}) {
  const site = await serve(path.resolve(folder));
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'deepsurvey-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
                `--window-size=${width},${height}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  // headless: false, so that puppeteer adds no headless flag of its own to ours.
  const browser = await puppeteer.launch({executablePath: chromiumPath(), headless: false, args,
                                          defaultViewport: {width, height}});
  const page = await browser.newPage();
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  page.on('pageerror', (error) => console.error('page error:', error.message));
  const close = async () => {
    await browser.close();
    site.server.close();
    fs.rmSync(profile, {recursive: true, force: true});
  };
  return {page, browser, site, requests, close};
}

// Waits until `probe()` run in the page gives a value that is not null; real time, at most `seconds`.
async function waitInPage(page, probe, seconds, what) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await page.evaluate(probe);
    if (value !== null && value !== undefined && value !== false) return value;
    if (Date.now() > end) throw new Error(`waited ${seconds} s for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

module.exports = {open, waitInPage};
