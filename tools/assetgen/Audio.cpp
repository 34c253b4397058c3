/*
 * Synthesises two looping tunes and a set of short effects and writes each one as a WAV file.
 * Voice functions add their samples into a shared buffer at a given start, so sounds layer just by
 * being called on the same buffer. Recipe functions place those voices in time, then run echo,
 * filter or fades, which must come last because they process whatever the buffer already holds.
 * generateAudio walks a table of recipes, levels each result, fades the effects' ends and saves
 * it. Noise seeds are fixed, so each run produces the same samples.
 */
#include "Audio.h"

#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace assetgen {

namespace {

// Samples per second, shared by the voices, the filters and the WAV header; a time in seconds
// times this is a sample count.
constexpr int kRate = 44100;
using Buffer = std::vector<double>;

// Deterministic noise.
struct Noise {
    uint32_t s;
    // Setting the lowest bit keeps the state away from zero, a value the shifts below could never
    // leave. It also makes an even seed and the odd one after it give the same stream: 12 and 13
    // both start at 13.
    explicit Noise(uint32_t seed) : s(seed | 1u) {}
    double next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // The state runs from 1 to 4294967295, so the result lies between just above -1 and 1.
        return (s / 4294967295.0) * 2.0 - 1.0;
    }
};

// Note 69 is 440 Hz and twelve semitones double the frequency: 81 gives 880 Hz, 60 about 261.6 Hz.
double midiToHz(double m) { return 440.0 * std::pow(2.0, (m - 69.0) / 12.0); }

// Grows the buffer with silence and never shrinks it, so a short sound can be added under a longer
// one. A voice must call this before it writes by index.
void ensureSize(Buffer& b, size_t n) {
    if (b.size() < n) b.resize(n, 0.0);
}

// ---- voices: each adds into `out` starting at sample `at`

// Plucked string (Karplus-Strong), the zither voice of the tunes.
void pluck(Buffer& out, size_t at, double hz, double dur, double gain, uint32_t seed, double bright = 0.5) {
    // the two-point average in the loop delays by half a sample: take it off the
    // period so the string stays in tune with the bells and the flute
    int period = std::max(2, int(std::lround(kRate / hz - 0.5)));
    // The ring holds one period of the wave and is read round and round. At 440 Hz its length is
    // 44100 / 440 - 0.5 = 99.7, rounded to 100; the minimum of 2 guarantees a neighbour to average
    // with.
    std::vector<double> ring(period);
    Noise n(seed);
    // a softened noise burst as the pluck
    double prev = 0;
    for (int i = 0; i < period; ++i) {
        double v = n.next();
        // One-pole smoothing: bright = 1 would keep the raw noise, smaller values give a duller
        // attack, as for the bass notes at 0.25.
        prev = prev + bright * (v - prev);
        ring[i] = prev;
    }
    size_t len = size_t(dur * kRate);
    ensureSize(out, at + len);
    int idx = 0;
    double decay = 0.996;
    for (size_t i = 0; i < len; ++i) {
        int nxt = (idx + 1) % period;
        double v = ring[idx];
        // Averaging two neighbours damps high harmonics faster than low ones, and the 0.996 makes
        // the whole string die away. The new value is heard one period later.
        ring[idx] = decay * 0.5 * (ring[idx] + ring[nxt]);
        idx = nxt;
        // Fades in over 40 samples and out over the last 2000 so that neither end clicks; with
        // 1000 samples left the factor is 0.5. The test adds to i rather than subtracting from len
        // because size_t cannot go below zero.
        double env = std::min(1.0, i / 40.0) * (i + 2000 > len ? double(len - i) / 2000.0 : 1.0);
        out[at + i] += gain * v * env;
    }
}

