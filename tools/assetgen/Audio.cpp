#include "Audio.h"

#include "Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <vorbis/vorbisenc.h>

namespace assetgen {

namespace {

constexpr int kRate = 44100;
// Vorbis qualities: the tunes at about 40 kbit/s, which keeps their mono mix clean; the
// effects higher, so that short attacks do not smear.
constexpr float kMusicQuality = 0.0f;
constexpr float kEffectQuality = 0.6f;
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

// Ogg Vorbis for every clip, mono at the given Vorbis quality. The
// stream's serial number is fixed and the encoder has no clock or random input, so
// the same samples give the same file with the same libvorbis. The whole file is
// built in memory and written once.
void writeOgg(const std::filesystem::path& file, const Buffer& b, const char* title, float quality) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, kRate, quality) != 0) {
        vorbis_info_clear(&vi);
        throw std::runtime_error("cannot set up the Vorbis encoder for " + file.string());
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", title);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x4d4a4e47);
    std::string bytes;
    ogg_page og;
    auto put = [&](const ogg_page& page) {
        bytes.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
        bytes.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
    };
    ogg_packet id, comment, code;
    vorbis_analysis_headerout(&vd, &vc, &id, &comment, &code);
    ogg_stream_packetin(&os, &id);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &code);
    while (ogg_stream_flush(&os, &og) != 0) put(og);
    auto drain = [&] {
        ogg_packet op;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op) == 1) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og) != 0) put(og);
            }
        }
    };
    const size_t chunk = 4096;
    for (size_t pos = 0; pos < b.size(); pos += chunk) {
        const size_t n = std::min(chunk, b.size() - pos);
        float** in = vorbis_analysis_buffer(&vd, int(n));
        for (size_t i = 0; i < n; ++i) in[0][i] = float(std::clamp(b[pos + i], -1.0, 1.0));
        vorbis_analysis_wrote(&vd, int(n));
        drain();
    }
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &og) != 0) put(og);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    std::ofstream o(file, std::ios::binary);
    o.write(bytes.data(), std::streamsize(bytes.size()));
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

// ---- the score: melodies as eighth notes, in semitones above the tune's root

// One bar of a melody: eight eighth notes; kHold keeps the note before sounding,
// kRest is silence.
constexpr int kHold = -100, kRest = -200;
using Line = std::array<int, 8>;

enum class Lead { Flute, Bell, Marimba, Zither };

// Plays one bar of a melody line from t0, a note lasting through its holds.
void playLine(Buffer& b, double t0, double beat, const Line& line, int root, Lead lead, double gain, uint32_t& seed) {
    for (int e = 0; e < 8; ++e) {
        if (line[size_t(e)] == kHold || line[size_t(e)] == kRest) continue;
        int len = 1;
        while (e + len < 8 && line[size_t(e + len)] == kHold) ++len;
        const double hz = midiToHz(root + line[size_t(e)]);
        const double t = t0 + e * beat / 2, dur = len * beat / 2;
        switch (lead) {
            case Lead::Flute: flute(b, at(t), hz, dur * 0.95, gain, seed++); break;
            case Lead::Bell: bell(b, at(t), hz, std::max(1.2, dur + 0.8), gain, false); break;
            case Lead::Marimba: bell(b, at(t), hz, std::max(0.8, dur + 0.3), gain, true); break;
            case Lead::Zither: pluck(b, at(t), hz, std::max(1.2, dur + 0.6), gain, seed++, 0.55); break;
        }
    }
}

// The same line with every note moved by `semitones` (holds and rests stay).
Line moved(const Line& l, int semitones) {
    Line out = l;
    for (int& n : out)
        if (n != kHold && n != kRest) n += semitones;
    return out;
}

constexpr int H = kHold, R = kRest;

// How a section accompanies its melody.
struct Band {
    bool zitherArp = false;    // eighth-note zither arpeggio
    bool zitherBeats = false;  // zither chord tones on the beats
    bool marimbaArp = false;   // eighth-note marimba pattern
    bool bellSparks = false;   // a bell on the chord's third every half bar
    bool bassPluck = true;     // the low zither root
    int percussion = 0;        // 0 none, 1 woodblock, 2 woodblock and drum
    double padGain = 0.05;
};

