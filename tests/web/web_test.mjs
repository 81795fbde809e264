// The intro's web page end to end in headless Chromium: in test mode the canvas
// shows frame for frame what the capture tool writes; in normal mode the click
// starts the sound and the show, the music plays from the end of the opening and
// through a hidden page, frames come at 60 a second and stop while hidden, Escape
// and a click end the show through the 128-frame fade, and nothing goes wrong.
//
// One part a run, each its own ctest test: test-mode-60 and test-mode-ntsc (the
// canvas against the capture's frames), normal (the rest, in one page).
// node web_test.mjs PART FIXTURES CAPTURE_TOOL   (FIXTURES: the folder the server
// wrote its port to; the part's files go to FIXTURES/PART)
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';
import {check, finish} from './checks.mjs';

const [part, fixtures, captureTool] = process.argv.slice(2);
const port = fs.readFileSync(path.join(fixtures, 'server.port'), 'utf8').trim();
const workFolder = path.join(fixtures, part);
fs.rmSync(workFolder, {recursive: true, force: true});
fs.mkdirSync(workFolder, {recursive: true});
const site = `http://127.0.0.1:${port}/index.html`;
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));


// The same hash over the red, green and blue of every pixel on both sides.
function hashRgb(rgba) {
    let hash = 0x811c9dc5;
    for (let i = 0; i < rgba.length; i += 4) {
        hash = Math.imul(hash ^ rgba[i], 16777619);
        hash = Math.imul(hash ^ rgba[i + 1], 16777619);
        hash = Math.imul(hash ^ rgba[i + 2], 16777619);
    }
    return hash >>> 0;
}

// The capture tool's frames: 8-bit palette PNGs, decoded to RGBA.
function readPalettePng(file) {
    const bytes = fs.readFileSync(file);
    let width = 0, height = 0, palette = null;
    const data = [];
    for (let at = 8; at < bytes.length;) {
        const length = bytes.readUInt32BE(at);
        const type = bytes.toString('latin1', at + 4, at + 8);
        const body = bytes.subarray(at + 8, at + 8 + length);
        if (type === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            if (body[8] !== 8 || body[9] !== 3) throw new Error(`${file}: not an 8-bit palette PNG`);
        }
        if (type === 'PLTE') palette = body;
        if (type === 'IDAT') data.push(body);
        at += 12 + length;
    }
    const rows = zlib.inflateSync(Buffer.concat(data));
    const indices = new Uint8Array(width * height);
    for (let y = 0; y < height; ++y) {
        const filter = rows[y * (width + 1)];
        for (let x = 0; x < width; ++x) {
            const raw = rows[y * (width + 1) + 1 + x];
            const left = x > 0 ? indices[y * width + x - 1] : 0;
            const up = y > 0 ? indices[(y - 1) * width + x] : 0;
            const corner = x > 0 && y > 0 ? indices[(y - 1) * width + x - 1] : 0;
            let predicted = 0;
            if (filter === 1) predicted = left;
            else if (filter === 2) predicted = up;
            else if (filter === 3) predicted = (left + up) >> 1;
            else if (filter === 4) {
                const p = left + up - corner, pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - corner);
                predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
            }
            indices[y * width + x] = (raw + predicted) & 0xff;
        }
    }
    const rgba = new Uint8Array(width * height * 4);
    for (let i = 0; i < indices.length; ++i) {
        rgba[4 * i] = palette[3 * indices[i]];
        rgba[4 * i + 1] = palette[3 * indices[i] + 1];
        rgba[4 * i + 2] = palette[3 * indices[i] + 2];
        rgba[4 * i + 3] = 255;
    }
    return {width, height, rgba};
}