// Additive bell / marimba: partials with their own decays.
void bell(Buffer& out, size_t at, double hz, double dur, double gain, bool marimba = false) {
    const double ratiosBell[5] = {1.0, 2.0, 2.76, 5.4, 8.93};
    // The last marimba partial, at 0.5, sounds an octave below the note itself.
    const double ratiosMar[4] = {1.0, 3.93, 9.54, 0.5};
    const double ampsBell[5] = {1.0, 0.5, 0.35, 0.2, 0.1};
    const double ampsMar[4] = {1.0, 0.25, 0.06, 0.08};
    int np = marimba ? 4 : 5;
    size_t len = size_t(dur * kRate);
    ensureSize(out, at + len);
    for (int p = 0; p < np; ++p) {
        double f = hz * (marimba ? ratiosMar[p] : ratiosBell[p]);
        // Partials above 19845 Hz are dropped, since anything past half the sample rate would fold
        // back as a false tone. A bell at 2637 Hz loses its 8.93 partial, which would lie near
        // 23550 Hz.
        if (f > kRate * 0.45) continue;
        double a = marimba ? ampsMar[p] : ampsBell[p];
        // Higher partials die sooner, so the tone grows purer as it rings: a bell's time constants
        // run from 1.2 s down to about 0.29 s, a marimba's from 0.45 s to about 0.05 s.
        double tau = (marimba ? 0.45 : 1.2) / (1.0 + p * (marimba ? 2.5 : 0.8));
        double w = 2 * M_PI * f / kRate;
        for (size_t i = 0; i < len; ++i) {
            double t = double(i) / kRate;
            double env = std::exp(-t / tau) * std::min(1.0, i / 30.0);
            // The exponential has not reached zero when the note is cut, so the last 800 samples
            // are ramped down.
            if (i + 800 > len) env *= double(len - i) / 800.0;
            out[at + i] += gain * a * env * std::sin(w * i);
        }
    }
}

// Breathy flute with vibrato, the melody voice.
void flute(Buffer& out, size_t at, double hz, double dur, double gain, uint32_t seed) {
    size_t len = size_t(dur * kRate);
    // The release is added after dur: a 0.5 s note sounds for 0.62 s, which lets neighbouring
    // notes overlap.
    size_t rel = size_t(0.12 * kRate);
    ensureSize(out, at + len + rel);
    Noise n(seed);
    double phase = 0, lp = 0;
    for (size_t i = 0; i < len + rel; ++i) {
        double t = double(i) / kRate;
        double att = std::min(1.0, t / 0.06);
        double env = att * (i < len ? 1.0 : 1.0 - double(i - len) / rel);
        // The vibrato deepens to 0.6 percent of the pitch over the first 0.3 s, so a note starts
        // steady.
        double vib = 1.0 + 0.006 * std::sin(2 * M_PI * 5.2 * t) * std::min(1.0, t / 0.3);
        // The phase is summed step by step because the pitch moves; multiplying a changing
        // frequency by t would make the phase jump.
        phase += 2 * M_PI * hz * vib / kRate;
        double tone = std::sin(phase) + 0.22 * std::sin(2 * phase) + 0.08 * std::sin(3 * phase);
        lp += 0.08 * (n.next() - lp);
        // The breath's weight falls from 1.0 at the onset to 0.4 once the 60 ms attack is over.
        out[at + i] += gain * env * (tone * 0.9 + lp * 0.35 * (0.4 + 0.6 * (1 - att)));
    }
}

// Warm pad from detuned sines, for the chords.
void pad(Buffer& out, size_t at, double hz, double dur, double gain) {
    size_t len = size_t(dur * kRate);
    ensureSize(out, at + len);
    // Copies 0.3 percent apart drift in and out of phase and beat slowly, about 1.3 times a second
    // around 440 Hz.
    const double det[3] = {0.997, 1.0, 1.003};
    for (size_t i = 0; i < len; ++i) {
        double t = double(i) / kRate;
        // Rises for 0.8 s and falls for the last 0.8 s, so a pad shorter than 1.6 s never reaches
        // its full level.
        double env = std::min(1.0, t / 0.8) * std::min(1.0, (dur - t) / 0.8);
        double v = 0;
        for (double d : det) {
            double ph = 2 * M_PI * hz * d * t;
            v += std::sin(ph) + 0.3 * std::sin(2 * ph);
        }
        out[at + i] += gain * env * v / 3.0;
    }
}