void accompany(Buffer& b, double t0, double beat, const Chord& c, const Band& band, uint32_t& seed) {
    pad(b, at(t0), midiToHz(c.root), 4 * beat + 0.6, band.padGain);
    pad(b, at(t0), midiToHz(c.third + 12), 4 * beat + 0.6, band.padGain * 0.7);
    pad(b, at(t0), midiToHz(c.fifth), 4 * beat + 0.6, band.padGain * 0.7);
    if (band.zitherArp) {
        const int arp[8] = {c.root + 12, c.fifth + 12, c.third + 24, c.fifth + 12,
                            c.root + 24, c.fifth + 12, c.third + 24, c.fifth + 12};
        for (int e = 0; e < 8; ++e) pluck(b, at(t0 + e * beat / 2), midiToHz(arp[e]), 1.6, 0.15, seed++, 0.45);
    }
    if (band.zitherBeats) {
        const int beats[4] = {c.root + 12, c.third + 12, c.fifth + 12, c.third + 24};
        for (int q = 0; q < 4; ++q) pluck(b, at(t0 + q * beat), midiToHz(beats[q]), 2.0, 0.15, seed++, 0.35);
    }
    if (band.marimbaArp) {
        const int pattern[8] = {c.root + 12, c.fifth + 12, c.third + 12, c.fifth + 12,
                                c.root + 24, c.fifth + 12, c.third + 12, c.fifth};
        for (int e = 0; e < 8; ++e) bell(b, at(t0 + e * beat / 2), midiToHz(pattern[e]), 1.0, e % 2 ? 0.07 : 0.1, true);
    }
    if (band.bellSparks) {
        bell(b, at(t0), midiToHz(c.third + 36), 2.0, 0.05, false);
        bell(b, at(t0 + 2 * beat), midiToHz(c.fifth + 36), 2.0, 0.04, false);
    }
    if (band.bassPluck) {
        pluck(b, at(t0), midiToHz(c.root - 12), 3.0, 0.24, seed++, 0.25);
        pluck(b, at(t0 + 2 * beat), midiToHz(c.fifth - 12), 2.0, 0.16, seed++, 0.25);
    }
    if (band.percussion >= 1) {
        woodblock(b, at(t0 + beat), 820, 0.055, seed++);
        woodblock(b, at(t0 + 3 * beat), 820, 0.055, seed++);
    }
    if (band.percussion >= 2) {
        drum(b, at(t0), 0.22);
        drum(b, at(t0 + 2.5 * beat), 0.12);
    }
}

// A stretch of bars of one harmony, melody and band; `leads` are the voices that
// play the melody together (each with its octave and gain).
struct Voice {
    Lead lead;
    int octave;
    double gain;
};

struct Section {
    std::vector<Chord> chords;
    std::vector<Line> melody;
    std::vector<Voice> leads;
    Band band;
};

Buffer renderPiece(double bpm, int root, const std::vector<Section>& sections, uint32_t seed, double echoBeats,
                   double lowpassHz) {
    const double beat = 60.0 / bpm;
    int bars = 0;
    for (const auto& s : sections) bars += int(s.chords.size());
    const size_t loopLen = size_t(std::lround(bars * 4 * beat * kRate));
    Buffer b(loopLen + at(5), 0.0);
    int bar = 0;
    for (const auto& s : sections)
        for (size_t i = 0; i < s.chords.size(); ++i, ++bar) {
            const double t0 = bar * 4 * beat;
            accompany(b, t0, beat, s.chords[i], s.band, seed);
            if (i < s.melody.size())
                for (const Voice& v : s.leads)
                    playLine(b, t0, beat, moved(s.melody[i], 12 * v.octave), root, v.lead, v.gain, seed);
        }
    echo(b, beat * echoBeats, 0.3, 0.25, false);
    lowpass(b, lowpassHz);
    return foldLoop(std::move(b), loopLen);
}

