// The music player on the audio thread: the worklet runs libxmp in a WebAssembly
// instance of its own, so the music is mixed while the page is hidden too. The
// page sends what to play; the volume (0 to 64) is the node's one parameter. A
// worklet's script is a module: the player's checks in Node import its exports.

export const blockFrames = 128;

// The player reads no files: the system calls its C library brings along only fail.
export function failingImports(module) {
    const imports = {};
    for (const entry of WebAssembly.Module.imports(module)) {
        if (entry.kind !== 'function') continue;
        const failure = entry.module === 'env' ? -52 : 52; // ENOSYS
        (imports[entry.module] = imports[entry.module] || {})[entry.name] = () => failure;
    }
    return imports;
}

class MarivanePlayer extends AudioWorkletProcessor {
    static get parameterDescriptors() {
        return [{name: 'volume', defaultValue: 64, minValue: 0, maxValue: 64, automationRate: 'k-rate'}];
    }

    constructor(options) {
        super();
        this.player = null;
        this.samples = null;
        this.playing = false;
        this.waiting = [];
        this.port.onmessage = event => this.receive(event.data);
        WebAssembly.compile(options.processorOptions.player)
            .then(module => WebAssembly.instantiate(module, failingImports(module)))
            .then(instance => {
                this.player = instance.exports;
                this.player._initialize();
                const waiting = this.waiting;
                this.waiting = [];
                waiting.forEach(message => this.receive(message));
            })
            .catch(error => this.port.postMessage({type: 'error', text: String(error)}));
    }

    receive(message) {
        if (!this.player) {
            this.waiting.push(message);
            return;
        }
        if (message.type === 'play') this.play(message.bytes, message.loop, message.from || 0);
        if (message.type === 'seek' && this.playing) this.player.player_seek(Math.round(message.to));
        if (message.type === 'stop') {
            this.player.player_stop();
            this.playing = false;
        }
    }

    // From `from` milliseconds into the tune: sound that started late joins it there.
    play(bytes, loop, from) {
        const player = this.player;
        const at = player.player_alloc(bytes.length);
        if (!at) return;
        new Uint8Array(player.memory.buffer, at, bytes.length).set(bytes);
        const loaded = player.player_load(at, bytes.length);
        player.player_dealloc(at);
        this.playing = loaded !== 0 && player.player_start(loop ? 1 : 0) !== 0;
        if (this.playing && from > 0) player.player_seek(Math.round(from));
        this.port.postMessage({type: 'playing', playing: this.playing});
    }

    process(inputs, outputs, parameters) {
        const output = outputs[0];
        if (!this.playing || !output || output.length === 0) return true;
        const left = output[0];
        const right = output.length > 1 ? output[1] : null;
        const frames = Math.min(left.length, blockFrames * 8);
        const at = this.player.player_mix(frames, Math.round(parameters.volume[0]));
        // The player's memory never grows: one view of its block serves every call.
        if (!this.samples || this.samples.byteOffset !== at || this.samples.buffer !== this.player.memory.buffer)
            this.samples = new Int16Array(this.player.memory.buffer, at, blockFrames * 8 * 2);
        const samples = this.samples;
        for (let i = 0; i < frames; ++i) {
            left[i] = samples[2 * i] / 32768;
            if (right) right[i] = samples[2 * i + 1] / 32768;
        }
        return true;
    }
}

registerProcessor('marivane-player', MarivanePlayer);