// Hollow wooden knock: a sine with a quick pitch drop plus a click.
void woodblock(Buffer& out, size_t at, double hz, double gain, uint32_t seed, double dur = 0.12) {
    size_t len = size_t(dur * kRate);
    ensureSize(out, at + len);
    Noise n(seed);
    double ph = 0, hp = 0, prev = 0;
    for (size_t i = 0; i < len; ++i) {
        double t = double(i) / kRate;
        // The pitch starts at 1.5 times hz and settles with a 4 ms time constant.
        double f = hz * (1.0 + 0.5 * std::exp(-t / 0.004));
        ph += 2 * M_PI * f / kRate;
        // The decay scales with dur: at the end exp(-1 / 0.22) leaves about 1 percent, so the cut
        // needs no extra fade.
        double env = std::exp(-t / (dur * 0.22));
        double x = n.next();
        // A one-pole high-pass keeps only the hiss of the noise; with its 3 ms decay it is heard
        // as the click at the start.
        hp = 0.7 * (hp + x - prev);
        prev = x;
        out[at + i] += gain * (env * std::sin(ph) + 0.35 * hp * std::exp(-t / 0.003));
    }
}

// Soft low drum.
void drum(Buffer& out, size_t at, double gain) {
    size_t len = size_t(0.35 * kRate);
    ensureSize(out, at + len);
    double ph = 0;
    for (size_t i = 0; i < len; ++i) {
        double t = double(i) / kRate;
        // Falls from 150 Hz towards 60 Hz with a 30 ms time constant.
        double f = 60 + 90 * std::exp(-t / 0.03);
        ph += 2 * M_PI * f / kRate;
        out[at + i] += gain * std::exp(-t / 0.12) * std::sin(ph) * std::min(1.0, i / 20.0);
    }
}

// Filtered noise burst with a falling low-pass, for the bomb and whooshes.
void noiseBurst(Buffer& out, size_t at, double dur, double gain, double cutoffStart, double cutoffEnd, uint32_t seed,
                double attack = 0.005) {
    size_t len = size_t(dur * kRate);
    ensureSize(out, at + len);
    Noise n(seed);
    double lp1 = 0, lp2 = 0;
    for (size_t i = 0; i < len; ++i) {
        double t = double(i) / kRate;
        // The cutoff moves by equal ratios, so both ends must be above zero: from 3500 to 120 Hz
        // the halfway value is about 648 Hz. An end above the start sweeps upwards, as the light
        // and shuffle effects do.
        double fc = cutoffStart * std::pow(cutoffEnd / cutoffStart, t / dur);
        double a = 1.0 - std::exp(-2 * M_PI * fc / kRate);
        lp1 += a * (n.next() - lp1);
        // A second identical filter after the first makes the cut above the cutoff steeper.
        lp2 += a * (lp1 - lp2);
        double env = std::min(1.0, t / attack) * std::pow(1.0 - t / dur, 2.0);
        out[at + i] += gain * env * lp2;
    }
}

// FM voice with a pitch glide, for boings and power-ups.
void fmGlide(Buffer& out, size_t at, double hz0, double hz1, double dur, double gain, double ratio, double index) {
    size_t len = size_t(dur * kRate);
    ensureSize(out, at + len);
    double pc = 0, pm = 0;
    for (size_t i = 0; i < len; ++i) {
        double t = double(i) / kRate;
        // An equal-ratio glide, which the ear hears as even: 220 to 660 Hz passes 381 Hz halfway.
        double f = hz0 * std::pow(hz1 / hz0, t / dur);
        pm += 2 * M_PI * f * ratio / kRate;
        pc += 2 * M_PI * f / kRate;
        double env = std::min(1.0, t / 0.01) * std::pow(1.0 - t / dur, 1.5);
        // The modulation depth shrinks to zero with the note, so a buzzy start ends close to a
        // plain sine.
        out[at + i] += gain * env * std::sin(pc + index * (1.0 - t / dur) * std::sin(pm));
    }
}

// A tile set down on the table: two close clacks.
void tileClack(Buffer& out, size_t at, double gain, uint32_t seed, double pitch = 1.0) {
    woodblock(out, at, 1900 * pitch, gain, seed, 0.05);
    // The second knock gets another seed so that the two clicks do not share their noise.
    woodblock(out, at + size_t(0.012 * kRate), 2600 * pitch, gain * 0.6, seed + 7, 0.04);
}

