// The game's sounds, synthesised into WAV files (the build encodes them to MP3 with sox): tile
// clacks, chimes and a calm pentatonic music loop.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "tools/art/Art.h"

namespace art {

namespace {

constexpr int kRate = 44100;
constexpr float kTau = 6.28318530718f;

struct Stereo {
    std::vector<float> l, r;
    explicit Stereo(float seconds)
        : l(static_cast<size_t>(seconds * kRate)), r(static_cast<size_t>(seconds * kRate)) {}
    size_t Size() const { return l.size(); }
    // Adds mono samples at `at` seconds, panned (-1 left .. 1 right).
    void Add(const std::vector<float>& mono, float at, float gain, float pan = 0) {
        size_t start = static_cast<size_t>(std::max(0.0f, at) * kRate);
        float gl = gain * std::sqrt((1 - pan) / 2), gr = gain * std::sqrt((1 + pan) / 2);
        for (size_t i = 0; i < mono.size() && start + i < l.size(); ++i) {
            l[start + i] += mono[i] * gl;
            r[start + i] += mono[i] * gr;
        }
    }
};

float Midi(float note) {
    return 440.0f * std::pow(2.0f, (note - 69) / 12);
}

// A plucked string (Karplus-Strong), warm and short-sustained like a zither.
std::vector<float> Pluck(float freq, float seconds, float brightness, uint32_t seed) {
    std::vector<float> out(static_cast<size_t>(seconds * kRate));
    size_t period = std::max<size_t>(2, static_cast<size_t>(kRate / freq));
    std::vector<float> line(period);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(-1, 1);
    // A softened noise burst as the excitation.
    float prev = 0;
    for (float& v : line) {
        prev = prev + (u(rng) - prev) * brightness;
        v = prev;
    }
    float decay = 0.996f;
    size_t pos = 0;
    float lp1 = 0, lp2 = 0;
    const float attack = 0.005f * kRate;  // a soft finger, not a click
    for (size_t i = 0; i < out.size(); ++i) {
        float cur = line[pos];
        size_t next = (pos + 1) % period;
        float filtered = decay * (0.5f * (cur + line[next]));
        line[pos] = filtered;
        pos = next;
        // Two gentle one-pole low-passes keep the tone round.
        lp1 += (cur - lp1) * 0.5f;
        lp2 += (lp1 - lp2) * 0.5f;
        out[i] = lp2 * std::min(1.0f, i / attack);
    }
    // Fade the very end so nothing clicks when the note is cut.
    size_t fade = std::min<size_t>(out.size(), kRate / 50);
    for (size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / fade;
    return out;
}

// A bell: a few inharmonic partials, each with its own decay.
std::vector<float> Bell(float freq, float seconds, float decay = 1.0f) {
    std::vector<float> out(static_cast<size_t>(seconds * kRate));
    const float ratios[] = {1.0f, 2.0f, 2.76f, 4.07f, 5.4f};
    const float amps[] = {1.0f, 0.45f, 0.3f, 0.16f, 0.08f};
    const float rates[] = {2.2f, 3.5f, 5.0f, 7.0f, 9.0f};
    for (size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float attack = std::min(1.0f, t * 400);
        float v = 0;
        for (int k = 0; k < 5; ++k)
            v += amps[k] * std::sin(kTau * freq * ratios[k] * t) * std::exp(-t * rates[k] * decay);
        out[i] = v * attack * 0.5f;
    }
    return out;
}

// A soft pad voice: detuned sines with a slow swell.
std::vector<float> Pad(float freq, float seconds) {
    std::vector<float> out(static_cast<size_t>(seconds * kRate));
    float attack = seconds * 0.35f, release = seconds * 0.45f;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float env = std::min({1.0f, t / attack, (seconds - t) / release});
        env = env * env * (3 - 2 * env);
        float v = std::sin(kTau * freq * t) + 0.6f * std::sin(kTau * freq * 1.003f * t + 1.3f) +
                  0.25f * std::sin(kTau * freq * 2.001f * t) + 0.1f * std::sin(kTau * freq * 3 * t);
        out[i] = v * env * 0.3f;
    }
    return out;
}

// A struck tile: resonant partials of a small hard body plus a click of noise.
std::vector<float> Clack(float pitch, float seconds, uint32_t seed, float body = 1.0f) {
    std::vector<float> out(static_cast<size_t>(seconds * kRate));
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(-1, 1);
    const float modes[] = {1.0f, 1.58f, 2.43f, 3.7f};
    const float amps[] = {1.0f, 0.7f, 0.4f, 0.25f};
    float noiseLp = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float v = 0;
        for (int k = 0; k < 4; ++k)
            v += amps[k] * std::sin(kTau * pitch * modes[k] * t) *
                 std::exp(-t * (55 + k * 30) / body);
        noiseLp += (u(rng) - noiseLp) * 0.35f;
        v += noiseLp * 1.6f * std::exp(-t * 420);
        out[i] = v * std::min(1.0f, t * 8000) * 0.4f;
    }
    return out;
}

// A small stereo room (parallel combs into all-passes), mixed under the dry signal.
void Reverb(Stereo& s, float wet, float roomSize) {
    const int combs[] = {1557, 1617, 1491, 1422, 1277, 1356};
    const int allpasses[] = {225, 556, 441};
    for (int ch = 0; ch < 2; ++ch) {
        std::vector<float>& x = ch ? s.r : s.l;
        std::vector<float> acc(x.size(), 0);
        for (int c : combs) {
            int len = c + ch * 23;
            std::vector<float> buf(static_cast<size_t>(len), 0);
            float damp = 0;
            size_t p = 0;
            for (size_t i = 0; i < x.size(); ++i) {
                float y = buf[p];
                damp += (y - damp) * 0.45f;
                buf[p] = x[i] * 0.015f + damp * roomSize;
                acc[i] += y;
                p = (p + 1) % buf.size();
            }
        }
        for (int a : allpasses) {
            std::vector<float> buf(static_cast<size_t>(a + ch * 13), 0);
            size_t p = 0;
            for (float& v : acc) {
                float b = buf[p];
                buf[p] = v + b * 0.5f;
                v = b - v * 0.5f;
                p = (p + 1) % buf.size();
            }
        }
        for (size_t i = 0; i < x.size(); ++i) x[i] += acc[i] * wet;
    }
}

void Normalize(Stereo& s, float peak) {
    float m = 1e-6f;
    for (size_t i = 0; i < s.Size(); ++i) m = std::max({m, std::fabs(s.l[i]), std::fabs(s.r[i])});
    float g = peak / m;
    for (size_t i = 0; i < s.Size(); ++i) {
        s.l[i] *= g;
        s.r[i] *= g;
    }
}

bool WriteWav(const std::string& path, const Stereo& s) {
    std::vector<char> bytes;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 255));
    };
    auto u16 = [&](uint16_t v) {
        bytes.push_back(static_cast<char>(v & 255));
        bytes.push_back(static_cast<char>(v >> 8));
    };
    auto tag = [&](const char* t) { bytes.insert(bytes.end(), t, t + 4); };
    uint32_t frames = static_cast<uint32_t>(s.Size());
    uint32_t dataSize = frames * 4;
    bytes.reserve(44 + dataSize);
    tag("RIFF");
    u32(36 + dataSize);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(2);  // stereo
    u32(kRate);
    u32(kRate * 4);
    u16(4);
    u16(16);
    tag("data");
    u32(dataSize);
    for (size_t i = 0; i < s.Size(); ++i) {
        for (float v : {s.l[i], s.r[i]}) {
            int q = static_cast<int>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767));
            u16(static_cast<uint16_t>(static_cast<int16_t>(q)));
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) engine::LogError("jadeloom-art: cannot write " + path);
    return static_cast<bool>(out);
}

