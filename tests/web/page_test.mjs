// What the page does around the show, once each in headless Chromium: a phone's
// taps in both orientations, full screen from its control and the F key with the
// browser's Escape leaving it, the screen kept awake, the sound made to fail, and
// a page that explains itself: from a file, without JavaScript, by keyboard alone,
// its credits reached by keyboard from the start and end screens. The checks that every engine runs are web_test.mjs's.
// node page_test.mjs CASE FIXTURES SITE   (FIXTURES: the folder the server wrote
// its port to; SITE: the site's folder, for the file:// case)
import fs from 'node:fs';
import path from 'node:path';
import {launchChromium} from './engines.mjs';
import {check, finish} from './checks.mjs';

const [caseName, fixtures, siteFolder] = process.argv.slice(2);
const port = fs.readFileSync(path.join(fixtures, 'server.port'), 'utf8').trim();
const origin = `http://127.0.0.1:${port}`;
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

// Before the page's scripts: frames counted, the wake lock's sentinels kept, and
// with window.__failSound set, an audio context that never runs.
function watch() {
    const seen = {puts: 0, locks: [], contexts: []};
    window.__seen = seen;
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
        put.apply(this, args);
        ++seen.puts;
    };
    if (navigator.wakeLock) {
        const request = navigator.wakeLock.request.bind(navigator.wakeLock);
        navigator.wakeLock.request = type => request(type).then(sentinel => (seen.locks.push(sentinel), sentinel));
    }
    const Context = window.AudioContext;
    window.AudioContext = class extends Context {
        constructor(...args) {
            super(...args);
            seen.contexts.push(this);
            if (!window.__failSound) return;
            // As headless Firefox's: resumed, it stays suspended and never answers.
            this.realResume = () => Context.prototype.resume.call(this);
            super.suspend();
            this.resume = () => new Promise(() => {});
        }
    };
    // What the music player's node sends out, to tell sound from silence.
    const Node = window.AudioWorkletNode;
    window.AudioWorkletNode = class extends Node {
        constructor(...args) {
            super(...args);
            seen.analyser = this.context.createAnalyser();
            this.connect(seen.analyser);
        }
    };
    seen.loud = () => {
        if (!seen.analyser) return false;
        const samples = new Float32Array(seen.analyser.fftSize);
        seen.analyser.getFloatTimeDomainData(samples);
        return samples.some(sample => sample !== 0);
    };
}

const messages = [];
async function openPage(browser, viewport, address = `${origin}/index.html`, before = '') {
    const page = await browser.newPage();
    await page.setViewport(viewport);
    page.on('pageerror', error => messages.push({type: 'error', text: error.message}));
    page.on('console', message => messages.push({type: message.type(), text: message.text()}));
    if (before) await page.evaluateOnNewDocument(before);
    await page.evaluateOnNewDocument(watch);
    await page.goto(address, {waitUntil: 'load'});
    return page;
}

async function waitFor(page, predicate, timeoutMs, ...args) {
    const until = Date.now() + timeoutMs;
    while (Date.now() < until) {
        if (await page.evaluate(predicate, ...args)) return true;
        await sleep(50);
    }
    return false;
}

const startScreen = page => waitFor(page, () => window.__seen.puts >= 1 && !document.getElementById('fullscreen').hidden, 10000);
const showing = (page, frames) => waitFor(page, n => window.__seen.puts > n, 15000, frames);
const ended = page => waitFor(page, () => document.getElementById('canvas').style.cursor === 'pointer', 15000);
const fullScreenNow = page => page.evaluate(() => Boolean(document.fullscreenElement));

// Where the start screen's second line begins: centred, TAP TO START begins a
// glyph later than CLICK TO START (x 110 and 140, and the glyphs' own margin).
const saysTap = left => left >= 140 && left < 170;
async function promptLeft(page) {
    return page.evaluate(() => {
        const canvas = document.getElementById('canvas');
        const row = canvas.getContext('2d').getImageData(0, 310, canvas.width, 1).data;
        for (let x = 0; x < canvas.width; ++x)
            if (row[4 * x] === 255 && row[4 * x + 1] === 255) return x * 640 / canvas.width;
        return -1;
    });
}