// ---- post-processing

void lowpass(Buffer& b, double fc) {
    // The weight a is about 0.72 for 9000 Hz and 0.63 for 7000 Hz; the smaller it is, the more
    // each output leans on the one before.
    double a = 1.0 - std::exp(-2 * M_PI * fc / kRate), y = 0;
    for (double& v : b) {
        y += a * (v - y);
        v = y;
    }
}

// Simple feedback echo, wrapped around when the buffer is a loop.
void echo(Buffer& b, double delaySec, double feedback, double mix, bool wrap) {
    // The buffer keeps its length, so without wrap repeats past its end are lost. With mix 0.25
    // and feedback 0.3 the repeats come at 0.25, 0.075 and 0.0225; feedback must stay below 1 for
    // them to die out. With wrap the delay must not exceed the buffer length.
    size_t d = size_t(delaySec * kRate);
    Buffer wet(b.size(), 0.0);
    // When wrapping, the first pass finds the end of wet still empty; the second starts with it
    // filled, so the tail's repeats reach the beginning.
    for (int pass = 0; pass < (wrap ? 2 : 1); ++pass)
        for (size_t i = 0; i < b.size(); ++i) {
            size_t j = i >= d ? i - d : (wrap ? i + b.size() - d : SIZE_MAX);
            double in = b[i];
            double fb = j == SIZE_MAX ? 0.0 : wet[j];
            wet[i] = in * mix + fb * feedback;
        }
    // Mixed in only now, because the passes above must read the dry signal.
    for (size_t i = 0; i < b.size(); ++i) b[i] += wet[i];
}

// Scales to a common loudness (RMS over the part that sounds) and keeps the
// peaks under -1 dBFS with a soft limiter.
void normalise(Buffer& b, double targetRmsDb) {
    double sum = 0;
    size_t count = 0;
    double peak = 0;
    for (double v : b) peak = std::max(peak, std::fabs(v));
    // A silent or empty buffer has no level to scale and would lead to a division by zero below.
    if (peak <= 0) return;
    // Samples under 2 percent of the peak are left out, so pauses and long tails do not lower the
    // measured level and push the gain up.
    for (double v : b)
        if (std::fabs(v) > peak * 0.02) {
            sum += v * v;
            ++count;
        }
    double rms = std::sqrt(sum / std::max<size_t>(1, count));
    double gain = std::pow(10.0, targetRmsDb / 20.0) / rms;
    const double ceiling = std::pow(10.0, -1.0 / 20.0);
    for (double& v : b) {
        double x = v * gain;
        // soft knee above 0.6 of full scale
        double ax = std::fabs(x);
        // Values up to 0.6 pass unchanged; above that tanh bends them towards the ceiling of about
        // 0.891, joining with the same slope. An input of 1.0 comes out near 0.86.
        if (ax > 0.6) ax = 0.6 + (ceiling - 0.6) * std::tanh((ax - 0.6) / (ceiling - 0.6));
        v = x < 0 ? -ax : ax;
    }
}

void fadeEdges(Buffer& b, double inSec, double outSec) {
    size_t ni = size_t(inSec * kRate), no = size_t(outSec * kRate);
    // A fade of zero seconds runs no steps, so it never divides by zero.
    for (size_t i = 0; i < std::min(ni, b.size()); ++i) b[i] *= double(i) / ni;
    // Counts inwards from the end, which makes the very last sample zero.
    for (size_t i = 0; i < std::min(no, b.size()); ++i) b[b.size() - 1 - i] *= double(i) / no;
}

