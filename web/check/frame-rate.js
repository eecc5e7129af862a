// The page's frame rate in headless Chromium with its refresh cap lifted and software WebGL: the bot
// plays a stage (as the desktop's --autoplay does) and the game's frames are counted for a while.
//   node web/check/frame-rate.js [WEB_DIR (build/web)] [STAGE (0)] [SECONDS (20)]
// WEB_W, WEB_H: the page's size (1280x720).
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serveFolder, openBrowser, framesPerSecond } = require('./browser');

const [webDir = 'build/web', stage = '0', seconds = '20'] = process.argv.slice(2);
// The first seconds of a stage load and warm up; they are not counted.
const kWarmUpMs = 5000;

(async () => {
  const server = await serveFolder(webDir);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'dreamarena-frame-rate-'));
  try {
    const { context, page } = await openBrowser(profile, {
      width: Number(process.env.WEB_W || 1280), height: Number(process.env.WEB_H || 720), uncapped: true,
    });
    let started = false;
    page.on('console', message => {
      if (message.text().startsWith('dreamarena-event ') && message.text().includes('"round_started"')) started = true;
    });
    await page.goto(`${server.url}?autoplay&stage=${Number(stage)}&seed=3&events`);
    await page.waitForSelector('#play', { state: 'visible', timeout: 60000 });
    await page.keyboard.press('Space');
    await page.waitForFunction(() => typeof Browser !== 'undefined' && Browser.mainLoop.func, null, { timeout: 60000 });
    for (const end = Date.now() + 60000; !started; await page.waitForTimeout(100)) {
      if (Date.now() > end) throw new Error('the stage did not start within a minute');
    }
    await page.waitForTimeout(kWarmUpMs);
    const fps = await framesPerSecond(page, Number(seconds) * 1000);
    console.log(`page: ${fps.toFixed(1)} frames a second (stage ${stage}, ${page.viewportSize().width}x${page.viewportSize().height}, ${seconds} s)`);
    await context.close();
  } finally {
    await server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
})().catch(error => {
  console.error(error);
  process.exit(1);
});