async function pictureShape(page) {
    return page.evaluate(() => {
        const box = document.getElementById('canvas').getBoundingClientRect();
        return {width: box.width, height: box.height, viewport: [innerWidth, innerHeight]};
    });
}

const fourByThree = shape => Math.abs(shape.width * 3 - shape.height * 4) <= 4 &&
    (Math.abs(shape.width - shape.viewport[0]) < 1 || Math.abs(shape.height - shape.viewport[1]) < 1);

async function touchCase(browser, width, height) {
    const label = `a phone at ${width}x${height}`;
    const page = await openPage(browser, {width, height, hasTouch: true, isMobile: true});
    check(`${label}: the start screen`, await startScreen(page));
    const left = await promptLeft(page);
    check(`${label}: the start screen says TAP`, saysTap(left), `its words begin at x ${left}`);
    const page_rules = await page.evaluate(() => {
        const style = getComputedStyle(document.body);
        const menu = new MouseEvent('contextmenu', {bubbles: true, cancelable: true});
        document.getElementById('canvas').dispatchEvent(menu);
        return {touchAction: style.touchAction, select: style.userSelect || style.webkitUserSelect, menu: menu.defaultPrevented};
    });
    check(`${label}: no scrolling, zooming, selection or menu`,
          page_rules.touchAction === 'none' && page_rules.select === 'none' && page_rules.menu, JSON.stringify(page_rules));
    await page.evaluate(() => document.addEventListener('fullscreenchange', () => { window.__fullScreenChanges = (window.__fullScreenChanges || 0) + 1; }));
    await page.touchscreen.tap(width / 2, height / 2);
    check(`${label}: a tap starts the show`, await showing(page, 300));
    const changes = await page.evaluate(() => window.__fullScreenChanges || 0);
    const shape = await pictureShape(page);
    check(`${label}: the start tap takes the full screen`, changes === 1 && await fullScreenNow(page) && fourByThree(shape),
          `${changes} fullscreenchange, ${JSON.stringify(shape)}`);
    const contexts = await page.evaluate(() => window.__seen.contexts.map(context => context.state));
    check(`${label}: the tap started the sound`, contexts.length === 1 && contexts[0] === 'running', contexts.join());
    await page.touchscreen.tap(width / 2, height / 2);
    check(`${label}: a tap in the show ends it through the fade`, await ended(page));
    await page.close();
}

async function fullScreenCase(browser) {
    const page = await openPage(browser, {width: 1000, height: 700});
    check('the start screen shows its full-screen control', await startScreen(page));
    const left = await promptLeft(page);
    check('with a mouse the start screen says CLICK', left >= 110 && !saysTap(left), `its words begin at x ${left}`);
    await page.evaluate(() => {
        window.__changes = [];
        document.addEventListener('fullscreenchange', () => window.__changes.push(Boolean(document.fullscreenElement)));
    });
    await page.click('#fullscreen');
    check('the control starts the show', await showing(page, 300));
    const shape = await pictureShape(page);
    check('the control takes the full screen, the picture 4:3 in it',
          (await page.evaluate(() => window.__changes.join())) === 'true' && fourByThree(shape), JSON.stringify(shape));
    const hidden = await page.evaluate(() => document.getElementById('fullscreen').hidden);
    check('the control is gone during the show', hidden);
    await page.keyboard.press('Escape');
    const puts = await page.evaluate(() => window.__seen.puts);
    await sleep(3000);
    const after = await page.evaluate(() => ({puts: window.__seen.puts, cursor: document.getElementById('canvas').style.cursor}));
    check('Escape in full screen leaves it and the show goes on', !await fullScreenNow(page) &&
          after.puts - puts > 100 && after.cursor === 'none', `${after.puts - puts} frames, cursor ${after.cursor}`);
    await page.keyboard.press('f');
    const inAgain = await waitFor(page, () => Boolean(document.fullscreenElement), 3000);
    await page.keyboard.press('f');
    const outAgain = await waitFor(page, () => !document.fullscreenElement, 3000);
    check('F takes the full screen and F leaves it', inAgain && outAgain,
          await page.evaluate(() => window.__changes.join()));
    await page.keyboard.press('Escape');
    check('a second Escape ends the show', await ended(page));
    await page.close();
}