// The home tune: C major at 84 bpm, 48 bars (2 min 17 s). A quiet opening, the flute's
// tune and its answer on bells, a second theme over new chords, a bridge that turns to
// B flat, the tune again on the zither with the flute above, and the answer to close,
// whose last G chord leads back into the opening.
Buffer homeTune() {
    const Chord C{48, 52, 55}, Am{45, 48, 52}, F{41, 45, 48}, G{43, 47, 50}, Em{40, 43, 47}, Dm{38, 41, 45},
        Bb{46, 50, 53};
    const std::vector<Chord> cycle = {C, Am, F, G, C, Am, F, G};
    // the tune (from C5) and its answer
    const std::vector<Line> tune = {{0, H, 4, H, 7, 4, 2, H},  {0, H, H, H, -5, H, 0, H}, {H, 2, 4, H, 2, 0, -5, H},
                                    {H, H, -5, H, H, H, R, R}, {4, H, 7, 9, 7, H, 4, H},  {2, H, 0, H, 2, 4, H, H},
                                    {0, H, -5, H, H, 0, 2, H}, {H, H, H, H, R, R, R, R}};
    const std::vector<Line> answer = {{9, H, 7, H, 4, H, 7, H},  {4, H, 2, H, 0, H, H, H}, {2, H, 4, H, 7, H, 12, H},
                                      {9, H, H, H, 7, H, R, R},  {4, H, 7, 4, 2, H, 0, H}, {2, H, H, H, 4, H, H, H},
                                      {0, H, -5, H, -8, H, -5, H}, {0, H, H, H, H, H, R, R}};
    // the tune once more, its resting bar filled with a run up
    std::vector<Line> tuneAgain = tune;
    tuneAgain[3] = {H, H, -5, H, -3, H, 0, 2};
    tuneAgain[7] = {H, H, 4, 7, 9, 7, 4, 2};
    const std::vector<Line> second = {{0, H, 2, H, 4, H, 9, H},  {7, H, H, H, 2, H, 4, H},  {4, H, 7, H, 11, H, 7, H},
                                      {9, H, H, H, H, H, R, R},  {12, H, 9, H, 5, H, 9, H}, {7, H, 11, H, 14, H, 11, H},
                                      {12, H, H, H, 7, H, 4, H}, {0, H, H, H, H, H, R, R}};
    const std::vector<Line> bridge = {{2, H, H, H, 5, H, H, H}, {0, H, H, H, 9, H, H, H}, {5, H, H, H, 2, H, H, H},
                                      {7, H, 11, H, 14, H, H, H}};
    Band intro;
    intro.zitherArp = true;
    intro.bellSparks = true;
    intro.padGain = 0.06;
    Band full;
    full.zitherArp = true;
    full.percussion = 2;
    Band light = full;
    light.percussion = 1;
    light.bellSparks = true;
    Band beats;
    beats.zitherBeats = true;
    beats.marimbaArp = true;
    beats.percussion = 1;
    Band still;
    still.bellSparks = true;
    still.zitherBeats = true;
    still.padGain = 0.065;
    const std::vector<Section> sections = {
        {{C, Am, F, G}, {}, {}, intro},
        {cycle, tune, {{Lead::Flute, 0, 0.12}}, light},
        {cycle, answer, {{Lead::Bell, 0, 0.1}, {Lead::Flute, -1, 0.06}}, full},
        {{F, G, Em, Am, F, G, C, C}, second, {{Lead::Flute, -1, 0.13}}, beats},
        {{Bb, F, Dm, G}, bridge, {{Lead::Bell, 0, 0.09}}, still},
        {cycle, tuneAgain, {{Lead::Zither, 0, 0.2}, {Lead::Flute, 1, 0.06}}, full},
        {cycle, answer, {{Lead::Flute, 0, 0.11}, {Lead::Marimba, 1, 0.06}}, light},
    };
    return renderPiece(84, 72, sections, 11, 0.75, 9000);
}

