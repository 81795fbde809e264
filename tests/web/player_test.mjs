// The worklet's music player (player.wasm) in Node, instantiated by the shipped
// worklet's own code beside it:
// our module sounds; modules found by fuzzing, which libxmp would play for ever
// without a sample, mix as silence at once instead of holding the audio thread.
//
// node player_test.mjs PLAYER_WASM REPOSITORY
import fs from 'node:fs';
import path from 'node:path';
import {check, finish} from './checks.mjs';

const [playerPath, repository] = process.argv.slice(2);
const rate = 44100;

// The worklet's scope gives it these two; a data: address loads it as the module it
// is in any Node.
globalThis.AudioWorkletProcessor = class {};
globalThis.registerProcessor = () => {};
const worklet = fs.readFileSync(path.join(path.dirname(playerPath), 'player-worklet.js'));
const {blockFrames, failingImports} = await import('data:text/javascript;base64,' + worklet.toString('base64'));

const module = await WebAssembly.compile(fs.readFileSync(playerPath));

// Ten seconds in the worklet's blocks, looping as the show does, in a player of its
// own as on the page: the loudest sample and how long the mixing took.
async function play(bytes) {
    const player = (await WebAssembly.instantiate(module, failingImports(module))).exports;
    player._initialize();
    const at = player.player_alloc(bytes.length);
    new Uint8Array(player.memory.buffer, at, bytes.length).set(bytes);
    const loaded = player.player_load(at, bytes.length) !== 0;
    player.player_dealloc(at);
    const started = loaded && player.player_start(1) !== 0;
    let loudest = 0;
    const began = process.hrtime.bigint();
    for (let mixed = 0; mixed < 10 * rate; mixed += blockFrames) {
        const samples = new Int16Array(player.memory.buffer, player.player_mix(blockFrames, 64), blockFrames * 2);
        for (const sample of samples) loudest = Math.max(loudest, Math.abs(sample));
    }
    const seconds = Number(process.hrtime.bigint() - began) / 1e9;
    return {started, loudest, seconds};
}

const music = await play(fs.readFileSync(path.join(repository, 'resources', 'music.xm')));
check('our module plays and sounds', music.started && music.loudest > 1000, `loudest ${music.loudest}`);

const found = path.join(repository, 'tests', 'fuzz', 'regressions', 'fuzz_module_file');
for (const name of fs.readdirSync(found).sort()) {
    const result = await play(fs.readFileSync(path.join(found, name)));
    // A module that loops in libxmp never gets here; the bound is for one that is merely slow.
    check(`${name}: ten seconds mixed at once`, result.seconds < 5, `${result.seconds.toFixed(3)} s`);
    check(`${name}: silence`, result.loudest === 0, `loudest ${result.loudest}, ${result.started ? "playing" : "refused"}`);
}

finish();
