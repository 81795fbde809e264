// The site as the build writes it, installable and describing itself: the web app
// manifest and the icons it names (sharp blow-ups of the picture maker's pixel
// art), the service worker's list and content version, the files the page's head
// points to, the credits page and what it links, and the preview still, a frame of
// the capture tool's. In a browser: a new build replaces the old copy, and a visit
// without a network loads the page from the worker and starts the show.
//
//   node site_test.mjs files FIXTURES SITE CMAKE MAKE_IMAGES CAPTURE START_TIME FPS FRAME
//   node site_test.mjs offline FIXTURES SITE CMAKE
// (FIXTURES: a folder for the test's files; offline serves a copy of SITE on a
// server of its own, builds it anew once, and ends the server before the last visit.)
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {check, finish} from './checks.mjs';
import {pngHeader, readPng} from './png.mjs';

const [part, fixtures, ...rest] = process.argv.slice(2);
const source = fileURLToPath(new URL('../..', import.meta.url));
const workFolder = path.join(fixtures, `site-${part}`);
fs.rmSync(workFolder, {recursive: true, force: true});
fs.mkdirSync(workFolder, {recursive: true});
const worker = 'service-worker.js';
const introBackground = '#0f0a64';

const sameBytes = (a, b) => a.length === b.length && a.every((value, i) => value === b[i]);

function checkManifest(site) {
    const manifest = JSON.parse(fs.readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));
    const expected = {
        name: 'Marivane', display: 'fullscreen', orientation: 'landscape', start_url: './', scope: './',
        background_color: introBackground, theme_color: introBackground,
    };
    const wrong = Object.entries(expected).filter(([key, value]) => manifest[key] !== value).map(([key]) => key);
    for (const key of ['short_name', 'description']) if (!manifest[key]) wrong.push(key);
    check('the manifest names the intro, full screen, landscape, in its colours', wrong.length === 0, wrong.join(', '));
    const icons = manifest.icons || [];
    const problems = icons.map(icon => {
        const file = path.join(site, icon.src);
        if (!fs.existsSync(file)) return `${icon.src} is missing`;
        const {width, height} = pngHeader(file);
        return `${width}x${height}` === icon.sizes && icon.type === 'image/png' ? null : `${icon.src} is ${width}x${height}`;
    }).filter(Boolean);
    const sizes = icons.map(icon => icon.sizes).sort().join(' ');
    check('the manifest\'s icons are PNGs of the sizes it gives', problems.length === 0 && sizes === '192x192 512x512',
          problems.join('; ') || sizes);
}

// Every pixel of a sharp blow-up is the drawn pixel of its block, transparent ones too.
function checkSharpIcons(site, makeImages) {
    const theme = path.join(workFolder, 'theme');
    execFileSync(makeImages, ['--icon-png', theme]);
    const art = readPng(path.join(theme, 'icon_32.png'));
    for (const size of [32, 192, 512]) {
        const icon = readPng(path.join(site, `icon_${size}.png`));
        const factor = size / art.width;
        let differing = 0;
        for (let y = 0; y < icon.height; ++y) {
            for (let x = 0; x < icon.width; ++x) {
                const at = 4 * (y * icon.width + x);
                const from = 4 * (Math.floor(y / factor) * art.width + Math.floor(x / factor));
                if (!sameBytes(icon.rgba.subarray(at, at + 4), art.rgba.subarray(from, from + 4))) ++differing;
            }
        }
        check(`icon_${size}.png is the 32-pixel art blown up ${factor} times, sharp`,
              icon.width === size && icon.height === size && differing === 0, `${differing} pixels differ`);
    }
}

function workerList(text) {
    const version = /const siteVersion = '([^']*)';/.exec(text)?.[1];
    const files = JSON.parse(/const siteFiles = (\[.*\]);/.exec(text)?.[1] || 'null');
    return {version, files};
}

// The build's own step writes a worker for copies of the site's files: the same
// files give the same worker; a byte changed in any of them, another version.
function writeWorker(cmake, files, folder) {
    execFileSync(cmake, [`-DSITE=${folder}`, `-DFILES=${files.join(',')}`,
                         `-DWORKER=${path.join(source, 'platform/web/page', worker)}`,
                         '-P', path.join(source, 'cmake/web/write_site.cmake')]);
    return fs.readFileSync(path.join(folder, worker), 'utf8');
}

