// The page around the intro: the start screen, whose click or tap may start the
// sound (and full screen); the audio worklet that plays the music; the run of the
// intro; the end screen and a new run on the next click. With ?start-time=T&fps=F in the address the intro's
// clocks follow the capture tool's rule (test mode), so that frame k here is frame k
// of marivane-capture --start-time T --fps F.
'use strict';

(() => {
    const canvas = document.getElementById('canvas');
    const messageBox = document.getElementById('message');
    const fullScreenButton = document.getElementById('fullscreen');
    const creditsLink = document.getElementById('credits');
    // A phone or tablet: its screens say TAP, and the start tap takes the full screen.
    const touchDevice = matchMedia('(pointer: coarse)').matches ||
        (navigator.maxTouchPoints > 0 && !matchMedia('(any-pointer: fine)').matches);
    const query = new URLSearchParams(location.search);

    // The rate's text goes to the intro, which reads it by the capture tool's rule.
    const testModeUsage = 'test mode takes ?start-time=SECONDS&fps=RATE';
    function testClock() {
        if (!query.has('start-time') && !query.has('fps')) return null;
        const startText = query.get('start-time') || '0';
        if (!/^[0-9]{1,12}$/.test(startText)) throw new Error(testModeUsage);
        return {start: Number(startText), fps: query.get('fps') || '60'};
    }

    // Every fresh instance of the intro gets the test clock before it runs.
    function withTestClock(module) {
        if (clock && !module.ccall('web_set_test_clock', 'number', ['number', 'string'], [clock.start, clock.fps]))
            throw new Error(testModeUsage);
        return module;
    }

    function showMessage(caption, text) {
        messageBox.textContent = caption + '\n' + text;
        messageBox.hidden = false;
    }

    // The notice index.html has for files that did not come, with the reason on the console.
    function filesMissing(error) {
        console.info('marivane: could not load the intro: ' + error);
        document.getElementById('unloaded').hidden = false;
    }

    // Browsers load no WebAssembly from files: say how to serve the folder instead.
    if (location.protocol === 'file:') {
        const folder = decodeURIComponent(location.pathname.replace(/\/[^/]*$/, '')) || '.';
        showMessage('Marivane', 'The intro runs from a web server, not from a file.\n' +
                    'Serve this folder over HTTP, for example with\n' +
                    `python3 -m http.server --directory '${folder}' 8000\n` +
                    'and open http://localhost:8000/');
        window.marivanePageStarted = true;
        return;
    }
    // marivane.js did not come or failed as it started: index.html's notice says so.
    if (typeof createMarivane !== 'function') return;

    // A file that does not come (an error status, a broken connection) is a rejection
    // that waits until the file is used, and is handled there, never uncaught.
    function fetched(name) {
        return fetch(name).then(response => {
            if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
            return response;
        });
    }
    function waiting(promise) {
        promise.catch(() => {});
        return promise;
    }
    const program = waiting(WebAssembly.compileStreaming
        ? WebAssembly.compileStreaming(fetched('marivane.wasm'))
        : fetched('marivane.wasm').then(response => response.arrayBuffer()).then(bytes => WebAssembly.compile(bytes)));
    const playerBytes = waiting(fetched('player.wasm').then(response => response.arrayBuffer()));

    // What the intro's sound system talks to. The music it asks for is kept until
    // the worklet is there and the context runs; sound that comes late joins the
    // tune where it would be by then.
    const audio = {
        context: null,
        node: null,
        failed: false, // no music this visit, said where it failed
        level: 64,
        tune: null, // {bytes, loop, at}: what plays, and since when
        start() {
            const Context = window.AudioContext || window.webkitAudioContext;
            if (!Context || audio.context) return Promise.resolve();
            // Made within the gesture: browsers let a page sound only after one.
            audio.context = new Context({sampleRate: 44100, latencyHint: 'playback'});
            const resumed = audio.context.resume();
            audio.context.onstatechange = () => {
                if (audio.context.state === 'running') audio.rejoin();
            };
            return audio.context.audioWorklet.addModule('player-worklet.js')
                .then(() => playerBytes)
                .then(bytes => {
                    audio.node = new AudioWorkletNode(audio.context, 'marivane-player', {
                        numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2],
                        processorOptions: {player: bytes},
                    });
                    audio.node.port.onmessage = event => {
                        if (event.data.type === 'error') console.info('marivane: no music: ' + event.data.text);
                    };
                    audio.node.connect(audio.context.destination);
                    audio.volume(audio.level);
                    if (audio.tune) audio.send(audio.tune);
                    return resumed;
                })
                .catch(error => {
                    audio.failed = true;
                    console.info('marivane: no music: ' + error);
                });
        },
        // Into the tune by the time it has been playing.
        send(tune) {
            const from = audio.context.state === 'running' ? performance.now() - tune.at : 0;
            audio.node.port.postMessage({type: 'play', bytes: tune.bytes, loop: tune.loop, from: from});
        },
        rejoin() {
            if (audio.node && audio.tune) audio.node.port.postMessage({type: 'seek', to: performance.now() - audio.tune.at});
        },
        play(bytes, loop) {
            audio.tune = {bytes: bytes, loop: loop, at: performance.now()};
            if (audio.node) audio.send(audio.tune);
        },
        stop() {
            audio.tune = null;
            if (audio.node) audio.node.port.postMessage({type: 'stop'});
        },
        volume(level) {
            audio.level = level;
            if (audio.node) audio.node.parameters.get('volume').setValueAtTime(level, audio.context.currentTime);
        },
    };

    // The show goes on at the gesture whatever the sound does: a context that is not
    // running a second later leaves it silent until it does (said once: music that
    // failed has said why already).
    const soundWait = 1000;
    function soundOrSilence() {
        let timer = 0;
        const late = new Promise(resolve => { timer = setTimeout(resolve, soundWait); });
        return Promise.race([audio.start(), late]).then(() => {
            clearTimeout(timer);
            const state = audio.context ? audio.context.state : 'missing';
            if (state !== 'running' && !audio.failed)
                console.info(`marivane: the show goes on silent: the audio context is ${state}; the music joins if it starts`);
        });
    }

    // The picture as large as the screen; the standard interface, else WebKit's prefixed one.
    const fullScreen = {
        available: () => Boolean(document.fullscreenEnabled || document.webkitFullscreenEnabled),
        active: () => Boolean(document.fullscreenElement || document.webkitFullscreenElement),
        enter() {
            const root = document.documentElement;
            const request = root.requestFullscreen || root.webkitRequestFullscreen;
            if (!request || fullScreen.active()) return;
            try {
                const made = request.call(root, {navigationUI: 'hide'});
                if (made && made.catch) made.catch(error => console.info('marivane: no full screen: ' + error.message));
            } catch (error) {
                console.info('marivane: no full screen: ' + error.message);
            }
        },
        leave() {
            const exit = document.exitFullscreen || document.webkitExitFullscreen;
            if (!exit || !fullScreen.active()) return;
            const left = exit.call(document);
            if (left && left.catch) left.catch(() => {});
        },
        toggle: () => (fullScreen.active() ? fullScreen.leave() : fullScreen.enter()),
    };

    // The screen stays awake while the show runs and the page is seen.
    const wake = {
        wanted: false,
        lock: null,
        hold() {
            wake.wanted = true;
            wake.take();
        },
        take() {
            if (!navigator.wakeLock || wake.lock || document.visibilityState !== 'visible') return;
            wake.lock = navigator.wakeLock.request('screen').then(sentinel => {
                if (!wake.wanted) sentinel.release();
                return sentinel;
            }, error => {
                console.info('marivane: the screen may dim: ' + error.message);
                wake.lock = null;
                return null;
            });
        },
        drop() {
            const lock = wake.lock;
            wake.lock = null;
            if (lock) lock.then(sentinel => sentinel && !sentinel.released && sentinel.release());
        },
        release() {
            wake.wanted = false;
            wake.drop();
        },
    };
    document.addEventListener('visibilitychange', () => {
        if (document.visibilityState === 'visible' && wake.wanted) wake.take();
        else wake.drop();
    });

    let state = 'loading';

    function showControls(shown) {
        fullScreenButton.hidden = !shown || !fullScreen.available() || fullScreen.active();
        creditsLink.hidden = !shown;
    }

    // A fresh instance for every run: the intro starts from its first state each time.
    function instance() {
        return createMarivane({
            canvas: canvas,
            instantiateWasm(imports, receive) {
                program.then(module => WebAssembly.instantiate(module, imports).then(made => receive(made, module))
                    .catch(error => showMessage('Marivane', 'The intro cannot start: ' + error)), filesMissing);
                return {};
            },
            marivaneAudio: audio,
            marivaneTouch: touchDevice,
            marivaneMessageBox: showMessage,
            marivaneEnded() {
                canvas.style.cursor = 'pointer';
                wake.release();
                state = 'ended';
                showControls(true);
            },
            print: text => console.log(text),
            printErr: text => console.warn(text),
        }).then(withTestClock);
    }

    let clock = null;
    let next = null;
    try {
        clock = testClock();
        next = instance();
    } catch (error) {
        showMessage('Marivane', String(error.message || error));
    }

    if (next) {
        next.then(module => {
            module._web_draw_screen(0);
            state = 'start';
            showControls(true);
        }, error => showMessage('Marivane', String(error.message || error)));
    }

    function run(module) {
        module.callMain([]);
    }

    // The gesture that starts a run, asking for the full screen first where wanted.
    function begin(withFullScreen) {
        if (state !== 'start' && state !== 'ended') return;
        if (withFullScreen) fullScreen.enter();
        showControls(false);
        wake.hold();
        const ready = state === 'start' ? next : instance();
        state = 'running';
        Promise.all([ready, soundOrSilence()]).then(([module]) => run(module));
    }

    canvas.addEventListener('click', () => begin(false));
    // A tap: taken whole, so no mouse events, zoom or menu follow; WebKit lets the
    // sound start only here.
    canvas.addEventListener('touchend', event => {
        if (state !== 'start' && state !== 'ended') return;
        event.preventDefault();
        begin(touchDevice);
    });
    fullScreenButton.addEventListener('click', () => begin(true));
    canvas.addEventListener('contextmenu', event => event.preventDefault());
    document.addEventListener('fullscreenchange', () => showControls(state === 'start' || state === 'ended'));
    document.addEventListener('webkitfullscreenchange', () => showControls(state === 'start' || state === 'ended'));

    // Escape in full screen leaves it, as the browser does, and does not end the show:
    // taken before the intro's own listener sees it.
    window.addEventListener('keydown', event => {
        if (event.key === 'Escape' && fullScreen.active()) {
            event.stopPropagation();
            event.preventDefault();
            fullScreen.leave();
        }
    }, true);
    document.addEventListener('keydown', event => {
        if (event.altKey || event.ctrlKey || event.metaKey) return;
        if (event.key === 'f' || event.key === 'F') {
            event.preventDefault();
            fullScreen.toggle();
        } else if ((event.key === 'Enter' || event.key === ' ') && !['BUTTON', 'A'].includes(event.target.tagName) &&
                   (state === 'start' || state === 'ended')) {
            event.preventDefault();
            begin(false);
        }
    });
    // Set up: from here the page speaks for itself (index.html's notice is for a page that never got here).
    window.marivanePageStarted = true;
})();