void writeWav(const std::filesystem::path& file, const Buffer& b) {
    std::vector<int16_t> pcm(b.size());
    for (size_t i = 0; i < b.size(); ++i)
        pcm[i] = int16_t(std::lround(std::clamp(b[i], -1.0, 1.0) * 32767.0));
    std::ofstream o(file, std::ios::binary);
    // Copies the value's bytes as they lie in memory. WAV fields are little-endian, so this relies
    // on a little-endian machine, as does the sample block below.
    auto u32 = [&](uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t dataBytes = uint32_t(pcm.size() * 2);
    o.write("RIFF", 4);
    // The RIFF size counts what follows it: 4 bytes for WAVE, 24 for the format chunk, 8 for the
    // data header, then the samples.
    u32(36 + dataBytes);
    o.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    // Bytes per second, from one channel of 2 bytes; the next field is the size of one frame.
    u32(kRate * 2);
    u16(2);
    u16(16);
    o.write("data", 4);
    u32(dataBytes);
    o.write(reinterpret_cast<const char*>(pcm.data()), std::streamsize(dataBytes));
    // A stream keeps its error state, so this one test also catches a failed open.
    if (!o) throw std::runtime_error("cannot write " + file.string());
}

// Rounds down to a sample index: 0.05 s is 2205. The voices have a parameter of the same name,
// which hides this function inside them.
size_t at(double sec) { return size_t(sec * kRate); }

// ---- the two tunes

// Folds everything that rang past the end of a loop back onto its start, so the
// loop joins without a seam.
Buffer foldLoop(Buffer b, size_t loopLen) {
    Buffer out(loopLen, 0.0);
    // Samples are added, not copied, so the tail sounds together with the opening: sample loopLen
    // + 100 lands on sample 100. loopLen must not be zero.
    for (size_t i = 0; i < b.size(); ++i) out[i % loopLen] += b[i];
    return out;
}

// Major pentatonic degrees (C D E G A) as semitones above the root.
const int kPenta[5] = {0, 2, 4, 7, 9};
int pentaNote(int root, int degree) {
    // Rounds the octave down for negative degrees too, so d stays within 0 to 4. Degree -2 gives
    // octave -1 and d = 3, which from root 72 is 72 - 12 + 7 = 67.
    int oct = degree >= 0 ? degree / 5 : -((-degree + 4) / 5);
    int d = degree - oct * 5;
    return root + oct * 12 + kPenta[d];
}

// The three notes are absolute, not steps above the root, so callers shift each by whole octaves.
struct Chord {
    int root;  // midi
    int third, fifth;
};

Buffer homeTune() {
    // 84 bpm, 16 bars: a zither arpeggio, a flute tune over it, pad chords and a woodblock.
    const double bpm = 84, beat = 60.0 / bpm;
    const int bars = 16;
    // 64 beats at 84 bpm make 2016000 samples. The buffer gets 4 s more so that the last notes and
    // their echoes can ring out before the fold.
    const size_t loopLen = size_t(std::lround(bars * 4 * beat * kRate));
    Buffer b(loopLen + at(4), 0.0);
    const Chord prog[4] = {{48, 52, 55}, {45, 48, 52}, {41, 45, 48}, {43, 47, 50}};  // C Am F G
    uint32_t seed = 11;
    // melody: degrees of the C pentatonic from G4 (degree 0 = C5)
    const int melody[16][8] = {
        {0, -1, 2, -1, 3, 2, 1, -1}, {0, -1, -1, -1, -2, -1, 0, -1}, {-1, 1, 2, -1, 1, 0, -2, -1}, {-1, -1, -2, -1, -1, -1, -1, -1},
        {2, -1, 3, 4, 3, -1, 2, -1}, {1, -1, 0, -1, 1, 2, -1, -1}, {0, -1, -2, -1, -1, 0, 1, -1}, {-1, -1, -1, -1, -1, -1, -1, -1},
        {4, -1, 3, -1, 2, -1, 3, -1}, {2, -1, 1, -1, 0, -1, -1, -1}, {1, -1, 2, -1, 3, -1, 5, -1}, {4, -1, -1, -1, 3, -1, -1, -1},
        {2, -1, 3, 2, 1, -1, 0, -1}, {1, -1, -1, -1, 2, -1, -1, -1}, {0, -1, -2, -1, -3, -1, -2, -1}, {0, -1, -1, -1, -1, -1, -1, -1}};
    for (int bar = 0; bar < bars; ++bar) {
        const Chord& c = prog[bar % 4];
        double t0 = bar * 4 * beat;
        // Each pad outlasts its bar by 0.6 s, so its fall overlaps the next chord's rise.
        pad(b, at(t0), midiToHz(c.root), 4 * beat + 0.6, 0.05);
        pad(b, at(t0), midiToHz(c.third + 12), 4 * beat + 0.6, 0.035);
        pad(b, at(t0), midiToHz(c.fifth), 4 * beat + 0.6, 0.035);
        // zither arpeggio in eighths
        const int arp[8] = {c.root + 12, c.fifth + 12, c.third + 24, c.fifth + 12, c.root + 24, c.fifth + 12, c.third + 24, c.fifth + 12};
        for (int e = 0; e < 8; ++e) pluck(b, at(t0 + e * beat / 2), midiToHz(arp[e]), 1.6, 0.16, seed++, 0.45);
        pluck(b, at(t0), midiToHz(c.root), 2.5, 0.22, seed++, 0.3);
        // woodblock on beats 2 and 4, a soft drum on 1
        woodblock(b, at(t0 + beat), 820, 0.06, seed++);
        woodblock(b, at(t0 + 3 * beat), 820, 0.06, seed++);
        if (bar % 2 == 0) drum(b, at(t0), 0.22);
        // the flute enters in the second half of the first phrase
        if (bar >= 0) {
            const int* m = melody[bar];
            for (int e = 0; e < 8; ++e) {
                // A -1 met here starts nothing: it either belongs to the note before it or is a
                // rest at the start of the bar.
                if (m[e] < -5 || m[e] == -1) continue;
                int len = 1;
                while (e + len < 8 && m[e + len] == -1) ++len;
                // In the first bar degree 0 is followed by one -1, so len is 2 and the note lasts
                // 2 * 0.714 / 2 * 0.95 = 0.68 s. Holds end at the bar line.
                flute(b, at(t0 + e * beat / 2), midiToHz(pentaNote(72, m[e])), len * beat / 2 * 0.95, 0.12, seed++);
            }
        }
    }
    // Echo and filter run on the long buffer before the fold, so the last bar's repeats carry into
    // the loop's start and the echo need not wrap.
    echo(b, beat * 0.75, 0.3, 0.25, false);
    lowpass(b, 9000);
    return foldLoop(std::move(b), loopLen);
}

Buffer ingameTune() {
    // 72 bpm, 12 bars in 4/4: calm marimba patterns, a pad and a sparse bell tune.
    const double bpm = 72, beat = 60.0 / bpm;
    const int bars = 12;
    // 48 beats at 72 bpm are 40 s, or 1764000 samples; the six chords pass twice.
    const size_t loopLen = size_t(std::lround(bars * 4 * beat * kRate));
    Buffer b(loopLen + at(4), 0.0);
    const Chord prog[6] = {{50, 53, 57}, {46, 50, 53}, {48, 52, 55}, {45, 48, 52}, {46, 50, 53}, {48, 52, 55}};  // Dm Bb C Am Bb C
    uint32_t seed = 900;
    // semitones above D5, all in D minor, chord tones on the strong beats; -1 holds
    const int bellTune[12][4] = {{7, -1, 5, -1},  {3, -1, -1, -1}, {2, -1, 5, -1},  {7, -1, -1, -1},
                                 {8, 7, 5, 3},    {2, -1, -1, -1}, {12, -1, 10, -1}, {8, -1, 5, -1},
                                 {10, -1, 14, -1}, {14, 12, 10, 7}, {5, -1, 3, 2},   {2, -1, -1, -1}};
    for (int bar = 0; bar < bars; ++bar) {
        const Chord& c = prog[bar % 6];
        double t0 = bar * 4 * beat;
        pad(b, at(t0), midiToHz(c.root), 4 * beat + 0.8, 0.05);
        pad(b, at(t0), midiToHz(c.third), 4 * beat + 0.8, 0.04);
        pad(b, at(t0), midiToHz(c.fifth), 4 * beat + 0.8, 0.04);
        const int pattern[8] = {c.root + 12, c.fifth + 12, c.third + 12, c.fifth + 12, c.root + 24, c.fifth + 12, c.third + 12, c.fifth};
        for (int e = 0; e < 8; ++e)
            bell(b, at(t0 + e * beat / 2), midiToHz(pattern[e]), 1.0, e % 2 ? 0.07 : 0.1, true);
        pluck(b, at(t0), midiToHz(c.root - 12), 3.0, 0.25, seed++, 0.25);
        pluck(b, at(t0 + 2 * beat), midiToHz(c.fifth - 12), 2.0, 0.18, seed++, 0.25);
        for (int q = 0; q < 4; ++q) {
            int d = bellTune[bar][q];
            // A -1 does not lengthen the bell before it, which rings for its fixed 2.2 s.
            if (d < 0) continue;
            // 62 + 12 is the D5 the table counts from: an entry of 7 gives note 81, 880 Hz.
            bell(b, at(t0 + q * beat), midiToHz(62 + d + 12), 2.2, 0.08, false);
        }
        if (bar % 2 == 1) woodblock(b, at(t0 + 3.5 * beat), 700, 0.04, seed++);
    }
    echo(b, beat, 0.35, 0.3, false);
    lowpass(b, 7000);
    return foldLoop(std::move(b), loopLen);
}

// ---- effects

Buffer sfxClick() {
    // Effects start from an empty buffer that the voices grow, so a clip ends with its last sound.
    Buffer b;
    woodblock(b, 0, 1400, 0.8, 3, 0.07);
    bell(b, 0, 2093, 0.09, 0.15, false);
    return b;
}

Buffer sfxSelect() {
    Buffer b;
    tileClack(b, 0, 0.8, 21);
    bell(b, at(0.005), midiToHz(84), 0.18, 0.12, true);
    return b;
}

Buffer sfxCollide() {
    Buffer b;
    tileClack(b, 0, 0.9, 31, 0.9);
    tileClack(b, at(0.05), 0.7, 37, 1.05);
    bell(b, at(0.06), midiToHz(88), 0.5, 0.18, false);
    bell(b, at(0.1), midiToHz(95), 0.4, 0.1, false);
    return b;
}

Buffer sfxCelebrate() {
    Buffer b;
    const int notes[8] = {60, 62, 64, 67, 69, 72, 74, 76};
    for (int i = 0; i < 8; ++i) {
        bell(b, at(i * 0.09), midiToHz(notes[i] + 12), 0.8, 0.22, false);
        pluck(b, at(i * 0.09), midiToHz(notes[i]), 0.8, 0.2, 50 + i, 0.5);
    }
    for (int n : {60, 64, 67, 72, 76}) {
        pluck(b, at(0.85), midiToHz(n), 2.2, 0.2, 70 + n, 0.5);
        bell(b, at(0.85), midiToHz(n + 12), 2.0, 0.12, false);
    }
    woodblock(b, at(0.85), 600, 0.3, 90);
    drum(b, at(0.85), 0.5);
    echo(b, 0.18, 0.25, 0.2, false);
    // The echo does not lengthen the clip, so repeats may still sound at the cut; the fade closes
    // them.
    fadeEdges(b, 0.0, 0.3);
    return b;
}

Buffer sfxLose() {
    Buffer b;
    const int notes[4] = {67, 64, 62, 57};
    for (int i = 0; i < 4; ++i) flute(b, at(i * 0.38), midiToHz(notes[i]), i == 3 ? 0.9 : 0.34, 0.3, 200 + i);
    // Joins the last flute note, which starts at 3 * 0.38 = 1.14 s.
    pluck(b, at(1.14), midiToHz(45), 1.6, 0.3, 210, 0.3);
    pad(b, 0, midiToHz(57), 2.2, 0.08);
    fadeEdges(b, 0.0, 0.4);
    return b;
}

Buffer sfxFreeBear() {
    Buffer b;
    fmGlide(b, 0, 220, 660, 0.35, 0.45, 1.0, 2.0);
    fmGlide(b, at(0.18), 330, 990, 0.3, 0.3, 1.0, 1.5);
    bell(b, at(0.3), midiToHz(84), 0.6, 0.25, false);
    bell(b, at(0.38), midiToHz(91), 0.5, 0.18, false);
    return b;
}

Buffer sfxStar() {
    Buffer b;
    bell(b, 0, midiToHz(86), 0.9, 0.4, false);
    bell(b, at(0.05), midiToHz(93), 0.7, 0.2, false);
    noiseBurst(b, 0, 0.3, 0.15, 9000, 4000, 300);
    return b;
}

Buffer sfxStarMap() {
    Buffer b;
    for (int i = 0; i < 4; ++i) bell(b, at(i * 0.05), midiToHz(88 + kPenta[i]), 0.5, 0.18, false);
    return b;
}

Buffer sfxLight() {
    Buffer b;
    // Degrees 0 to 9 climb through two octaves of the scale, from note 72 to 93.
    for (int i = 0; i < 10; ++i) bell(b, at(i * 0.05), midiToHz(pentaNote(72, i)), 0.5, 0.15, false);
    noiseBurst(b, 0, 0.7, 0.1, 2000, 9000, 400, 0.3);
    echo(b, 0.12, 0.3, 0.3, false);
    return b;
}

Buffer sfxBomb() {
    Buffer b;
    noiseBurst(b, 0, 1.1, 1.0, 3500, 120, 500, 0.003);
    fmGlide(b, 0, 140, 40, 0.6, 0.6, 0.5, 1.0);
    drum(b, 0, 0.8);
    return b;
}

Buffer sfxBoost() {
    Buffer b;
    fmGlide(b, 0, 300, 1200, 0.5, 0.35, 2.0, 3.0);
    // i * 2 % 5 takes every second degree, giving notes 91, 95 and 100.
    for (int i = 0; i < 3; ++i) bell(b, at(0.3 + i * 0.07), midiToHz(79 + kPenta[i * 2 % 5] + 12), 0.5, 0.18, false);
    return b;
}

Buffer sfxShuffle() {
    Buffer b;
    noiseBurst(b, 0, 0.7, 0.25, 1500, 5000, 600, 0.2);
    // Gain repeats every three clacks and pitch every four, so no two of the nine share both.
    for (int i = 0; i < 9; ++i) tileClack(b, at(0.03 + i * 0.07), 0.5 + 0.04 * (i % 3), 610 + i * 3, 0.9 + 0.03 * (i % 4));
    return b;
}

Buffer sfxHint() {
    Buffer b;
    bell(b, 0, midiToHz(79), 0.6, 0.3, false);
    bell(b, at(0.14), midiToHz(84), 0.7, 0.3, false);
    return b;
}

}  // namespace

