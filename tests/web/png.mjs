// The PNGs the build writes, decoded to RGBA: 8-bit palette (the capture tool's
// frames) and 8-bit RGBA (the picture maker's icons), not interlaced.
import fs from 'node:fs';
import zlib from 'node:zlib';

function chunks(bytes) {
    const found = [];
    for (let at = 8; at < bytes.length;) {
        const length = bytes.readUInt32BE(at);
        found.push({type: bytes.toString('latin1', at + 4, at + 8), body: bytes.subarray(at + 8, at + 8 + length)});
        at += 12 + length;
    }
    return found;
}

// The header alone: {width, height, depth, colourType}.
export function pngHeader(file) {
    const bytes = fs.readFileSync(file);
    if (bytes.toString('latin1', 1, 4) !== 'PNG') throw new Error(`${file}: not a PNG`);
    const header = chunks(bytes).find(chunk => chunk.type === 'IHDR').body;
    return {width: header.readUInt32BE(0), height: header.readUInt32BE(4), depth: header[8], colourType: header[9]};
}

function paeth(left, up, corner) {
    const p = left + up - corner, pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - corner);
    return pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
}

// Undoes the row filters: bytes of each row, bpp bytes a pixel.
function unfilter(data, width, height, bpp) {
    const stride = width * bpp;
    const out = new Uint8Array(stride * height);
    for (let y = 0; y < height; ++y) {
        const filter = data[y * (stride + 1)];
        for (let x = 0; x < stride; ++x) {
            const raw = data[y * (stride + 1) + 1 + x];
            const left = x >= bpp ? out[y * stride + x - bpp] : 0;
            const up = y > 0 ? out[(y - 1) * stride + x] : 0;
            const corner = x >= bpp && y > 0 ? out[(y - 1) * stride + x - bpp] : 0;
            const predicted = [0, left, up, (left + up) >> 1, paeth(left, up, corner)][filter];
            out[y * stride + x] = (raw + predicted) & 0xff;
        }
    }
    return out;
}

// {width, height, rgba}
export function readPng(file) {
    const {width, height, depth, colourType} = pngHeader(file);
    if (depth !== 8 || (colourType !== 3 && colourType !== 6)) throw new Error(`${file}: not 8-bit palette or RGBA`);
    const found = chunks(fs.readFileSync(file));
    const data = zlib.inflateSync(Buffer.concat(found.filter(chunk => chunk.type === 'IDAT').map(chunk => chunk.body)));
    const pixels = unfilter(data, width, height, colourType === 3 ? 1 : 4);
    if (colourType === 6) return {width, height, rgba: pixels};
    const palette = found.find(chunk => chunk.type === 'PLTE').body;
    const alpha = found.find(chunk => chunk.type === 'tRNS')?.body;
    const rgba = new Uint8Array(width * height * 4);
    pixels.forEach((index, i) => {
        rgba.set(palette.subarray(3 * index, 3 * index + 3), 4 * i);
        rgba[4 * i + 3] = alpha && index < alpha.length ? alpha[index] : 255;
    });
    return {width, height, rgba};
}
