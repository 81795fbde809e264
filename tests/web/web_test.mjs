// The intro's web page end to end, the same checks in each engine (engines.mjs): in
// test mode the canvas shows frame for frame what the capture tool writes; in normal
// mode a click, Enter, Space or a tap starts the show, and no sound comes before it;
// the music plays from the end of the opening and through a hidden page, frames come
// at 60 a second and stop while hidden, Escape and a click end the show through the
// 128-frame fade, and nothing goes wrong. What an engine cannot do is said ("skip:").
//
// One engine and part a run, each its own ctest test: test-mode-60 and test-mode-ntsc
// (the canvas against the capture's frames; the ntsc part also the forms of a rate
// the page takes and refuses), starts (the gestures other than a click),
// normal (the rest, in one page).
// node web_test.mjs ENGINE PART FIXTURES CAPTURE_TOOL   (FIXTURES: the folder the server
// wrote its port to; the run's files go to FIXTURES/ENGINE-PART)
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {check, finish, skip} from './checks.mjs';
import {launch} from './engines.mjs';
import {readPng} from './png.mjs';

const [engine, part, fixtures, captureTool] = process.argv.slice(2);
const port = fs.readFileSync(path.join(fixtures, 'server.port'), 'utf8').trim();
const workFolder = path.join(fixtures, `${engine}-${part}`);
fs.rmSync(workFolder, {recursive: true, force: true});
fs.mkdirSync(workFolder, {recursive: true});
// The copy of the site that loads the probe first (server.sh), beneath a folder where
// the server fails a file (/abort/NAME, /missing/NAME) or at the root.
const origin = `http://127.0.0.1:${port}`;
const site = (failing = '') => `${origin}${failing}/probed/index.html`;
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

// The same hash over the red, green and blue of every pixel as the probe's.
function hashRgb(rgba) {
    let hash = 0x811c9dc5;
    for (let i = 0; i < rgba.length; i += 4) {
        hash = Math.imul(hash ^ rgba[i], 16777619);
        hash = Math.imul(hash ^ rgba[i + 1], 16777619);
        hash = Math.imul(hash ^ rgba[i + 2], 16777619);
    }
    return hash >>> 0;
}

// What each engine is known not to have, where it changes a check's meaning.
const engineFacts = {
    chromium: {name: 'Chromium'},
    firefox: {name: 'Firefox', silent: 'no audio output in headless Firefox (its audio context stays suspended)'},
    webkit: {name: 'WebKit'},
};
const facts = engineFacts[engine] || {name: engine};

// The page's own record (probe.js) and what the driver heard besides, page by page.
const errors = [];
let driver = null, onPage = false;
async function leavePage() {
    if (!onPage) return;
    const recorded = await driver.evaluate(() => (window.__probe ? window.__probe.errors : ['the probe is missing']));
    errors.push(...recorded);
    onPage = false;
}
async function visit(query = '', options = {}, failing = '') {
    await leavePage();
    await driver.open(site(failing) + query, options);
    onPage = true;
}

const value = expression => driver.evaluate(expression);
async function waitFor(predicate, timeoutMs, ...args) {
    const until = Date.now() + timeoutMs;
    while (Date.now() < until) {
        if (await driver.evaluate(predicate, ...args)) return true;
        await sleep(50);
    }
    return false;
}

// The processor time of the engine's processes and all they started (clock ticks).
function browserTicks(pids) {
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
            if (pids.includes(p)) {
                total += time;
                break;
            }
        }
    }
    return total;
}


async function testModeMatchesTheCapture(startTime, fps, frames) {
    const folder = path.join(workFolder, `capture-${startTime}`);
    fs.rmSync(folder, {recursive: true, force: true});
    execFileSync(captureTool, ['--start-time', String(startTime), '--fps', fps, '--frames', String(frames), '--out', folder],
                 {stdio: ['ignore', 'ignore', 'inherit']});
    await visit(`?start-time=${startTime}&fps=${encodeURIComponent(fps)}`);
    await waitFor(() => window.__probe.puts >= 1, 10000);
    await driver.evaluate(() => { window.__probe.hashing = true; });
    await driver.click();
    const done = await waitFor(n => window.__probe.hashes.length >= n, 60000, frames);
    const shown = await value(() => window.__probe.hashes);
    const differing = [];
    const distinct = new Set();
    for (let k = 1; k <= frames; ++k) {
        const expected = readPng(path.join(folder, `frame_${String(k).padStart(6, '0')}.png`));
        const hash = hashRgb(expected.rgba);
        distinct.add(hash);
        if (shown[k - 1] !== hash) differing.push(k);
    }
    const name = `test mode ${fps} fps from ${startTime}: ${frames} canvas frames equal the capture's`;
    check(name, done && differing.length === 0,
          `${shown.length} read` + (differing.length ? `, ${differing.length} differ, first ${differing.slice(0, 5).join(', ')}` : ''));
    // A comparison of frames that never change would prove nothing.
    check(`test mode ${fps} fps from ${startTime}: the frames compared change`, distinct.size > frames / 2,
          `${distinct.size} distinct`);
    fs.rmSync(folder, {recursive: true, force: true});
}

