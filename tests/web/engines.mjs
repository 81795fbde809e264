// The browser engines the web checks run in, behind the few operations the checks
// need: Chromium and Firefox through puppeteer-core (CDP, WebDriver BiDi), WebKit
// through Debian's WebKitWebDriver with its MiniBrowser under a private Xvfb.
//   const driver = await launch(ENGINE, {width, height, logFolder})
//   driver.open(url) / evaluate(fn, ...args) / click() / press(key) / tap() /
//   hide() / show() / screenshot(file) / driverErrors() / pids() / close()
// An operation an engine cannot do is null, and driver.cannot[name] says why.
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));
const canvasCentre = () => {
    const box = document.getElementById('canvas').getBoundingClientRect();
    return {x: Math.round(box.left + box.width / 2), y: Math.round(box.top + box.height / 2)};
};

// Debian's Chromium, headless with software compositing, allowed to sound: the
// checks that drive it with puppeteer alone start it here too.
export function launchChromium() {
    const root = process.getuid && process.getuid() === 0;
    return puppeteer.launch({
        executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
        headless: true,
        args: ['--headless=new', '--disable-gpu', '--autoplay-policy=no-user-gesture-required',
               ...(root ? ['--no-sandbox'] : [])],
    });
}

// Chromium and Firefox: one browser, a tab for the page and, to hide it, a second tab
// brought to the front.
async function puppeteerDriver(engine, options) {
    const browser = engine === 'chromium'
        ? await launchChromium()
        : await puppeteer.launch({
            browser: 'firefox',
            executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
            headless: true,
        });
    const errors = [];
    let page = null, other = null;
    return {
        engine,
        cannot: {},
        async open(url, {touchScreen = false} = {}) {
            if (page) await page.close();
            page = await browser.newPage();
            await page.setViewport({width: options.width, height: options.height, hasTouch: touchScreen});
            page.on('pageerror', error => errors.push(`page error: ${error.message}`));
            page.on('console', message => {
                if (message.type() === 'error' || message.type() === 'warn' || message.type() === 'warning') {
                    errors.push(`console: ${message.text()}`);
                }
            });
            await page.goto(url, {waitUntil: 'load'});
        },
        evaluate: (fn, ...args) => page.evaluate(fn, ...args),
        async click() {
            const {x, y} = await page.evaluate(canvasCentre);
            await page.mouse.click(x, y);
        },
        press: key => page.keyboard.press(key),
        async tap() {
            const {x, y} = await page.evaluate(canvasCentre);
            await page.touchscreen.tap(x, y);
        },
        async hide() {
            other = await browser.newPage();
            await other.bringToFront();
        },
        async show() {
            await page.bringToFront();
            await other.close();
            other = null;
        },
        screenshot: file => page.screenshot({path: file}),
        driverErrors: () => errors,
        pids: () => [browser.process().pid],
        close: () => browser.close(),
        kill: () => browser.process().kill('SIGKILL'),
    };
}

// A display of its own: Xvfb picks a free number and writes it to the descriptor.
async function startXvfb(screen) {
    const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', screen, '-nolisten', 'tcp', '-noreset'],
                       {stdio: ['ignore', 'ignore', 'ignore', 'pipe']});
    let text = '';
    for await (const chunk of xvfb.stdio[3]) {
        text += chunk;
        if (text.includes('\n')) break;
    }
    if (!/^[0-9]+\n/.test(text)) throw new Error('Xvfb did not start');
    return {process: xvfb, display: `:${text.trim()}`};
}

const freePort = () => new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
        const {port} = server.address();
        server.close(() => resolve(port));
    });
});

// WebKitWebDriver on a free port; a port taken meanwhile ends it, so it is tried again.
async function startWebDriver(env, log) {
    for (let attempt = 0; attempt < 5; ++attempt) {
        const port = await freePort();
        const driver = spawn('/usr/bin/WebKitWebDriver', [`--port=${port}`], {env, stdio: ['ignore', log, log]});
        let exited = false;
        driver.on('exit', () => { exited = true; });
        for (let i = 0; i < 200 && !exited; ++i) {
            try {
                const response = await fetch(`http://127.0.0.1:${port}/status`);
                if (response.ok) return {process: driver, url: `http://127.0.0.1:${port}`};
            } catch {
                // Not listening yet.
            }
            await sleep(50);
        }
        driver.kill();
    }
    throw new Error('WebKitWebDriver did not start');
}