function checkWorker(site, cmake) {
    const text = fs.readFileSync(path.join(site, worker), 'utf8');
    const {version, files} = workerList(text);
    const siteFiles = fs.readdirSync(site).filter(name => name !== worker).sort();
    const listed = Boolean(files) && files.slice().sort().join(' ') === siteFiles.join(' ');
    check('the worker caches every file of the site', listed,
          listed ? `${files.length} files` : `worker: ${files}; site: ${siteFiles}`);
    check('the worker carries a content version', /^[0-9a-f]{16}$/.test(version || '') && !text.includes('@'), version);
    if (!files) return;
    const copies = path.join(workFolder, 'copies');
    fs.mkdirSync(copies);
    const copied = files.map(name => {
        fs.copyFileSync(path.join(site, name), path.join(copies, name));
        return path.join(copies, name);
    });
    check('the same files give the same worker', writeWorker(cmake, copied, path.join(workFolder, 'same')) === text);
    const unchanged = [];
    for (const [i, file] of copied.entries()) {
        const bytes = fs.readFileSync(file);
        const changed = Buffer.from(bytes);
        changed[changed.length >> 1] ^= 1;
        fs.writeFileSync(file, changed);
        const written = path.join(workFolder, `changed-${i}`);
        const again = workerList(writeWorker(cmake, copied, written));
        fs.rmSync(written, {recursive: true});
        fs.writeFileSync(file, bytes);
        if (again.version === version) unchanged.push(files[i]);
    }
    check('a byte changed in any file changes the version', unchanged.length === 0,
          unchanged.length ? `not for ${unchanged}` : `${files.length} files changed in turn`);
}

// The head's <link> and <meta> tags as attribute maps.
function headTags(site) {
    const html = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
    const head = /<head>([\s\S]*?)<\/head>/.exec(html)[1];
    return [...head.matchAll(/<(link|meta|script)\b([^>]*)>/g)].map(([, tag, attributes]) => {
        const map = {tag};
        for (const [, name, value] of attributes.matchAll(/([a-z:-]+)="([^"]*)"/g)) map[name] = value;
        return map;
    });
}

function checkHead(site) {
    const tags = headTags(site);
    const meta = key => tags.find(tag => tag.tag === 'meta' && (tag.name === key || tag.property === key))?.content;
    const link = rel => tags.find(tag => tag.tag === 'link' && tag.rel === rel)?.href;
    const preview = pngHeader(path.join(site, 'preview.png'));
    const expected = [
        ['favicon', link('icon'), 'icon_32.png'],
        ['manifest', link('manifest'), 'manifest.webmanifest'],
        ['apple-touch-icon', link('apple-touch-icon'), 'icon_192.png'],
        ['theme-color', meta('theme-color'), introBackground],
        ['og:type', meta('og:type'), 'website'],
        ['og:title', meta('og:title'), 'Marivane'],
        ['og:image', meta('og:image'), 'preview.png'],
        ['og:image:width', meta('og:image:width'), String(preview.width)],
        ['og:image:height', meta('og:image:height'), String(preview.height)],
        ['twitter:card', meta('twitter:card'), 'summary_large_image'],
    ];
    const wrong = expected.filter(([, found, wanted]) => found !== wanted).map(([name, found]) => `${name}: ${found}`);
    for (const key of ['description', 'og:description']) if (!meta(key)) wrong.push(`${key}: none`);
    check('the head names the icons, the manifest, the colour, a description and the preview',
          wrong.length === 0, wrong.join('; '));
    const addresses = tags.flatMap(tag => [tag.href, tag.src, tag.property === 'og:image' ? tag.content : null])
        .filter(Boolean);
    const missing = addresses.filter(address => /^[a-z]+:/.test(address) || !fs.existsSync(path.join(site, address)));
    check('every file the head points to is in the site', addresses.length > 0 && missing.length === 0,
          missing.join(', ') || `${addresses.length} files`);
}

function checkPreview(site, capture, startTime, fps, frame) {
    const frames = path.join(workFolder, 'frames');
    execFileSync(capture, ['--start-time', startTime, '--fps', fps, '--frames', frame, '--out', frames],
                 {stdio: ['ignore', 'ignore', 'inherit']});
    const expected = readPng(path.join(frames, `frame_${frame.padStart(6, '0')}.png`));
    const preview = readPng(path.join(site, 'preview.png'));
    fs.rmSync(frames, {recursive: true, force: true});
    check(`the preview is frame ${frame} of the capture from ${startTime}`,
          preview.width === expected.width && preview.height === expected.height && sameBytes(preview.rgba, expected.rgba));
}

// The credits page links the intro's licence, the notices and the page, each a file of the site.
function checkCredits(site) {
    const credits = path.join(site, 'credits.html');
    const links = fs.existsSync(credits) ?
        [...fs.readFileSync(credits, 'utf8').matchAll(/href="([^"]+)"/g)].map(([, href]) => href) : [];
    const wanted = ['index.html', 'LICENSE.txt', 'THIRD-PARTY-NOTICES.txt'];
    const missing = wanted.filter(name => !links.includes(name) || !fs.existsSync(path.join(site, name)));
    check('credits.html links the page, the licence and the notices, all in the site', links.length > 0 &&
          missing.length === 0, links.length ? `missing: ${missing}` : 'no credits.html');
}

function files([site, cmake, makeImages, capture, startTime, fps, frame]) {
    checkManifest(site);
    checkSharpIcons(site, makeImages);
    checkWorker(site, cmake);
    checkHead(site);
    checkCredits(site);
    checkPreview(site, capture, startTime, fps, frame);
}