// The lock is taken while the show runs, given back while the page is hidden, and at the end.
async function wakeLockCase(browser) {
    const session = await browser.target().createCDPSession();
    await session.send('Browser.grantPermissions', {origin, permissions: ['wakeLockScreen']});
    const page = await openPage(browser, {width: 800, height: 600});
    await startScreen(page);
    await page.click('#canvas');
    await showing(page, 100);
    const locks = () => page.evaluate(() => window.__seen.locks.map(sentinel => sentinel.released));
    const running = await locks();
    check('the show holds the screen awake', running.join() === 'false', running.join());
    const other = await browser.newPage();
    await other.bringToFront();
    await waitFor(page, () => document.visibilityState === 'hidden', 3000);
    const hidden = await locks();
    await page.bringToFront();
    await other.close();
    await waitFor(page, () => window.__seen.locks.length === 2, 3000);
    const back = await locks();
    check('hidden, the page gives the lock back and takes it again when seen',
          hidden.join() === 'true' && back.join() === 'true,false', `${hidden.join()} then ${back.join()}`);
    await page.keyboard.press('Escape');
    await ended(page);
    await sleep(200);
    const end = await locks();
    check('the end gives the lock back', end.every(released => released), end.join());
    await page.close();
}

// Without sound the show still starts within about a second, says why once, and
// the music joins when the context runs at last.
async function soundFailsCase(browser) {
    const page = await openPage(browser, {width: 800, height: 600}, undefined, () => { window.__failSound = true; });
    await startScreen(page);
    const clicked = Date.now();
    await page.click('#canvas');
    // The intro takes the canvas (its cursor) as it starts: a second after the click, not never.
    const started = await waitFor(page, () => document.getElementById('canvas').style.cursor === 'none', 10000);
    const waited = Date.now() - clicked;
    check('a context that never runs leaves the show to start silent', started, `after ${waited} ms`);
    const said = messages.filter(message => message.type === 'info' && /goes on silent/.test(message.text));
    check('one line on the console says why', said.length === 1, said.map(message => message.text).join(' | '));
    await showing(page, 400);
    const silent = await page.evaluate(() => !window.__seen.loud());
    await page.evaluate(() => window.__seen.contexts[0].realResume());
    const heard = await waitFor(page, () => window.__seen.loud(), 3000);
    check('the context that runs late joins the music', silent && heard, `silent before: ${silent}`);
    await page.keyboard.press('Escape');
    check('the silent show ends as any other', await ended(page));
    await page.close();
}

