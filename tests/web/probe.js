// The tests' view into the page, the first script of the probed copy of the site (so
// every engine loads it the same way, before the page's own): every picture put on
// the canvas is counted and, when asked, read back from the canvas; the worklet's node
// feeds an analyser; audio contexts are counted; presses are noted with the frame they
// came at; errors, warnings and information lines are kept, as not every driver
// reports the console.
'use strict';

(() => {
    const state = {
        puts: 0, hashing: false, hashes: [], light: [], pressAt: -1, contexts: 0, context: null,
        node: null, analyser: null, module: null, levels: [], errors: [], infos: [], pointers: [],
    };
    window.__probe = state;

    const record = text => state.errors.push(String(text).slice(0, 300));
    window.addEventListener('error', event => record(`page error: ${event.message}`));
    window.addEventListener('unhandledrejection', event => record(`unhandled rejection: ${event.reason}`));
    for (const level of ['error', 'warn']) {
        const original = console[level];
        console[level] = function (...args) {
            record(`console.${level}: ${args.join(' ')}`);
            return original.apply(this, args);
        };
    }
    // What the page says of itself, as one line each.
    const info = console.info;
    console.info = function (...args) {
        state.infos.push(args.join(' '));
        return info.apply(this, args);
    };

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

    // Both names a page may make its context with.
    for (const name of ['AudioContext', 'webkitAudioContext']) {
        const Context = window[name];
        if (!Context) continue;
        window[name] = class extends Context {
            constructor(...args) {
                super(...args);
                ++state.contexts;
                state.context = this;
            }
        };
    }
    const Node = window.AudioWorkletNode;
    if (Node) {
        window.AudioWorkletNode = class extends Node {
            constructor(...args) {
                super(...args);
                state.node = this;
                state.analyser = this.context.createAnalyser();
                state.analyser.fftSize = 2048;
                this.connect(state.analyser);
            }
        };
    }
    state.audioState = () => (state.context ? state.context.state : 'none');
    state.rms = () => {
        if (!state.analyser) return 0;
        const samples = new Float32Array(state.analyser.fftSize);
        state.analyser.getFloatTimeDomainData(samples);
        let sum = 0;
        for (const s of samples) sum += s * s;
        return Math.sqrt(sum / samples.length);
    };
    // The level heard, sampled with the frame count it goes with.
    setInterval(() => state.levels.push([state.puts, state.rms()]), 50);

    // Where the press came, counted in frames: Escape, the left button or a finger.
    document.addEventListener('keydown', event => {
        if (event.key === 'Escape') state.pressAt = state.puts;
    }, true);
    document.addEventListener('pointerdown', event => {
        state.pointers.push(event.pointerType);
        if (event.button === 0) state.pressAt = state.puts;
    }, true);
})();