// ---- Effects ----------------------------------------------------------------------------------

// C major pentatonic degrees, as MIDI notes from C5.
constexpr int kPenta[] = {0, 2, 4, 7, 9};
float PentaNote(int degree, int baseMidi = 72) {
    int octave = degree >= 0 ? degree / 5 : (degree - 4) / 5;
    int idx = degree - octave * 5;
    return static_cast<float>(baseMidi + octave * 12 + kPenta[idx]);
}

Stereo ButtonClick() {
    Stereo s(0.16f);
    s.Add(Clack(1900, 0.12f, 1, 0.5f), 0.0f, 0.8f);
    s.Add(Bell(Midi(96), 0.12f, 6), 0.0f, 0.12f);
    Normalize(s, 0.7f);
    return s;
}

Stereo Pickup() {
    Stereo s(0.22f);
    s.Add(Clack(1350, 0.2f, 2, 0.8f), 0.0f, 1.0f, -0.1f);
    s.Add(Clack(2050, 0.15f, 3, 0.5f), 0.012f, 0.35f, 0.1f);
    Reverb(s, 0.12f, 0.6f);
    Normalize(s, 0.8f);
    return s;
}

// A wrong pair: a dull knock and two falling low notes, quieter and shorter than a match.
Stereo Mismatch() {
    Stereo s(0.45f);
    s.Add(Clack(520, 0.18f, 7, 1.0f), 0.0f, 0.9f);
    s.Add(Bell(Midi(64), 0.22f, 3), 0.02f, 0.3f, -0.1f);  // E4
    s.Add(Bell(Midi(59), 0.3f, 3), 0.11f, 0.3f, 0.1f);    // B3
    Reverb(s, 0.1f, 0.5f);
    Normalize(s, 0.7f);
    return s;
}