// The test's view into the page, installed before the page's own scripts: every
// picture put on the canvas is counted and, when asked, read back from the canvas;
// the worklet's node feeds an analyser; the browser's audio context is counted.
function probe() {
    const state = {puts: 0, hashing: false, hashes: [], light: [], pressAt: -1, contexts: 0, node: null, analyser: null};
    window.__probe = state;
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
        put.apply(this, args);
        ++state.puts;
        // How light the picture is, from a sample of what was put.
        const image = args[0].data;
        let light = 0;
        for (let i = 0; i < image.length; i += 4 * 61) light += image[i] + image[i + 1] + image[i + 2];
        state.light.push(light);
        if (!state.hashing) return;
        const pixels = this.getImageData(0, 0, this.canvas.width, this.canvas.height).data;
        let hash = 0x811c9dc5;
        for (let i = 0; i < pixels.length; i += 4) {
            hash = Math.imul(hash ^ pixels[i], 16777619);
            hash = Math.imul(hash ^ pixels[i + 1], 16777619);
            hash = Math.imul(hash ^ pixels[i + 2], 16777619);
        }
        state.hashes.push(hash >>> 0);
    };
    // The program's instance, for a look into its memory file system.
    let factory = null;
    Object.defineProperty(window, 'createMarivane', {
        configurable: true,
        get: () => factory && ((...args) => factory(...args).then(module => (state.module = module))),
        set: made => { factory = made; },
    });
    state.moduleFiles = () => state.module.FS.readdir('/tmp').filter(name => name.startsWith('tidepool'))
        .map(name => ({name, mode: state.module.FS.stat('/tmp/' + name).mode & 0o777}));
    const Context = window.AudioContext;
    window.AudioContext = class extends Context {
        constructor(...args) {
            super(...args);
            ++state.contexts;
        }
    };
    const Node = window.AudioWorkletNode;
    window.AudioWorkletNode = class extends Node {
        constructor(...args) {
            super(...args);
            state.node = this;
            state.analyser = this.context.createAnalyser();
            state.analyser.fftSize = 2048;
            this.connect(state.analyser);
        }
    };
    state.rms = () => {
        if (!state.analyser) return 0;
        const samples = new Float32Array(state.analyser.fftSize);
        state.analyser.getFloatTimeDomainData(samples);
        let sum = 0;
        for (const s of samples) sum += s * s;
        return Math.sqrt(sum / samples.length);
    };
    // The level heard, sampled with the frame count it goes with.
    state.levels = [];
    setInterval(() => state.levels.push([state.puts, state.rms()]), 50);
    // Where the press came, counted in frames: Escape or the left button.
    document.addEventListener('keydown', event => {
        if (event.key === 'Escape') state.pressAt = state.puts;
    }, true);
    document.addEventListener('mousedown', event => {
        if (event.button === 0) state.pressAt = state.puts;
    }, true);
}

const errors = [];
async function openPage(browser, query = '') {
    const page = await browser.newPage();
    await page.setViewport({width: 800, height: 600});
    page.on('pageerror', error => errors.push(`page error: ${error.message}`));
    page.on('console', message => {
        if (message.type() === 'error' || message.type() === 'warning') errors.push(`console: ${message.text()}`);
    });
    await page.evaluateOnNewDocument(probe);
    await page.goto(site + query, {waitUntil: 'load'});
    return page;
}

const value = (page, expression) => page.evaluate(expression);
async function waitFor(page, predicate, timeoutMs, ...args) {
    const until = Date.now() + timeoutMs;
    while (Date.now() < until) {
        if (await page.evaluate(predicate, ...args)) return true;
        await sleep(50);
    }
    return false;
}

// Chromium's processor time, summed over the browser's processes (clock ticks).
function browserTicks(pid) {
    const parents = new Map(), ticks = new Map();
    for (const entry of fs.readdirSync('/proc')) {
        if (!/^[0-9]+$/.test(entry)) continue;
        try {
            const stat = fs.readFileSync(`/proc/${entry}/stat`, 'latin1');
            const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
            parents.set(Number(entry), Number(fields[1]));
            ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
        } catch {
            // The process ended meanwhile.
        }
    }
    let total = 0;
    for (const [process, time] of ticks) {
        for (let p = process; p > 1; p = parents.get(p) || 0) {
            if (p === pid) {
                total += time;
                break;
            }
        }
    }
    return total;
}

