// The spoken briefings for the page: every WAV file of the build's speech
// folder (16-bit, as espeak-ng speaks them) written at half its rate in 8-bit
// mu-law, a quarter of its size. The game plays a briefing line through a
// radio filter that keeps nothing above a few kilohertz, so nothing that is
// heard is lost; the download stays small. The status file is copied as it is.
//   node web/pack-speech.js SPEECH_DIR OUT_DIR
'use strict';

const fs = require('fs');
const path = require('path');

const [from, to] = process.argv.slice(2);

// A windowed-sinc low-pass filter below the new rate's half (taps for a 2:1 cut).
const taps = 31;
const cutoff = 0.22;  // of the old rate: 4.9 kHz at 22.05 kHz
const kernel = Array.from({length: taps}, (_, n) => {
  const x = n - (taps - 1) / 2;
  const sinc = x === 0 ? 2 * cutoff : Math.sin(2 * Math.PI * cutoff * x) / (Math.PI * x);
  return sinc * (0.54 - 0.46 * Math.cos((2 * Math.PI * n) / (taps - 1)));
});
const gain = kernel.reduce((a, b) => a + b, 0);

// G.711 mu-law of one 16-bit sample.
function muLaw(sample) {
  const sign = sample < 0 ? 0x80 : 0;
  let magnitude = Math.min(Math.abs(Math.round(sample)), 32635) + 0x84;
  let exponent = 7;
  for (let mask = 0x4000; (magnitude & mask) === 0 && exponent > 0; mask >>= 1) --exponent;
  const mantissa = (magnitude >> (exponent + 3)) & 0x0f;
  return ~(sign | (exponent << 4) | mantissa) & 0xff;
}

function readPcm16(file) {
  const bytes = fs.readFileSync(file);
  if (bytes.toString('ascii', 0, 4) !== 'RIFF' || bytes.toString('ascii', 8, 12) !== 'WAVE') {
    throw new Error(file + ': not a WAV file');
  }
  let at = 12;
  let rate = 0;
  let channels = 0;
  while (at + 8 <= bytes.length) {
    const id = bytes.toString('ascii', at, at + 4);
    let size = bytes.readUInt32LE(at + 4);
    if (id === 'fmt ') {
      if (bytes.readUInt16LE(at + 8) !== 1 || bytes.readUInt16LE(at + 22) !== 16) {
        throw new Error(file + ': not 16-bit PCM');
      }
      channels = bytes.readUInt16LE(at + 10);
      rate = bytes.readUInt32LE(at + 12);
    } else if (id === 'data') {
      // espeak-ng writing to a file it cannot seek leaves the size unset.
      if (size === 0 || size === 0xffffffff) size = bytes.length - at - 8;
      const frames = Math.floor(Math.min(size, bytes.length - at - 8) / (2 * channels));
      const samples = new Float64Array(frames);
      for (let f = 0; f < frames; ++f) {
        let sum = 0;
        for (let c = 0; c < channels; ++c) sum += bytes.readInt16LE(at + 8 + 2 * (f * channels + c));
        samples[f] = sum / channels;
      }
      return {rate, samples};
    }
    at += 8 + size + (size & 1);
  }
  throw new Error(file + ': no data');
}

function writeMuLaw(file, rate, codes) {
  const header = Buffer.alloc(46);
  header.write('RIFF', 0, 'ascii');
  header.writeUInt32LE(38 + codes.length + (codes.length & 1), 4);
  header.write('WAVEfmt ', 8, 'ascii');
  header.writeUInt32LE(18, 16);
  header.writeUInt16LE(7, 20);  // mu-law
  header.writeUInt16LE(1, 22);  // mono
  header.writeUInt32LE(rate, 24);
  header.writeUInt32LE(rate, 28);  // bytes a second
  header.writeUInt16LE(1, 32);  // bytes a frame
  header.writeUInt16LE(8, 34);  // bits a sample
  header.writeUInt16LE(0, 36);  // no extra format bytes
  header.write('data', 38, 'ascii');
  header.writeUInt32LE(codes.length, 42);
  fs.writeFileSync(file, Buffer.concat([header, Buffer.from(codes), Buffer.alloc(codes.length & 1)]));
}

fs.mkdirSync(to, {recursive: true});
const wanted = new Set(['status']);
for (const name of fs.readdirSync(from)) {
  if (!name.endsWith('.wav')) continue;
  wanted.add(name);
  const out = path.join(to, name);
  const source = path.join(from, name);
  if (fs.existsSync(out) && fs.statSync(out).mtimeMs >= fs.statSync(source).mtimeMs) continue;
  const {rate, samples} = readPcm16(source);
  const codes = new Uint8Array(Math.floor(samples.length / 2));
  for (let i = 0; i < codes.length; ++i) {
    let sum = 0;
    for (let k = 0; k < taps; ++k) {
      const j = 2 * i + k - (taps - 1) / 2;
      if (j >= 0 && j < samples.length) sum += samples[j] * kernel[k];
    }
    codes[i] = muLaw(sum / gain);
  }
  writeMuLaw(out, Math.round(rate / 2), codes);
}
fs.copyFileSync(path.join(from, 'status'), path.join(to, 'status'));
for (const name of fs.readdirSync(to)) if (!wanted.has(name)) fs.unlinkSync(path.join(to, name));