void generateAudio(const std::filesystem::path& dir) {
    ensureDir(dir);
    // A new sound needs a function returning a Buffer and a row in the table; the name becomes the
    // file name.
    struct Clip {
        const char* name;
        Buffer (*make)();
        bool music;
    };
    const Clip clips[] = {
        {"bgMusicHome", homeTune, true},         {"bgMusicIngame", ingameTune, true},
        {"buttonClick", sfxClick, false},        {"celebrateTune", sfxCelebrate, false},
        {"loseTune", sfxLose, false},            {"freebearSound", sfxFreeBear, false},
        {"selectTileSound", sfxSelect, false},   {"tileCollideSound", sfxCollide, false},
        {"starsSound", sfxStar, false},          {"starsSoundMap", sfxStarMap, false},
        {"lightItemSound", sfxLight, false},     {"bombItemSound", sfxBomb, false},
        {"boostItemSound", sfxBoost, false},     {"shuffleSound", sfxShuffle, false},
        {"hintSound", sfxHint, false},
    };
    for (const auto& c : clips) {
        Buffer b = c.make();
        // Music sits a little below the effects so that effects read over it.
        normalise(b, c.music ? -19.0 : -16.0);
        // Loops must run from end to start unbroken, so music is not faded. Effects keep their
        // sharp start and get a 10 ms fade-out down to zero.
        if (!c.music) fadeEdges(b, 0.0, 0.01);
        writeWav(dir / (std::string(c.name) + ".wav"), b);
    }
}

}  // namespace assetgen