async function testModeMatchesTheCapture(browser, startTime, fps, frames) {
    const folder = path.join(workFolder, `capture-${startTime}`);
    fs.rmSync(folder, {recursive: true, force: true});
    execFileSync(captureTool, ['--start-time', String(startTime), '--fps', fps, '--frames', String(frames), '--out', folder],
                 {stdio: ['ignore', 'ignore', 'inherit']});
    const page = await openPage(browser, `?start-time=${startTime}&fps=${encodeURIComponent(fps)}`);
    await waitFor(page, () => window.__probe.puts >= 1, 10000);
    await page.evaluate(() => { window.__probe.hashing = true; });
    await page.click('#canvas');
    const done = await waitFor(page, n => window.__probe.hashes.length >= n, 60000, frames);
    const shown = await value(page, () => window.__probe.hashes);
    await page.close();
    const differing = [];
    const distinct = new Set();
    for (let k = 1; k <= frames; ++k) {
        const expected = readPalettePng(path.join(folder, `frame_${String(k).padStart(6, '0')}.png`));
        const hash = hashRgb(expected.rgba);
        distinct.add(hash);
        if (shown[k - 1] !== hash) differing.push(k);
    }
    const name = `test mode ${fps} fps from ${startTime}: ${frames} canvas frames equal the capture's`;
    check(name, done && differing.length === 0,
          differing.length ? `${differing.length} differ, first ${differing.slice(0, 5).join(', ')}` : `${shown.length} read`);
    // A comparison of frames that never change would prove nothing.
    check(`test mode ${fps} fps from ${startTime}: the frames compared change`, distinct.size > frames / 2,
          `${distinct.size} distinct`);
    fs.rmSync(folder, {recursive: true, force: true});
}

// What the page does before and at the click.
async function startsOnAClick(page) {
    await waitFor(page, () => window.__probe.puts >= 1, 10000);
    await sleep(500);
    const before = await value(page, () => ({puts: window.__probe.puts, contexts: window.__probe.contexts}));
    check('before the click: the start screen and no sound', before.puts === 1 && before.contexts === 0,
          JSON.stringify(before));
    const corner = await value(page, () => Array.from(document.getElementById('canvas').getContext('2d').getImageData(2, 2, 1, 1).data));
    check('the start screen is in the intro\'s background colour', corner.join() === '15,10,100,255', corner.join());
    await page.click('#canvas');
    const running = await waitFor(page, () => window.__probe.node && window.__probe.node.context.state === 'running', 5000);
    check('the click starts the audio context', running);
}

async function musicFromTheEndOfTheOpening(page) {
    // The 2-second pause and the opening's 220 frames, and a few seconds of the show.
    await waitFor(page, () => window.__probe.puts > 500, 20000);
    const levels = await value(page, () => window.__probe.levels);
    const opening = levels.filter(([puts]) => puts >= 2 && puts < 200);
    const show = levels.filter(([puts]) => puts > 260);
    const loudInOpening = opening.filter(([, rms]) => rms > 0).length;
    const audibleInShow = show.filter(([, rms]) => rms > 0).length;
    check('silence during the opening', opening.length > 20 && loudInOpening === 0,
          `${loudInOpening} of ${opening.length} samples above 0`);
    check('the music is audible from the end of the opening', show.length > 20 && audibleInShow >= show.length * 0.9,
          `${audibleInShow} of ${show.length} samples above 0`);
    const files = await value(page, () => window.__probe.moduleFiles());
    check('the module file in the memory file system is private to the user', files.length === 1 && files[0].mode === 0o600,
          JSON.stringify(files));
}

async function sixtyFramesASecond(page, browserPid) {
    const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK']).toString());
    const startPuts = await value(page, () => window.__probe.puts);
    const startTicks = browserTicks(browserPid);
    const started = Date.now();
    await sleep(10000);
    const puts = await value(page, () => window.__probe.puts);
    const seconds = (Date.now() - started) / 1000;
    const cpu = (browserTicks(browserPid) - startTicks) / ticksPerSecond / seconds;
    const fps = (puts - startPuts) / seconds;
    check('about 60 frames a second over 10 s', fps > 57 && fps < 61, `${fps.toFixed(2)} frames a second`);
    console.log(`info: Chromium used ${(cpu * 100).toFixed(0)}% of a core while showing`);
}