// Rates whose text a parser of the page's own could read otherwise than the capture
// tool does: the page takes or refuses each as the tool does.
const rateForms = [
    {fps: '12.5', taken: true}, {fps: '59.9', taken: true}, {fps: '50.00', taken: true},
    {fps: '119.88', taken: true}, {fps: '47.952', taken: true}, {fps: '59.940', taken: true},
    {fps: '1/2', taken: false}, {fps: '60/1001', taken: false}, {fps: '1000001/1000001', taken: false},
];
const usageShown = () => !document.getElementById('message').hidden &&
    /test mode takes/.test(document.getElementById('message').textContent);
async function ratesAsTheCaptureTakesThem() {
    for (const form of rateForms) {
        await visit(`?start-time=0&fps=${encodeURIComponent(form.fps)}`);
        const answered = await waitFor(() => window.__probe.puts >= 1 || !document.getElementById('message').hidden, 10000);
        const refused = await value(usageShown);
        check(`test mode ?fps=${form.fps}: ${form.taken ? 'taken' : 'refused'}, as the capture tool does`,
              answered && refused === !form.taken, answered ? (refused ? 'refused' : 'taken') : 'no answer in 10 s');
    }
}

// The start screen waits, without sound, until the gesture; then the show comes.
async function startsOn(gesture) {
    await waitFor(() => window.__probe.puts >= 1, 10000);
    await sleep(500);
    const before = await value(() => ({puts: window.__probe.puts, contexts: window.__probe.contexts}));
    check(`before ${gesture.name}: the start screen and no sound`, before.puts === 1 && before.contexts === 0,
          JSON.stringify(before));
    await gesture.send();
    // The show starts at once, or after a second where the sound does not come.
    const started = await waitFor(() => window.__probe.puts > 60, 10000);
    const pointers = await value(() => window.__probe.pointers);
    const arrived = !gesture.pointer || pointers.includes(gesture.pointer);
    check(`${gesture.name} starts the show`, started && arrived, `pointers: ${pointers.join(', ') || 'none'}`);
}

// Whether the sound can be heard here; a context that does not run fails where the
// engine has audio output.
async function audioRuns() {
    const running = await waitFor(() => window.__probe.audioState() === 'running', 5000);
    if (!running && facts.silent) {
        skip('the gesture starts the audio context', facts.silent);
        return false;
    }
    check('the gesture starts the audio context', running, await value(() => window.__probe.audioState()));
    return running;
}

function skipOrCheck(audible, name, ok, detail) {
    if (audible) check(name, ok, detail);
    else skip(name, facts.silent || 'the audio context does not run');
}

async function musicFromTheEndOfTheOpening(audible) {
    // The 2-second pause and the opening's 220 frames, and a few seconds of the show.
    await waitFor(() => window.__probe.puts > 500, 20000);
    const levels = await value(() => window.__probe.levels);
    const opening = levels.filter(([puts]) => puts >= 2 && puts < 200);
    const show = levels.filter(([puts]) => puts > 260);
    const loudInOpening = opening.filter(([, rms]) => rms > 0).length;
    const audibleInShow = show.filter(([, rms]) => rms > 0).length;
    skipOrCheck(audible, 'silence during the opening', opening.length > 20 && loudInOpening === 0,
                `${loudInOpening} of ${opening.length} samples above 0`);
    skipOrCheck(audible, 'the music is audible from the end of the opening',
                show.length > 20 && audibleInShow >= show.length * 0.9, `${audibleInShow} of ${show.length} samples above 0`);
    const files = await value(() => window.__probe.moduleFiles());
    check('the module file in the memory file system is private to the user', files.length === 1 && files[0].mode === 0o600,
          JSON.stringify(files));
}

async function sixtyFramesASecond() {
    const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK']).toString());
    const startPuts = await value(() => window.__probe.puts);
    const startTicks = browserTicks(driver.pids());
    const started = Date.now();
    await sleep(10000);
    const puts = await value(() => window.__probe.puts);
    const seconds = (Date.now() - started) / 1000;
    const cpu = (browserTicks(driver.pids()) - startTicks) / ticksPerSecond / seconds;
    const fps = (puts - startPuts) / seconds;
    check('about 60 frames a second over 10 s', fps > 57 && fps < 61, `${fps.toFixed(2)} frames a second`);
    console.log(`info: ${facts.name} used ${(cpu * 100).toFixed(0)}% of a core while showing`);
}