// The web checks' server (server.sh) for this test alone: ended, the site is gone
// for the worker as well as for the page.
function server(command, site) {
    execFileSync('bash', [path.join(source, 'tests/web/server.sh'), command, workFolder, ...(site ? [site] : [])],
                 {stdio: ['ignore', 'ignore', 'inherit']});
}

async function openPage(browser, address, problems) {
    const page = await browser.newPage();
    await page.setViewport({width: 800, height: 600});
    page.on('pageerror', error => problems.push(`page error: ${error.message}`));
    // console.warn's messages are of the type 'warn' to puppeteer.
    page.on('console', message => {
        if (['error', 'warn'].includes(message.type())) problems.push(`console: ${message.text()}`);
    });
    await page.evaluateOnNewDocument(() => {
        window.__puts = 0;
        const put = CanvasRenderingContext2D.prototype.putImageData;
        CanvasRenderingContext2D.prototype.putImageData = function (...args) {
            ++window.__puts;
            return put.apply(this, args);
        };
    });
    await page.goto(address, {waitUntil: 'load'});
    return page;
}

const cacheNames = page => page.evaluate(() => caches.keys());

// A second build of the served copy, its page script changed: the worker's update
// takes over and leaves only the new build's cache.
async function newBuildReplacesTheOld(page, served, cmake) {
    const build = path.join(workFolder, 'build-2');
    fs.mkdirSync(build);
    const files = workerList(fs.readFileSync(path.join(served, worker), 'utf8')).files.map(name => {
        fs.copyFileSync(path.join(served, name), path.join(build, name));
        return path.join(build, name);
    });
    fs.appendFileSync(path.join(build, 'page.js'), '// build 2\n');
    const version = workerList(writeWorker(cmake, files, served)).version;
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then(registration => registration.update()));
    const replaced = await page.waitForFunction(
        ending => caches.keys().then(names => names.length === 1 && names[0].endsWith(` ${ending}`)),
        {timeout: 60000}, version).then(() => true, () => false);
    check('a new build\'s worker takes over and deletes the old copy', replaced, (await cacheNames(page)).join(', '));
}

// First visit online, until the worker controls the page, and a new build; then
// with the server ended and the page offline, a reload comes from the worker, with
// the new build's files, and a click starts the show (the picture moves).
async function offline([site, cmake]) {
    const {launchChromium} = await import('./engines.mjs');
    const served = path.join(workFolder, 'site');
    fs.cpSync(site, served, {recursive: true});
    // An hour old: the server's Last-Modified counts seconds, and the new build comes within one.
    const earlier = new Date(Date.now() - 3600 * 1000);
    for (const name of fs.readdirSync(served)) fs.utimesSync(path.join(served, name), earlier, earlier);
    server('start', served);
    const port = fs.readFileSync(path.join(workFolder, 'server.port'), 'utf8').trim();
    const browser = await launchChromium();
    const problems = [];
    try {
        const page = await openPage(browser, `http://127.0.0.1:${port}/index.html?start-time=1700000000&fps=60`, problems);
        await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller !== null,
                                   {timeout: 60000});
        check('the first visit installs the worker, which takes the page over', true, (await cacheNames(page)).join(', '));
        await newBuildReplacesTheOld(page, served, cmake);
        server('stop');
        await page.setOfflineMode(true);
        const notFromTheWorker = [];
        page.on('requestfailed', request => notFromTheWorker.push(`${request.url()} failed`));
        page.on('response', response => {
            if (!response.fromServiceWorker()) notFromTheWorker.push(response.url());
        });
        const reloaded = await page.reload({waitUntil: 'load'});
        check('offline, the reload comes from the worker', reloaded && reloaded.ok() && reloaded.fromServiceWorker());
        const script = await page.evaluate(() => fetch('page.js').then(response => response.text()));
        check('offline, the files are the new build\'s', script.endsWith('// build 2\n'));
        // The start screen is the first picture put on the canvas; the show, the ones after the click.
        const puts = () => page.evaluate(() => window.__puts);
        const waitForPuts = async (count, tries) => {
            for (let i = 0; i < tries && await puts() < count; ++i) await new Promise(resolve => setTimeout(resolve, 100));
            return await puts() >= count;
        };
        const started = await waitForPuts(1, 300);
        await page.click('#canvas');
        const moving = started && await waitForPuts(120, 600);
        check('offline, the click starts the show', moving);
        check('offline, every file comes from the worker', notFromTheWorker.length === 0, notFromTheWorker.join(', '));
        const message = await page.$eval('#message', box => box.hidden ? '' : box.textContent);
        check('offline, the page shows no message', message === '', message);
    } finally {
        await browser.close();
        server('stop');
    }
    check('no page errors or warnings', problems.length === 0, problems.slice(0, 5).join('; '));
}

try {
    if (part === 'files') files(rest);
    else if (part === 'offline') await offline(rest);
    else throw new Error(`no part ${part}: files, offline`);
} catch (error) {
    check('the run went through', false, String(error && error.stack || error));
}
finish();