// The page says what it needs and can be used without a pointer.
async function explainsItselfCase(browser) {
    let page = await openPage(browser, {width: 800, height: 600}, 'file://' + path.resolve(siteFolder, 'index.html'));
    const box = await page.evaluate(() => {
        const message = document.getElementById('message');
        return message.hidden ? '' : message.textContent;
    });
    check('from a file the page says to serve the folder over HTTP', /python3 -m http\.server --directory/.test(box) &&
          box.includes(path.resolve(siteFolder)), box);
    await page.close();
    // The browser's own refusal to fetch the manifest from a file is not the page's fault.
    const refused = message => message.type === 'error' && /manifest|Failed to load resource/.test(message.text);
    messages.splice(0, messages.length, ...messages.filter(message => !refused(message)));

    page = await browser.newPage();
    await page.setJavaScriptEnabled(false);
    await page.goto(`${origin}/index.html`, {waitUntil: 'load'});
    const notice = await page.evaluate(() => {
        const text = document.querySelector('.notice');
        if (!text) return null;
        const box = text.getBoundingClientRect();
        const top = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
        return {onTop: top === text, text: text.textContent};
    });
    check('without JavaScript the notice stands above the picture', notice && notice.onTop, JSON.stringify(notice));
    await page.close();

    page = await openPage(browser, {width: 800, height: 600});
    await startScreen(page);
    const reached = [];
    for (let i = 0; i < 3; ++i) {
        await page.keyboard.press('Tab');
        reached.push(await page.evaluate(() => {
            const at = document.activeElement;
            return `${at.id}:${at.getAttribute('role') || at.tagName.toLowerCase()}:${Boolean(at.getAttribute('aria-label') || at.textContent)}`;
        }));
    }
    check('Tab reaches the picture (a labelled application), the full-screen control and the credits',
          reached.join() === 'canvas:application:true,fullscreen:button:true,credits:a:true', reached.join());
    const shape = await pictureShape(page);
    const corner = await creditsInPicture(page);
    check('the credits link sits in the picture\'s corner, the picture as large as the window allows',
          fourByThree(shape) && corner, JSON.stringify(shape));
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    await page.keyboard.press('Enter');
    check('Enter on the focused picture starts the show', await showing(page, 300));
    check('the show hides the credits link', await page.evaluate(() => document.getElementById('credits').hidden));
    await page.keyboard.press('Escape');
    check('and Escape ends it', await ended(page));
    let tabs = 0;
    while (tabs < 4 && await page.evaluate(() => document.activeElement.id !== 'credits')) {
        await page.keyboard.press('Tab');
        ++tabs;
    }
    check('Tab reaches the credits link on the end screen', tabs < 4, `${tabs} presses`);
    await Promise.all([page.waitForNavigation({waitUntil: 'load', timeout: 10000}), page.keyboard.press('Enter')]);
    const credits = await page.evaluate(async () => {
        const notices = document.querySelector('a[href="THIRD-PARTY-NOTICES.txt"]');
        const text = notices ? await (await fetch(notices.href)).text() : '';
        return {address: location.pathname, notices: /^libxmp$/m.test(text)};
    });
    check('Enter on it opens the credits, which link the notices', credits.address.endsWith('/credits.html') &&
          credits.notices, JSON.stringify(credits));
    await page.close();
}

// The link lies within the picture, so the picture keeps its place and size.
function creditsInPicture(page) {
    return page.evaluate(() => {
        const picture = document.getElementById('canvas').getBoundingClientRect();
        const link = document.getElementById('credits').getBoundingClientRect();
        return link.width > 0 && link.left >= picture.left && link.right <= picture.right &&
            link.top >= picture.top && link.bottom <= picture.bottom;
    });
}

const browser = await launchChromium();
const cases = {
    'touch': async () => {
        await touchCase(browser, 390, 844);
        await touchCase(browser, 844, 390);
    },
    'full-screen': () => fullScreenCase(browser),
    'wake-lock': () => wakeLockCase(browser),
    'sound-fails': () => soundFailsCase(browser),
    'explains-itself': () => explainsItselfCase(browser),
};
try {
    if (!cases[caseName]) throw new Error(`no case ${caseName}: ${Object.keys(cases).join(', ')}`);
    await cases[caseName]();
} catch (error) {
    check('the run went through', false, String(error && error.stack || error));
} finally {
    await browser.close();
}
// The page's own lines about sound, full screen and the wake lock are information.
const faults = messages.filter(message => message.type === 'error' || message.type === 'warn' || message.type === 'warning');
check('no page errors or warnings', faults.length === 0, faults.slice(0, 5).map(message => message.text).join('; '));
finish();