async function hiddenPageKeepsTheMusic(audible) {
    await driver.hide();
    const hidden = await waitFor(() => document.visibilityState === 'hidden', 3000);
    await sleep(300);
    const putsHidden = await value(() => window.__probe.puts);
    let loud = 0;
    for (let i = 0; i < 10; ++i) {
        await sleep(200);
        if (await value(() => window.__probe.rms()) > 0) ++loud;
    }
    const putsLater = await value(() => window.__probe.puts);
    check('a hidden page presents no frames', hidden && putsLater === putsHidden,
          `${hidden ? 'hidden' : 'still visible'}, ${putsLater - putsHidden} frames`);
    skipOrCheck(audible, 'a hidden page keeps the music playing', loud >= 9, `${loud} of 10 samples above 0`);
    await driver.show();
    await sleep(1000);
    const putsBack = await value(() => window.__probe.puts);
    check('visible again, the show goes on', putsBack - putsLater > 30, `${putsBack - putsLater} frames in 1 s`);
}

// The press, the fade of 128 frames and the end screen with the music gone.
async function endsThroughTheFade(press, label, audible) {
    await driver.evaluate(() => { window.__probe.pressAt = -1; });
    await press();
    const ended = await waitFor(() => document.getElementById('canvas').style.cursor === 'pointer', 10000);
    const seen = await value(() => ({puts: window.__probe.puts, pressAt: window.__probe.pressAt, light: window.__probe.light}));
    const from = seen.pressAt;
    // The 128 of the fade, after the frame that was waiting for the display if the
    // press came while it waited (it may come between a put and the next frame's
    // drawing, when the intro takes it at once); the end screen last.
    const frames = seen.puts - 1 - from;
    check(`${label} starts the fade and the end screen follows after 128 frames`, ended && (frames === 128 || frames === 129),
          `${frames} frames after the press`);
    const beforeFade = seen.light[from - 1], lastFade = seen.light[seen.puts - 2];
    check(`${label}: the fade darkens the picture to black`, lastFade < beforeFade * 0.05, `${lastFade} from ${beforeFade}`);
    await sleep(500);
    const rms = await value(() => window.__probe.rms());
    skipOrCheck(audible, `${label}: the music is gone at the end`, rms === 0, `rms ${rms}`);
    const files = await value(() => window.__probe.moduleFiles());
    check(`${label}: the module file is deleted at the end`, files.length === 0, JSON.stringify(files));
}

async function normalMode() {
    await visit();
    await startsOn({name: 'a click', send: () => driver.click()});
    const audible = await audioRuns();
    await musicFromTheEndOfTheOpening(audible);
    await sixtyFramesASecond();
    await hiddenPageKeepsTheMusic(audible);
    await endsThroughTheFade(() => driver.press('Escape'), 'Escape', audible);
    await driver.screenshot(path.join(workFolder, 'end.png'));
    // Watch again: a new run from the start, ended by a click in the show.
    const before = await value(() => window.__probe.puts);
    await driver.click();
    const again = await waitFor(n => window.__probe.puts > n + 300, 20000, before);
    check('the end screen\'s click shows the intro again', again);
    await driver.screenshot(path.join(workFolder, 'show.png'));
    await endsThroughTheFade(() => driver.click(), 'a click', audible);
}

// The gestures other than the click that the normal part starts with, a page each.
const gestures = [
    {name: 'Enter', send: () => driver.press('Enter')},
    {name: 'Space', send: () => driver.press(' ')},
    {name: 'a tap', operation: 'tap', pointer: 'touch', touchScreen: true, send: () => driver.tap()},
];
async function otherStarts() {
    for (const gesture of gestures) {
        if (gesture.operation && !driver[gesture.operation]) {
            skip(`${gesture.name} starts the show`, driver.cannot[gesture.operation]);
            continue;
        }
        await visit('', {touchScreen: gesture.touchScreen});
        await startsOn(gesture);
    }
}