Stereo Match() {
    Stereo s(1.1f);
    s.Add(Clack(1200, 0.25f, 4, 1.0f), 0.0f, 1.0f, -0.2f);
    s.Add(Clack(1280, 0.25f, 5, 1.0f), 0.018f, 0.9f, 0.2f);
    s.Add(Bell(Midi(88), 0.9f), 0.05f, 0.35f, -0.15f);  // E6
    s.Add(Bell(Midi(95), 0.9f), 0.09f, 0.28f, 0.15f);   // B6
    Reverb(s, 0.25f, 0.75f);
    Normalize(s, 0.85f);
    return s;
}

Stereo Congratulation() {
    Stereo s(2.8f);
    const int run[] = {0, 1, 2, 3, 4, 5, 6, 7};
    for (int i = 0; i < 8; ++i) {
        float t = i * 0.085f;
        float pan = -0.5f + i / 7.0f;
        s.Add(Pluck(Midi(PentaNote(run[i], 67)), 1.4f, 0.5f, 10 + i), t, 0.55f, pan);
        s.Add(Bell(Midi(PentaNote(run[i], 79)), 1.0f, 1.6f), t, 0.12f, pan);
    }
    // The closing chord: C major with an added ninth, bells on top.
    for (int n : {60, 67, 72, 76, 79, 86})
        s.Add(Pluck(Midi(static_cast<float>(n)), 2.0f, 0.45f, 30 + n), 0.72f, 0.35f,
              (n % 5 - 2) * 0.2f);
    for (int n : {84, 91, 96})
        s.Add(Bell(Midi(static_cast<float>(n)), 2.0f, 0.8f), 0.74f, 0.14f, (n % 3 - 1) * 0.4f);
    Reverb(s, 0.35f, 0.82f);
    Normalize(s, 0.85f);
    return s;
}

Stereo GetStar() {
    Stereo s(1.1f);
    const int notes[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i)
        s.Add(Bell(Midi(static_cast<float>(notes[i])), 0.9f, 1.3f), i * 0.045f, 0.45f - i * 0.06f,
              -0.3f + i * 0.2f);
    // Shimmer: fast high sparkles.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(0, 1);
    for (int i = 0; i < 10; ++i)
        s.Add(Bell(Midi(100.0f + std::floor(u(rng) * 8)), 0.3f, 3), 0.12f + i * 0.035f, 0.06f,
              u(rng) * 2 - 1);
    Reverb(s, 0.3f, 0.78f);
    Normalize(s, 0.8f);
    return s;
}

Stereo NewRecord() {
    Stereo s(2.6f);
    const int fanfare[] = {67, 72, 76, 79};
    const float times[] = {0, 0.14f, 0.28f, 0.46f};
    for (int i = 0; i < 4; ++i) {
        s.Add(Pluck(Midi(static_cast<float>(fanfare[i])), 1.6f, 0.55f, 50 + i), times[i], 0.6f,
              -0.2f + i * 0.13f);
        s.Add(Bell(Midi(static_cast<float>(fanfare[i] + 12)), 1.4f, 1.2f), times[i], 0.22f,
              -0.2f + i * 0.13f);
    }
    // A low gong-like swell under the last note.
    s.Add(Bell(Midi(43), 2.0f, 0.5f), 0.46f, 0.35f);
    for (int n : {84, 88, 91})
        s.Add(Bell(Midi(static_cast<float>(n)), 1.8f, 0.9f), 0.62f, 0.12f, (n % 3 - 1) * 0.5f);
    Reverb(s, 0.35f, 0.82f);
    Normalize(s, 0.85f);
    return s;
}

// ---- Music ------------------------------------------------------------------------------------

