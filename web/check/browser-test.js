// The browser build played as a player would, in headless Chromium with real key and mouse events:
// the "click to play" screen, consent, sign-in, the title, a changed setting, a few seconds of
// stage 0, then a reload with the same profile that must keep the sign-in, the save, the recorded run
// and the setting; then a touch screen and a pad play it (a later visit); last, the bot reaches a boss
// fight. Exits non-zero when a check fails.
//   node web/check/browser-test.js [WEB_DIR (build/web)] [SHOT_DIR (build/web-check/shots)]
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serveFolder, openBrowser, framesPerSecond } = require('./browser');

const webDir = process.argv[2] || 'build/web';
const shotDir = process.argv[3] || 'build/web-check/shots';
const kHome = '/home/web_user';
const kSave = `${kHome}/.local/share/dreamarena/saveDataZelk.json`;
const kProfile = `${kHome}/.local/share/dreamarena/profile.json`;
const kRuns = `${kHome}/.local/share/dreamarena/replays/replays.json`;
const kPreferences = `${kHome}/.config/dreamarena/preferences.json`;
// Only a sign of life: the page must keep drawing (speed is measured elsewhere, not tested here).
const kLeastFramesPerSecond = 5;
// The music volume of a first start, which the test lowers in the settings.
const kDefaultMusicVolume = 0.5;

