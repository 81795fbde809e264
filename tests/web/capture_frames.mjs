// The capture tool's frames as the web checks compare them: decoded from its 8-bit
// palette PNGs, and hashed as the probe hashes what the canvas shows.
import fs from 'node:fs';
import zlib from 'node:zlib';

// The same hash over the red, green and blue of every pixel on both sides.
export function hashRgb(rgba) {
    let hash = 0x811c9dc5;
    for (let i = 0; i < rgba.length; i += 4) {
        hash = Math.imul(hash ^ rgba[i], 16777619);
        hash = Math.imul(hash ^ rgba[i + 1], 16777619);
        hash = Math.imul(hash ^ rgba[i + 2], 16777619);
    }
    return hash >>> 0;
}

// The capture tool's frames: 8-bit palette PNGs, decoded to RGBA.
export function readPalettePng(file) {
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