// A calm 48-second loop: a zither melody over soft pads and a plucked bass, in C pentatonic.
// Sound that rings past the end is folded back onto the start, so the file loops seamlessly.
Stereo Music() {
    const float bpm = 80, beat = 60 / bpm;
    const int bars = 16;
    const float length = bars * 4 * beat;  // 48 s
    const float tail = 4;
    Stereo s(length + tail);
    // Chords (MIDI roots and voicings) for each bar: C, Am, F, G, twice as a phrase of eight.
    const std::vector<std::vector<int>> chords = {
        {48, 55, 64, 67}, {45, 52, 60, 64}, {41, 48, 57, 64}, {43, 50, 59, 62},
        {48, 55, 62, 64}, {45, 52, 60, 67}, {41, 53, 57, 60}, {43, 50, 55, 62}};
    for (int bar = 0; bar < bars; ++bar) {
        const auto& chord = chords[bar % chords.size()];
        float t = bar * 4 * beat;
        for (size_t k = 1; k < chord.size(); ++k)
            s.Add(Pad(Midi(static_cast<float>(chord[k])), 4 * beat + 1.5f), t - 0.4f, 0.05f,
                  (static_cast<int>(k) - 2) * 0.35f);
        s.Add(Pluck(Midi(static_cast<float>(chord[0] - 12)), 3.0f, 0.3f, 100 + bar), t, 0.35f,
              -0.1f);
        s.Add(Pluck(Midi(static_cast<float>(chord[0] - 5)), 2.5f, 0.3f, 200 + bar), t + 2 * beat,
              0.22f, 0.1f);
    }
    // The melody: a random walk over the pentatonic scale that lands on chord tones on strong
    // beats, phrased in two-bar figures with rests.
    std::mt19937 rng(2024);
    std::uniform_real_distribution<float> u(0, 1);
    int degree = 5;  // C5
    const int rhythms[][8] = {{2, 0, 1, 1, 2, 0, 2, 0},
                              {1, 1, 2, 0, 3, 0, 0, 0},
                              {2, 0, 2, 0, 1, 1, 2, 0},
                              {3, 0, 0, 1, 2, 0, 2, 0}};
    for (int bar = 0; bar < bars; ++bar) {
        // The last two bars of each eight-bar phrase breathe: fewer notes.
        bool rest = (bar % 8 == 7);
        const int* rhythm = rhythms[static_cast<int>(u(rng) * 4) % 4];
        for (int step = 0; step < 8; ++step) {
            int len = rhythm[step];
            if (len == 0 || (rest && step >= 4)) continue;
            float t = bar * 4 * beat + step * beat / 2;
            float move = u(rng);
            degree += move < 0.3f ? -1 : move < 0.6f ? 1 : move < 0.75f ? -2 : move < 0.9f ? 2 : 0;
            degree = std::clamp(degree, 2, 11);
            if (step % 4 == 0) {
                // Strong beat: nudge onto a tone of the bar's chord.
                const auto& chord = chords[bar % chords.size()];
                for (int d : {0, 1, -1}) {
                    int note = static_cast<int>(PentaNote(degree + d, 60)) % 12;
                    bool tone = false;
                    for (int c : chord) tone |= (c % 12) == note;
                    if (tone) {
                        degree += d;
                        break;
                    }
                }
            }
            float note = PentaNote(degree, 60);
            float pan = (u(rng) - 0.5f) * 0.5f;
            s.Add(Pluck(Midi(note), 1.2f + len * 0.6f, 0.55f, 1000 + bar * 8 + step), t, 0.32f,
                  pan);
            if (u(rng) < 0.18f) s.Add(Bell(Midi(note + 12), 1.5f, 0.9f), t, 0.05f, -pan);
        }
    }
    Reverb(s, 0.45f, 0.84f);
    // Fold the tail onto the start, then cut to the loop length.
    size_t n = static_cast<size_t>(length * kRate);
    for (size_t i = n; i < s.Size(); ++i) {
        s.l[i - n] += s.l[i];
        s.r[i - n] += s.r[i];
    }
    s.l.resize(n);
    s.r.resize(n);
    Normalize(s, 0.6f);
    return s;
}

}  // namespace

bool MakeSounds(const Options& options) {
    std::error_code ec;
    std::filesystem::create_directories(options.work, ec);
    if (ec) {
        engine::LogError("jadeloom-art: cannot create " + options.work + ": " + ec.message());
        return false;
    }
    struct Sound {
        const char* name;
        Stereo (*make)();
    };
    const Sound sounds[] = {{"btn_click", ButtonClick},
                            {"pickup", Pickup},
                            {"match", Match},
                            {"mismatch", Mismatch},
                            {"congratulation", Congratulation},
                            {"getstar", GetStar},
                            {"newrecord", NewRecord},
                            {"bgm", Music}};
    bool ok = true;
    for (const Sound& s : sounds) ok &= WriteWav(options.work + "/" + s.name + ".wav", s.make());
    return ok;
}

}  // namespace art