// WebKit: MiniBrowser through WebDriver classic. Its touch actions arrive as a mouse;
// the page is hidden by minimising its window (a second window or tab leaves it
// visible there). Without a GPU its compositing runs in Mesa's software GL, 5 to 6
// cores' work at 1280x1024, which a 2-core machine cannot keep at 60 frames a second;
// with compositing off the page takes about one core, but WebDriver's screenshot then
// never comes, so the shot is of the canvas.
async function webkitDriver(options) {
    const {Builder, By, Key} = await import('selenium-webdriver');
    const keys = {Enter: Key.ENTER, Escape: Key.ESCAPE, ' ': ' '};
    const x = await startXvfb('1600x1200x24');
    const env = {...process.env, DISPLAY: x.display, WEBKIT_DISABLE_COMPOSITING_MODE: '1'};
    // The engine's own chatter (GStreamer, ALSA, D-Bus) goes to a file, not the test's output.
    const log = fs.openSync(path.join(options.logFolder, 'webkit.log'), 'w');
    let service = null, session = null;
    try {
        service = await startWebDriver(env, log);
        session = await new Builder().usingServer(service.url).withCapabilities({
            browserName: 'MiniBrowser',
            'webkitgtk:browserOptions': {
                binary: process.env.MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
                args: ['--automation'],
            },
        }).build();
    } catch (error) {
        if (service) service.process.kill();
        x.process.kill();
        throw error;
    } finally {
        fs.closeSync(log);
    }
    // Without its display the browser ends too, should the driver leave it behind.
    const kill = () => {
        service.process.kill();
        x.process.kill();
    };
    const window = session.manage().window();
    // The window made as large as gives the page the viewport asked for.
    async function fitViewport() {
        for (let i = 0; i < 3; ++i) {
            const inner = await session.executeScript(() => [innerWidth, innerHeight]);
            if (inner[0] === options.width && inner[1] === options.height) return;
            const rect = await window.getRect();
            await window.setRect({x: 0, y: 0, width: rect.width + options.width - inner[0],
                                  height: rect.height + options.height - inner[1]});
        }
    }
    const canvas = () => session.findElement(By.id('canvas'));
    let rect = null;
    return {
        engine: 'webkit',
        cannot: {tap: 'WebKitGTK\'s WebDriver delivers a touch pointer as a mouse (pointerType "mouse", no touch events)'},
        async open(url) {
            await session.get(url);
            await fitViewport();
        },
        // WebDriver takes a function's body: called with the arguments as given.
        evaluate: (fn, ...args) => session.executeScript(`return (${fn}).apply(null, arguments);`, ...args),
        click: async () => (await canvas()).click(),
        press: key => session.actions().keyDown(keys[key]).keyUp(keys[key]).perform(),
        tap: null,
        async hide() {
            rect = await window.getRect();
            await window.minimize();
        },
        show: () => window.setRect(rect),
        async screenshot(file) {
            const url = await session.executeScript(() => document.getElementById('canvas').toDataURL('image/png'));
            fs.writeFileSync(file, url.slice(url.indexOf(',') + 1), 'base64');
        },
        driverErrors: () => [],
        // The X server puts the window on the screen: its time counts too.
        pids: () => [service.process.pid, x.process.pid],
        async close() {
            try {
                await session.quit();
            } finally {
                kill();
            }
        },
        kill,
    };
}

export const engines = ['chromium', 'firefox', 'webkit'];

// A driver that stops answering fails the run in time, not the test's timeout: each
// operation has a minute, and a browser that does not close is ended.
function bounded(driver) {
    const within = (name, promise, ms) => {
        let timer = null;
        const late = new Promise((resolve, reject) => {
            timer = setTimeout(() => reject(new Error(`${driver.engine}: ${name} took over ${ms / 1000} s`)), ms);
        });
        return Promise.race([promise, late]).finally(() => clearTimeout(timer));
    };
    const made = {...driver};
    for (const name of ['open', 'evaluate', 'click', 'press', 'tap', 'hide', 'show', 'screenshot']) {
        const operation = driver[name];
        if (operation) made[name] = (...args) => within(name, Promise.resolve().then(() => operation(...args)), 60000);
    }
    made.close = () => within('close', Promise.resolve().then(driver.close), 20000).catch(error => {
        driver.kill();
        throw error;
    });
    return made;
}

export async function launch(engine, options) {
    if (engine === 'webkit') return bounded(await webkitDriver(options));
    if (engine === 'chromium' || engine === 'firefox') return bounded(await puppeteerDriver(engine, options));
    throw new Error(`no engine ${engine}: ${engines.join(', ')}`);
}