let failures = 0;
function check(ok, what, detail = '') {
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}${detail ? ` (${detail})` : ''}`);
  if (!ok) failures++;
  return ok;
}

// One visit: the page with its console's event lines collected.
async function visit(profile, url, options = {}) {
  const { context, page } = await openBrowser(profile, options);
  const events = [];
  const errors = [];
  const log = [];
  page.on('console', message => {
    const text = message.text();
    log.push(text);
    if (text.startsWith('dreamarena-event ')) events.push(JSON.parse(text.slice('dreamarena-event '.length)));
    // The game's log comes as the console's errors; only its error lines are errors.
    else if (text.startsWith('error:')) errors.push(text);
  });
  page.on('pageerror', error => errors.push(error.message));
  await page.goto(url);
  // Waits for an event (or a line of the game's log) that matches; fails the check (and goes on)
  // when none comes in time.
  const waitFor = async (what, list, matches, ms) => {
    const end = Date.now() + ms;
    while (Date.now() < end) {
      const found = list.find(matches);
      if (found) {
        check(true, what, JSON.stringify(found));
        return found;
      }
      await page.waitForTimeout(100);
    }
    check(false, what, `none came in ${ms / 1000} s`);
    return null;
  };
  const waitForEvent = (what, matches, ms = 30000) => waitFor(what, events, matches, ms);
  const waitForLog = (what, matches, ms = 30000) => waitFor(what, log, matches, ms);
  const readFile = file => page.evaluate(name => {
    try { return FS.readFile(name, { encoding: 'utf8' }); } catch (error) { return null; }
  }, file);
  const shot = name => page.screenshot({ path: path.join(shotDir, `${name}.png`) });
  // The first key (or, given, another first press) starts the game.
  const clickToPlay = async (press = { what: 'key', act: () => page.keyboard.press('Space') }) => {
    await page.waitForSelector('#play', { state: 'visible', timeout: 60000 });
    check(events.length === 0, 'nothing runs before the first click or key');
    await shot(`${path.basename(profile)}-start`);
    await press.act();
    check(await page.isHidden('#start'), `the first ${press.what} takes the "click to play" screen away`);
    await page.waitForFunction(() => typeof Browser !== 'undefined' && Browser.mainLoop.func, null,
      { timeout: 60000 });
  };
  return { context, page, events, errors, waitForEvent, waitForLog, readFile, shot, clickToPlay };
}

async function firstVisit(profile, url) {
  const v = await visit(profile, url);
  const { page } = v;
  await v.clickToPlay();
  await v.waitForEvent('the consent screen', e => e.event === 'scene_loaded' && e.scene === 'Privacy');
  await page.waitForTimeout(1500);
  await v.shot('consent');
  await page.keyboard.press('Enter');
  await v.waitForEvent('consent given with Enter', e => e.event === 'consent' && e.agreed === true);
  await page.waitForTimeout(4000);
  await v.shot('sign-in');
  await page.keyboard.type('Tester', { delay: 80 });
  await page.keyboard.press('Enter');
  await v.waitForEvent('signed in by typing a name', e => e.event === 'login');
  await v.waitForEvent('the title', e => e.event === 'scene_loaded' && e.scene === 'Title');
  await page.waitForTimeout(2000);

  // Full screen: F11 and the page's button both switch the game's own mode, and the browser follows.
  const fullScreen = () => page.evaluate(() => document.fullscreenElement !== null);
  const switchWith = async (what, press, wanted) => {
    const seen = v.events.length;
    await press();
    await page.waitForTimeout(1000);
    const told = v.events.slice(seen).filter(e => e.event === 'window').pop();
    check(told !== undefined && told.fullScreen === wanted && (await fullScreen()) === wanted,
      `${what} ${wanted ? 'goes' : 'leaves'} full screen`, JSON.stringify(told));
  };
  // A person's key stays down for a few frames; the browser grants full screen at its release.
  const f11 = async () => {
    await page.keyboard.down('F11');
    await page.waitForTimeout(120);
    await page.keyboard.up('F11');
  };
  await switchWith('F11', f11, true);
  await v.shot('full-screen');
  await switchWith('F11', f11, false);
  // The button shows while the pointer is at the page's top edge.
  await switchWith('the full-screen button', async () => {
    await page.mouse.move(640, 10);
    await page.click('#fullscreen', { timeout: 5000 });
  }, true);
  await switchWith('F11', f11, false);

  // Settings: the music slider down two steps, then back to the title (which saves them).
  for (const key of ['ArrowDown', 'ArrowDown', 'Enter']) {
    await page.keyboard.press(key);
    await page.waitForTimeout(400);
  }
  for (const key of ['Enter', 'ArrowLeft', 'ArrowLeft', 'Enter']) {
    await page.keyboard.press(key);
    await page.waitForTimeout(250);
  }
  await v.shot('settings');
  await page.keyboard.press('Escape');
  await v.waitForEvent('the settings saved', e => e.event === 'settings_saved');
  await page.waitForTimeout(1000);

  // Stage 0 from the title's Play: the stage menu opens on it.
  await page.keyboard.press('ArrowUp');
  await page.waitForTimeout(300);
  await page.keyboard.press('ArrowUp');
  await page.waitForTimeout(300);
  await page.keyboard.press('Enter');
  await page.waitForTimeout(1000);
  await v.shot('stage-menu');
  await page.keyboard.press('Enter');
  await page.waitForTimeout(500);
  await page.keyboard.press('Enter');
  await v.waitForEvent('stage 0 loaded', e => e.event === 'scene_loaded' && e.scene === 'Dream_0' && e.stage === 0);
  const started = await v.waitForEvent('a run started', e => e.event === 'round_started');

  // A few seconds of play: move with the keys, aim with the mouse and fire.
  await page.mouse.move(900, 300);
  await page.mouse.down();
  const playing = (async () => {
    for (const key of ['KeyD', 'KeyW', 'KeyA', 'KeyS']) {
      await page.keyboard.down(key);
      await page.waitForTimeout(1000);
      await page.keyboard.up(key);
    }
  })();
  const fps = await framesPerSecond(page, 3000);
  await playing;
  await page.mouse.up();
  check(fps >= kLeastFramesPerSecond, 'the stage keeps drawing', `${fps.toFixed(1)} frames a second`);
  await v.shot('stage-0');
  await page.keyboard.press('Escape');
  const paused = await v.waitForEvent('paused with Esc', e => e.event === 'paused');
  if (started && paused) {
    check(paused.t - started.t >= 2, 'game time ran while playing', `${(paused.t - started.t).toFixed(2)} s`);
  }
  await page.waitForTimeout(500);
  await v.shot('paused');

  const files = {};
  for (const file of [kSave, kProfile, kRuns, kPreferences]) files[file] = await v.readFile(file);
  check(files[kSave] !== null, 'the save is written');
  check(files[kRuns] !== null && files[kRuns].includes('Dream_0'), 'the run is recorded');
  const music = JSON.parse(files[kPreferences] || '{}').bgmVolume;
  check(typeof music === 'number' && music < kDefaultMusicVolume, 'the lowered music volume is stored', `${music}`);
  check(v.errors.length === 0, 'no errors on the page', v.errors.join(' | '));
  await v.context.close();
  return files;
}

async function secondVisit(profile, url, before) {
  const v = await visit(profile, url);
  await v.clickToPlay();
  await v.waitForEvent('a later visit goes straight to the title', e => e.event === 'scene_loaded' && e.scene === 'Title');
  check(!v.events.some(e => e.event === 'consent' || e.event === 'login' && e.kind === 'fresh'),
    'neither consent nor a name asked again');
  await v.page.waitForTimeout(2000);
  await v.shot('title-after-reload');
  for (const [file, text] of Object.entries(before)) {
    check(text !== null && (await v.readFile(file)) === text, `kept across the reload: ${path.basename(file)}`);
  }

  // Quit from the title, in full screen: the page leaves it and says the game has ended.
  await v.page.keyboard.down('F11');
  await v.page.waitForTimeout(120);
  await v.page.keyboard.up('F11');
  await v.page.waitForTimeout(1000);
  for (const key of ['ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter']) {
    await v.page.keyboard.press(key);
    await v.page.waitForTimeout(400);
  }
  await v.page.waitForTimeout(1500);
  await v.shot('ended');
  const ended = await v.page.evaluate(() => [document.getElementById('status').textContent, document.fullscreenElement]);
  check(ended[0].includes('has ended') && ended[1] === null, 'Quit ends on the page that says so', ended[0]);
  check(v.errors.length === 0, 'no errors on the page', v.errors.join(' | '));
  await v.context.close();
}

// How far the stage's view moved between two screenshots of it, in the screenshots' pixels (positive:
// to the right): the horizontal shift that best lines the arena's floor of the one up with the other's,
// looked for in the band between the score and the hint at the bottom. The camera follows the
// player, so this is how far the player went.
async function viewShift(page, before, after) {
  return page.evaluate(async ([a, b]) => {
    const pixels = async png => {
      const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob());
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      return context.getImageData(0, 0, image.width, image.height);
    };
    const [first, second] = [await pixels(a), await pixels(b)];
    const { width, height } = first;
    const kMost = Math.floor(width / 3);
    let best = { shift: 0, difference: Infinity };
    for (let shift = -kMost; shift <= kMost; shift++) {
      let difference = 0;
      let count = 0;
      for (let y = Math.floor(height * 0.15); y < height * 0.75; y += 4) {
        for (let x = Math.max(0, -shift); x < Math.min(width, width - shift); x += 2) {
          const i = (y * width + x) * 4;
          const j = (y * width + x + shift) * 4;
          difference += Math.abs(second.data[i] - first.data[j]) + Math.abs(second.data[i + 1] - first.data[j + 1]) +
            Math.abs(second.data[i + 2] - first.data[j + 2]);
          count++;
        }
      }
      if (difference / count < best.difference) best = { shift, difference: difference / count };
    }
    return best.shift;
  }, [before.toString('base64'), after.toString('base64')]);
}

// A phone's touch screen and a pad, on a later visit: a tap starts the page and presses the menus'
// buttons, a finger held on the move stick walks the player, a pad plugged in walks it with its left
// stick, pauses with Start and resumes with the bottom button. The phone's page is 640x360 at two
// device pixels each, so the game lays out as on a 1280x720 window: the places below are the game's
// pixels, halved for the page.
async function touchAndPad(profile, url) {
  const kScale = 2;
  const v = await visit(profile, url, {
    width: 1280 / kScale, height: 720 / kScale,
    device: { hasTouch: true, isMobile: true, deviceScaleFactor: kScale },
    initScripts: [path.join(__dirname, 'test-pad.js')],
  });
  const { page } = v;
  const tap = (x, y) => page.touchscreen.tap(x / kScale, y / kScale);
  await v.clickToPlay({ what: 'tap', act: () => tap(640, 360) });
  await v.waitForEvent('the title', e => e.event === 'scene_loaded' && e.scene === 'Title');
  await page.waitForTimeout(2000);
  // The title's Play, then the stage menu's Play.
  await tap(640, 447);
  await page.waitForTimeout(1500);
  await v.shot('touch-stage-menu');
  await tap(911, 592);
  await v.waitForEvent('a tap on Play starts stage 0', e => e.event === 'round_started');
  await page.waitForTimeout(2000);

  // A finger on the move stick's centre, as the stage's canvas places it, pushes right.
  const cdp = await v.context.newCDPSession(page);
  const finger = (type, x, y) => cdp.send('Input.dispatchTouchEvent',
    { type, touchPoints: type === 'touchEnd' ? [] : [{ x: x / kScale, y: y / kScale, id: 1 }] });
  const [stickX, stickY] = [136, 584];
  const standing = await page.screenshot();
  await finger('touchStart', stickX, stickY);
  for (const step of [1, 2, 3, 4]) {
    await finger('touchMove', stickX + step * 20, stickY);
    await page.waitForTimeout(50);
  }
  await page.waitForTimeout(600);
  const walked = await page.screenshot({ path: path.join(shotDir, 'touch-stick.png') });
  await finger('touchEnd');
  const byTouch = await viewShift(page, standing, walked);
  check(byTouch > 20, 'a finger on the move stick walks the player right', `the view moved ${byTouch} px`);

  await page.evaluate(() => testPad.connect());
  await v.waitForLog('a pad plugged in connects', line => line.includes('Gamepad connected'));
  await page.waitForTimeout(1000);
  const beforePad = await page.screenshot();
  // A stick tilts through the values between (SDL takes an axis's first reading as its rest).
  for (const tilt of [-0.25, -0.5, -0.75, -1]) {
    await page.evaluate(value => testPad.axis(0, value), tilt);
    await page.waitForTimeout(50);
  }
  await page.waitForTimeout(600);
  const afterPad = await page.screenshot({ path: path.join(shotDir, 'pad-stick.png') });
  await page.evaluate(() => testPad.axis(0, 0));
  const byPad = await viewShift(page, beforePad, afterPad);
  check(byPad < -20, "the pad's left stick walks the player left", `the view moved ${byPad} px`);

  const press = async button => {
    await page.evaluate(b => testPad.button(b, true), button);
    await page.waitForTimeout(150);
    await page.evaluate(b => testPad.button(b, false), button);
  };
  await press(9);
  await v.waitForEvent("paused with the pad's Start", e => e.event === 'paused');
  await page.waitForTimeout(1000);
  await v.shot('pad-paused');
  await press(0);
  await v.waitForEvent("the pause's Resume pressed with the pad's bottom button", e => e.event === 'resumed');
  check(v.errors.length === 0, 'no errors on the page', v.errors.join(' | '));
  await v.context.close();
}

// The bot plays stage 0 in its own folders until the first boss comes.
async function bossFight(profile, url) {
  const v = await visit(profile, `${url}?autoplay&stage=0&seed=3&events`);
  await v.clickToPlay();
  const boss = await v.waitForEvent('a boss fight', e => e.event === 'boss_spawned', 240000);
  if (boss) {
    await v.page.waitForTimeout(3000);
    await v.shot('boss');
  }
  check(v.errors.length === 0, 'no errors on the page', v.errors.join(' | '));
  await v.context.close();
}

(async () => {
  fs.mkdirSync(shotDir, { recursive: true });
  const server = await serveFolder(webDir);
  const profiles = fs.mkdtempSync(path.join(os.tmpdir(), 'dreamarena-browser-'));
  try {
    const player = path.join(profiles, 'player');
    const before = await firstVisit(player, `${server.url}?events`);
    await secondVisit(player, `${server.url}?events`, before);
    await touchAndPad(player, `${server.url}?events`);
    await bossFight(path.join(profiles, 'bot'), server.url);
  } finally {
    await server.close();
    fs.rmSync(profiles, { recursive: true, force: true });
  }
  console.log(failures === 0 ? 'The browser test passed' : `The browser test failed ${failures} check(s)`);
  console.log(`Screenshots in ${shotDir}`);
  process.exit(failures === 0 ? 0 : 1);
})().catch(error => {
  console.error(error);
  process.exit(1);
});
