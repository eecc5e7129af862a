// Drives the served page in Chromium with real key events, for a check by hand:
//   node web/check/drive.js PROFILE_DIR OUT_PREFIX STEP...
// steps: key:NAME, type:TEXT, wait:MS, shot:NAME (OUT_PREFIX-NAME.png), click:X,Y, size:WxH, fps, ls:DIR, cat:FILE,
// write:FILE=TEXT. The first key or click starts the game (the page's "click to play"). The same
// PROFILE_DIR again is a later visit. WEB_URL: the page (default port 8080); WEB_W, WEB_H: the window
// (1280x720).
const { openBrowser, framesPerSecond } = require('./browser');
(async () => {
  const [profile, out, ...steps] = process.argv.slice(2);
  const { context, page } = await openBrowser(profile, {
    width: Number(process.env.WEB_W || 1280), height: Number(process.env.WEB_H || 720),
  });
  page.on('console', m => console.log('console:', m.text()));
  page.on('download', d => console.log('download:', d.suggestedFilename()));
  page.on('pageerror', e => console.log('pageerror:', e.message));
  await page.goto(process.env.WEB_URL || 'http://127.0.0.1:8080/index.html');
  await page.waitForSelector('#play', { state: 'visible', timeout: 60000 });
  for (const step of steps) {
    const [kind, arg] = [step.split(':')[0], step.slice(step.indexOf(':') + 1)];
    if (kind === 'key') await page.keyboard.press(arg);
    else if (kind === 'type') await page.keyboard.type(arg, { delay: 80 });
    else if (kind === 'wait') await page.waitForTimeout(Number(arg));
    else if (kind === 'shot') await page.screenshot({ path: `${out}-${arg}.png` });
    else if (kind === 'click') {
      const [x, y] = arg.split(',').map(Number);
      await page.mouse.click(x, y);
    } else if (kind === 'size') {
      const [width, height] = arg.split('x').map(Number);
      await page.setViewportSize({ width, height });
    }
    else if (kind === 'fps') {
      console.log('fps:', (await framesPerSecond(page, 3000)).toFixed(1));
    } else if (kind === 'write') {
      // write:PATH=TEXT, then the page's own write-back
      const [path, text] = [arg.slice(0, arg.indexOf('=')), arg.slice(arg.indexOf('=') + 1)];
      await page.evaluate(([p, t]) => { FS.writeFile(p, t); Module.persistFiles(); }, [path, text]);
    } else if (kind === 'cat') {
      console.log('file:', await page.evaluate(p => { try { return FS.readFile(p, { encoding: 'utf8' }); } catch (e) { return String(e); } }, arg));
    } else if (kind === 'ls') {
      console.log('files:', await page.evaluate(p => { try { return JSON.stringify(FS.readdir(p)); } catch (e) { return String(e); } }, arg));
    }
  }
  await context.close();
})().catch(e => { console.error(e); process.exit(1); });
