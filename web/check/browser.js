// What the page's checks share: a static server for build/web on 127.0.0.1, Debian's Chromium
// driven by playwright-core with software WebGL, and a frame counter.
const fs = require('fs');
const http = require('http');
const path = require('path');
const { chromium } = require('playwright-core');

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

// Serves the files of one folder (no subfolders, nothing outside it) on a free port of 127.0.0.1.
// Resolves to { url, close }.
function serveFolder(folder) {
  const files = new Set(fs.readdirSync(folder));
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname.slice(1)) || 'index.html';
    if (!files.has(name) || request.method !== 'GET') {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': kTypes[path.extname(name)] || 'application/octet-stream' });
    fs.createReadStream(path.join(folder, name)).pipe(response);
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => resolve({
      url: `http://127.0.0.1:${server.address().port}/`,
      close: () => new Promise(done => server.close(done)),
    }));
  });
}

// A browser with its own profile folder: the same folder again is a later visit of the same player.
// uncapped: frames as fast as the page draws them, not at the headless display's refresh. device:
// more of playwright's context options, for a phone (hasTouch, isMobile, deviceScaleFactor).
// initScripts: files run in the page before its own.
async function openBrowser(profile, {
  width = 1280, height = 720, uncapped = false, args = [], device = {}, initScripts = [],
} = {}) {
  const flags = ['--enable-unsafe-swiftshader', '--use-gl=angle', '--use-angle=swiftshader',
    // Nothing leaves the machine: no update checks, no sync, no background requests.
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    ...args];
  if (uncapped) {
    flags.push('--disable-gpu-vsync', '--disable-frame-rate-limit');
  }
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    acceptDownloads: true,
    args: flags,
    viewport: { width, height },
    ...device,
  });
  for (const script of initScripts) await context.addInitScript({ path: script });
  const page = context.pages()[0] || await context.newPage();
  return { context, page };
}

// The game's frames per second over ms milliseconds, counted by the page's frame loop.
async function framesPerSecond(page, ms) {
  const count = () => page.evaluate(() => [Browser.mainLoop.currentFrameNumber, performance.now()]);
  const [firstFrame, firstTime] = await count();
  await page.waitForTimeout(ms);
  const [lastFrame, lastTime] = await count();
  return (lastFrame - firstFrame) / ((lastTime - firstTime) / 1000);
}

module.exports = { serveFolder, openBrowser, framesPerSecond };