// The level tune: D minor at 72 bpm, 40 bars (2 min 13 s), calmer than the home tune so
// that it sits under the play. A marimba opening, the bell tune, the flute taking it up,
// a brighter theme in F major on the marimba over the zither, a bridge that climbs to
// A major, and the bell tune with the flute below it, back to D minor.
Buffer ingameTune() {
    const Chord Dm{50, 53, 57}, Bb{46, 50, 53}, C{48, 52, 55}, Am{45, 48, 52}, Gm{43, 46, 50}, F{41, 45, 48},
        A{45, 49, 52};
    // semitones above D5
    const std::vector<Line> tune = {{7, H, H, H, 5, H, H, H},   {3, H, H, H, H, H, H, H},  {2, H, H, H, 5, H, H, H},
                                    {7, H, H, H, H, H, R, R},   {8, H, 7, H, 5, H, 3, H},  {2, H, H, H, H, H, R, R},
                                    {12, H, H, H, 10, H, H, H}, {8, H, H, H, 5, H, H, H}};
    const std::vector<Line> flowing = {
        {7, H, H, 5, 3, H, 5, H},   {3, H, 2, H, 3, H, H, H},    {2, H, H, 3, 5, H, 7, H}, {7, H, H, H, H, H, R, R},
        {10, H, H, H, 14, H, H, H}, {14, H, 12, H, 10, H, 7, H}, {5, H, H, H, 3, H, 2, H}, {0, H, H, H, H, H, R, R}};
    const std::vector<Line> bright = {{3, H, 7, H, 10, H, 7, H},  {5, H, 10, H, 14, H, 12, 10},
                                      {12, H, 7, H, 3, H, 7, H},  {8, H, H, H, 5, H, 3, H},
                                      {3, H, 7, H, 10, H, 15, H}, {14, H, 12, H, 10, H, 7, H},
                                      {8, H, 10, H, 12, H, 5, H}, {10, H, H, H, H, H, R, R}};
    const std::vector<Line> bridge = {{5, H, H, H, 8, H, H, H}, {12, H, H, H, 10, H, H, H}, {11, H, H, H, 7, H, H, H},
                                      {2, H, H, H, H, H, R, R}};
    Band intro;
    intro.marimbaArp = true;
    intro.padGain = 0.05;
    Band calm = intro;
    calm.percussion = 1;
    Band zither;
    zither.zitherArp = true;
    zither.bellSparks = true;
    zither.percussion = 2;
    Band still;
    still.bellSparks = true;
    still.bassPluck = true;
    still.padGain = 0.06;
    const std::vector<Section> sections = {
        {{Dm, Bb, C, Am}, {}, {}, intro},
        {{Dm, Bb, C, Am, Bb, C, Dm, Bb}, tune, {{Lead::Bell, 1, 0.08}}, calm},
        {{Dm, Bb, C, Am, Bb, C, Am, Dm}, flowing, {{Lead::Flute, 0, 0.11}}, calm},
        {{F, C, Dm, Bb, F, C, Bb, C}, bright, {{Lead::Marimba, 1, 0.1}}, zither},
        {{Gm, Bb, A, A}, bridge, {{Lead::Bell, 1, 0.07}, {Lead::Flute, 0, 0.05}}, still},
        {{Dm, Bb, C, Am, Bb, C, Dm, Dm}, tune, {{Lead::Bell, 1, 0.07}, {Lead::Flute, 0, 0.08}}, calm},
    };
    return renderPiece(72, 74, sections, 900, 1.0, 7000);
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

// The win: the home tune's opening (C E G, E D C) quickly on zither and bells, a run
// up and a full C major chord with the flute on top.
Buffer sfxCelebrate() {
    Buffer b;
    const int notes[7] = {72, 76, 79, 76, 74, 76, 79};
    const double step = 0.11;
    for (int i = 0; i < 7; ++i) {
        bell(b, at(i * step), midiToHz(notes[i] + 12), 0.7, 0.2, false);
        pluck(b, at(i * step), midiToHz(notes[i]), 0.8, 0.2, 50 + uint32_t(i), 0.5);
    }
    const double end = 7 * step + 0.06;
    for (int n : {48, 60, 64, 67, 72, 76}) {
        pluck(b, at(end), midiToHz(n), 2.2, 0.18, 70 + uint32_t(n), 0.5);
        bell(b, at(end), midiToHz(n + 12), 2.0, 0.1, false);
    }
    flute(b, at(end), midiToHz(84), 1.1, 0.14, 88);
    pad(b, at(end), midiToHz(48), 1.8, 0.08);
    woodblock(b, at(end), 600, 0.3, 90);
    drum(b, at(end), 0.5);
    echo(b, 0.18, 0.25, 0.2, false);
    fadeEdges(b, 0.0, 0.3);
    return b;
}

// The loss: the level tune's bells falling (A G F E) to a low D, the flute sighing
// over a D minor pad.
Buffer sfxLose() {
    Buffer b;
    const int notes[4] = {81, 79, 77, 76};
    for (int i = 0; i < 4; ++i) {
        bell(b, at(i * 0.34), midiToHz(notes[i]), 1.0, 0.14, true);
        flute(b, at(i * 0.34), midiToHz(notes[i] - 12), i == 3 ? 0.5 : 0.3, 0.22, 200 + uint32_t(i));
    }
    flute(b, at(1.4), midiToHz(62), 0.8, 0.24, 205);
    pluck(b, at(1.4), midiToHz(38), 1.6, 0.3, 210, 0.3);
    pad(b, 0, midiToHz(50), 2.3, 0.06);
    pad(b, 0, midiToHz(57), 2.3, 0.05);
    pad(b, at(0.7), midiToHz(65), 1.6, 0.04);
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
    for (int i = 0; i < 9; ++i)
        tileClack(b, at(0.03 + i * 0.07), 0.5 + 0.04 * (i % 3), 610 + i * 3, 0.9 + 0.03 * (i % 4));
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
        // The tunes are long and soft-edged; the effects are short and full of clicks and
        // bell strikes, so they get a higher quality that keeps their attacks crisp.
        if (!c.music) fadeEdges(b, 0.0, 0.01);
        writeOgg(dir / (std::string(c.name) + ".ogg"), b, c.name, c.music ? kMusicQuality : kEffectQuality);
    }
}

}  // namespace assetgen