async function hiddenPageKeepsTheMusic(browser, page) {
    const other = await browser.newPage();
    await other.bringToFront();
    const hidden = await waitFor(page, () => document.visibilityState === 'hidden', 3000);
    await sleep(300);
    const putsHidden = await value(page, () => window.__probe.puts);
    let loud = 0;
    for (let i = 0; i < 10; ++i) {
        await sleep(200);
        if (await value(page, () => window.__probe.rms()) > 0) ++loud;
    }
    const putsLater = await value(page, () => window.__probe.puts);
    check('a hidden page presents no frames', hidden && putsLater === putsHidden, `${putsLater - putsHidden} frames`);
    check('a hidden page keeps the music playing', loud >= 9, `${loud} of 10 samples above 0`);
    await page.bringToFront();
    await other.close();
    await sleep(1000);
    const putsBack = await value(page, () => window.__probe.puts);
    check('visible again, the show goes on', putsBack - putsLater > 30, `${putsBack - putsLater} frames in 1 s`);
}

// The press, the fade of 128 frames and the end screen with the music gone.
async function endsThroughTheFade(page, press, label) {
    await page.evaluate(() => { window.__probe.pressAt = -1; });
    await press();
    const ended = await waitFor(page, () => document.getElementById('canvas').style.cursor === 'pointer', 10000);
    const seen = await value(page, () => ({puts: window.__probe.puts, pressAt: window.__probe.pressAt, light: window.__probe.light}));
    const from = seen.pressAt;
    // The frame that was waiting for the display, then the 128 of the fade; the end screen last.
    const frames = seen.puts - 1 - from;
    check(`${label} starts the fade and the end screen follows after 128 frames`, ended && frames === 129,
          `${frames} frames after the press`);
    const beforeFade = seen.light[from - 1], lastFade = seen.light[seen.puts - 2];
    check(`${label}: the fade darkens the picture to black`, lastFade < beforeFade * 0.05, `${lastFade} from ${beforeFade}`);
    await sleep(500);
    const rms = await value(page, () => window.__probe.rms());
    check(`${label}: the music is gone at the end`, rms === 0, `rms ${rms}`);
    const files = await value(page, () => window.__probe.moduleFiles());
    check(`${label}: the module file is deleted at the end`, files.length === 0, JSON.stringify(files));
}

async function normalMode(browser) {
    const page = await openPage(browser);
    await startsOnAClick(page);
    await musicFromTheEndOfTheOpening(page);
    await sixtyFramesASecond(page, browser.process().pid);
    await hiddenPageKeepsTheMusic(browser, page);
    await endsThroughTheFade(page, () => page.keyboard.press('Escape'), 'Escape');
    await page.screenshot({path: path.join(workFolder, 'end.png')});
    // Watch again: a new run from the start, ended by a click in the show.
    const before = await value(page, () => window.__probe.puts);
    await page.click('#canvas');
    const again = await waitFor(page, n => window.__probe.puts > n + 300, 20000, before);
    check('the end screen\'s click shows the intro again', again);
    await page.screenshot({path: path.join(workFolder, 'show.png')});
    await endsThroughTheFade(page, () => page.click('#canvas'), 'a click');
    await page.close();
}

const root = process.getuid && process.getuid() === 0;
const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--headless=new', '--disable-gpu', '--autoplay-policy=no-user-gesture-required',
           ...(root ? ['--no-sandbox'] : [])],
});
const parts = {
    'test-mode-60': () => testModeMatchesTheCapture(browser, 1000000000, '60', 400),
    'test-mode-ntsc': () => testModeMatchesTheCapture(browser, 1700000123, '60000/1001', 300),
    'normal': () => normalMode(browser),
};
try {
    if (!parts[part]) throw new Error(`no part ${part}: ${Object.keys(parts).join(', ')}`);
    await parts[part]();
} catch (error) {
    check('the run went through', false, String(error && error.stack || error));
} finally {
    await browser.close();
}
check('no page errors or warnings', errors.length === 0, errors.slice(0, 5).join('; '));
finish();
