// The page around the intro: the start screen, whose click may start the sound;
// the audio worklet that plays the music; the run of the intro; the end screen and
// a new run on the next click. With ?start-time=T&fps=F in the address the intro's
// clocks follow the capture tool's rule (test mode), so that frame k here is frame k
// of marivane-capture --start-time T --fps F.
'use strict';

(() => {
    const canvas = document.getElementById('canvas');
    const messageBox = document.getElementById('message');
    const query = new URLSearchParams(location.search);

    // As the capture tool takes them: a whole number, N/D, or an NTSC decimal.
    const ntscRates = {'59.94': [60000, 1001], '29.97': [30000, 1001], '23.976': [24000, 1001]};
    function parseRate(text) {
        if (ntscRates[text]) return ntscRates[text];
        const match = /^([0-9]{1,7})(?:\/([0-9]{1,7}))?$/.exec(text);
        if (!match) return null;
        const rate = [Number(match[1]), Number(match[2] || 1)];
        return rate[0] > 0 && rate[1] > 0 && rate[0] / rate[1] <= 1000 ? rate : null;
    }

    function testClock() {
        if (!query.has('start-time') && !query.has('fps')) return null;
        const startText = query.get('start-time') || '0';
        const rate = parseRate(query.get('fps') || '60');
        if (!/^[0-9]{1,12}$/.test(startText) || !rate) throw new Error('test mode takes ?start-time=SECONDS&fps=RATE');
        return {start: Number(startText), rate: rate};
    }

    function showMessage(caption, text) {
        messageBox.textContent = caption + '\n' + text;
        messageBox.hidden = false;
    }

    const program = WebAssembly.compileStreaming
        ? WebAssembly.compileStreaming(fetch('marivane.wasm'))
        : fetch('marivane.wasm').then(response => response.arrayBuffer()).then(bytes => WebAssembly.compile(bytes));
    const playerBytes = fetch('player.wasm').then(response => response.arrayBuffer());

    // What the intro's sound system talks to; silent until the worklet is there.
    const audio = {
        context: null,
        node: null,
        level: 64,
        start() {
            const Context = window.AudioContext || window.webkitAudioContext;
            if (!Context || audio.context) return Promise.resolve();
            // Made within the click: browsers let a page sound only after a gesture.
            audio.context = new Context({sampleRate: 44100, latencyHint: 'playback'});
            const resumed = audio.context.resume();
            return audio.context.audioWorklet.addModule('player-worklet.js')
                .then(() => playerBytes)
                .then(bytes => {
                    audio.node = new AudioWorkletNode(audio.context, 'marivane-player', {
                        numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2],
                        processorOptions: {player: bytes},
                    });
                    audio.node.port.onmessage = event => {
                        if (event.data.type === 'error') console.warn('marivane: no music: ' + event.data.text);
                    };
                    audio.node.connect(audio.context.destination);
                    audio.volume(audio.level);
                    return resumed;
                })
                .catch(error => console.warn('marivane: no music: ' + error));
        },
        play(bytes, loop) {
            if (audio.node) audio.node.port.postMessage({type: 'play', bytes: bytes, loop: loop}, [bytes.buffer]);
        },
        stop() {
            if (audio.node) audio.node.port.postMessage({type: 'stop'});
        },
        volume(level) {
            audio.level = level;
            if (audio.node) audio.node.parameters.get('volume').setValueAtTime(level, audio.context.currentTime);
        },
    };

    let state = 'loading';

    // A fresh instance for every run: the intro starts from its first state each time.
    function instance() {
        return createMarivane({
            canvas: canvas,
            instantiateWasm(imports, receive) {
                program.then(module => WebAssembly.instantiate(module, imports).then(made => receive(made, module)))
                    .catch(error => showMessage('Marivane', 'The intro cannot start: ' + error));
                return {};
            },
            marivaneAudio: audio,
            marivaneMessageBox: showMessage,
            marivaneEnded() {
                canvas.style.cursor = 'pointer';
                state = 'ended';
            },
            print: text => console.log(text),
            printErr: text => console.warn(text),
        });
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
        });
    }

    function run(module) {
        if (clock) module._web_set_test_clock(clock.start, clock.rate[0], clock.rate[1]);
        module.callMain([]);
    }

    function begin() {
        if (state === 'start') {
            state = 'running';
            Promise.all([next, audio.start()]).then(([module]) => run(module));
        } else if (state === 'ended') {
            state = 'running';
            instance().then(run);
        }
    }

    canvas.addEventListener('click', begin);
    document.addEventListener('keydown', event => {
        if ((event.key === 'Enter' || event.key === ' ') && (state === 'start' || state === 'ended')) {
            event.preventDefault();
            begin();
        }
    });
})();