// A file of the page's that does not come, by a reset connection or a 404, or comes
// cut short. Without the music's files the show starts on a click, silent, and one
// line says why; without a file the page needs it says it could not load its files
// and to reload, in a notice of its own over the picture. The page as served shows
// no notice. Nothing is left uncaught, but the browser's own error in a script cut short.
const failingFiles = [
    {how: 'abort', name: 'player.wasm', ends: 'silent'},
    {how: 'missing', name: 'player.wasm', ends: 'silent'},
    {how: 'abort', name: 'player-worklet.js', ends: 'silent'},
    {how: 'abort', name: 'page.js', ends: 'notice'},
    {how: 'missing', name: 'page.js', ends: 'notice'},
    {how: 'abort', name: 'marivane.js', ends: 'notice'},
    {how: 'missing', name: 'marivane.js', ends: 'notice'},
    {how: 'abort', name: 'marivane.wasm', ends: 'notice'},
    {how: 'truncated', name: 'page.js', ends: 'notice'},
    {how: 'truncated', name: 'marivane.js', ends: 'notice'},
    {how: 'none', ends: 'start'},
];
// The notice that says the files did not come, when one stands over the picture.
function loadNotice() {
    for (const element of document.querySelectorAll('body *')) {
        if (!/could not load its files/.test(element.textContent) || !/reload/i.test(element.textContent)) continue;
        const box = element.getBoundingClientRect();
        if (box.width === 0 || box.height === 0) continue;
        const top = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
        if (element.contains(top)) return element.textContent;
    }
    return '';
}
// The engine's own report of a script cut short, which a page cannot catch (Chromium's
// through puppeteer without the error's name, in words that depend on where the cut falls).
const chromiumSyntax = /Unexpected end of input|missing \) after argument list|Unexpected token|Invalid or unexpected token|Unterminated/;
const browsersOwn = text => part === 'files' && (/SyntaxError/.test(text) || chromiumSyntax.test(text));
const musicLines = () => window.__probe.infos.filter(text => /^marivane: (no music|the show goes on silent)/.test(text));

async function filesFail() {
    for (const file of failingFiles) {
        const label = file.name ? `${file.name} ${{abort: 'cut off', missing: 'missing', truncated: 'cut short'}[file.how]}`
            : 'every file there';
        await visit('', {}, file.name ? `/${file.how}/${file.name}` : '');
        if (file.ends === 'notice') {
            const said = await waitFor(loadNotice, 10000);
            check(`${label}: the page says it could not load its files and to reload`, said,
                  (await value(loadNotice)) || await value(() => document.body.innerText.trim() || 'a blank page'));
        } else {
            const started = await waitFor(() => window.__probe.puts >= 1, 10000);
            await driver.click();
            const showing = started && await waitFor(() => window.__probe.puts > 400, 20000);
            const heard = await value(() => window.__probe.levels.filter(([puts, rms]) => puts > 260 && rms > 0).length);
            const lines = await value(musicLines);
            if (file.ends === 'silent') {
                check(`${label}: a click starts the show, silent, and one line says why`,
                      showing && heard === 0 && lines.length === 1, `${lines.join(' | ') || 'no line'}, ${heard} samples heard`);
            }
            check(`${label}: no notice of files not loaded`, started && !await value(loadNotice));
        }
        const uncaught = (await value(() => window.__probe.errors)).filter(text => !browsersOwn(text));
        check(`${label}: nothing uncaught`, uncaught.length === 0, uncaught.slice(0, 3).join('; '));
    }
}

// The frame rate and its cost at the size of a desktop's screen; the rest as the tests did.
const parts = {
    'test-mode-60': {width: 800, height: 600, run: () => testModeMatchesTheCapture(1000000000, '60', 400)},
    'test-mode-ntsc': {width: 800, height: 600, run: async () => {
        await testModeMatchesTheCapture(1700000123, '60000/1001', 300);
        await testModeMatchesTheCapture(1700000123, '12.5', 150);
        await ratesAsTheCaptureTakesThem();
    }},
    'starts': {width: 800, height: 600, run: otherStarts},
    'normal': {width: 1280, height: 1024, run: normalMode},
    'files': {width: 800, height: 600, run: filesFail},
};
try {
    if (!parts[part]) throw new Error(`no part ${part}: ${Object.keys(parts).join(', ')}`);
    driver = await launch(engine, {width: parts[part].width, height: parts[part].height, logFolder: workFolder});
    await parts[part].run();
    await leavePage();
} catch (error) {
    check('the run went through', false, String(error && error.stack || error));
} finally {
    if (driver) await driver.close();
}
// Chromium's advice on reading a canvas back often is about the probe's hashing.
const probesOwn = /^console: Canvas2D: Multiple readback operations/;
// Where the server fails files, Chromium's own line for each load that failed.
const failedLoad = /^console: Failed to load resource: /;
const expected = text => probesOwn.test(text) || (part === 'files' && failedLoad.test(text)) || browsersOwn(text);
errors.push(...(driver ? driver.driverErrors() : []));
const faults = errors.filter(text => !expected(text));
check('no page errors or warnings', faults.length === 0, faults.slice(0, 5).join('; '));
finish();
