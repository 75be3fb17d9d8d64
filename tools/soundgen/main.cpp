// soundgen DIR: writes the game's sound effects (hit, death, explosion, saw, pickup, coin, win,
// lose, button) and its music loop as 16-bit mono WAV files into DIR. Fully deterministic: the same bytes on
// every run, so the files in content/audio/ can be regenerated and compared.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int RATE = 11025;
constexpr double PI = 3.14159265358979323846;

// A fixed-seed generator of our own, so noise does not depend on the standard library's engines.
struct Noise {
    uint32_t state;
    double Next() { // in [-1, 1)
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
    }
};

using Voice = std::function<double(double t)>; // t in seconds -> sample in [-1, 1]

std::vector<int16_t> Render(double seconds, const Voice& voice) {
    size_t n = static_cast<size_t>(seconds * RATE);
    std::vector<int16_t> out(n);
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / RATE;
        // 5 ms fades at both ends keep the sound from clicking.
        double edge = std::min({1.0, t / 0.005, (seconds - t) / 0.005});
        double s = std::clamp(voice(t) * edge, -1.0, 1.0);
        out[i] = static_cast<int16_t>(std::lround(s * 32000.0));
    }
    return out;
}

double Tone(double t, double hz) {
    return std::sin(2 * PI * hz * t);
}

void Put16(std::ofstream& f, uint16_t v) {
    f.put(static_cast<char>(v & 0xff)).put(static_cast<char>(v >> 8));
}
void Put32(std::ofstream& f, uint32_t v) {
    Put16(f, static_cast<uint16_t>(v & 0xffff));
    Put16(f, static_cast<uint16_t>(v >> 16));
}

bool Write(const std::string& path, const std::vector<int16_t>& samples) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    f.write("RIFF", 4);
    Put32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    Put32(f, 16);
    Put16(f, 1); // PCM
    Put16(f, 1); // mono
    Put32(f, RATE);
    Put32(f, RATE * 2);
    Put16(f, 2);
    Put16(f, 16);
    f.write("data", 4);
    Put32(f, bytes);
    for (int16_t s : samples)
        Put16(f, static_cast<uint16_t>(s));
    return static_cast<bool>(f);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen DIR\n");
        return 2;
    }
    std::string dir = argv[1];

    struct Sound {
        const char* name;
        double seconds;
        Voice voice;
    };
    Noise hitNoise{12345u}, boomNoise{67890u};
    double boomLow = 0; // one-pole low-pass state: the explosion is filtered noise
    const Sound sounds[] = {
        {"hit", 0.12,
         [&](double t) {
             double decay = std::exp(-t * 40);
             return decay * (0.6 * Tone(t, 140 - 300 * t) + 0.4 * hitNoise.Next());
         }},
        {"explosion", 0.45,
         [&](double t) {
             boomLow += 0.08 * (boomNoise.Next() - boomLow);
             double decay = std::exp(-t * 6);
             return decay * (2.0 * boomLow + 0.5 * Tone(t, 55 - 30 * t));
         }},
        {"pickup", 0.15, [](double t) { return 0.7 * std::exp(-t * 12) * Tone(t, 600 + 2400 * t); }},
        {"coin", 0.25,
         [](double t) {
             double hz = t < 0.07 ? 988 : 1319; // two bright notes, B5 then E6
             return 0.6 * std::exp(-t * 10) * (Tone(t, hz) > 0 ? 1.0 : -1.0) * 0.5;
         }},
        {"win", 0.5,
         [](double t) {
             static const double notes[] = {523.25, 659.25, 783.99, 1046.5}; // C E G C
             int i = std::min(3, static_cast<int>(t / 0.12));
             double local = t - i * 0.12;
             return 0.6 * std::exp(-local * (i == 3 ? 4 : 10)) *
                    (Tone(t, notes[i]) + 0.3 * Tone(t, 2 * notes[i]));
         }},
        {"button", 0.04, [](double t) { return 0.5 * std::exp(-t * 90) * Tone(t, 1500); }},
        {"death", 0.5,
         [&](double t) {
             double hz = 420 * std::exp(-t * 3.5); // a falling groan
             return std::exp(-t * 4) *
                    (0.55 * Tone(t, hz) + 0.25 * Tone(t, hz * 1.5) + 0.15 * hitNoise.Next());
         }},
        {"saw", 0.6,
         [](double t) {
             double hz = 180 + 25 * std::sin(2 * PI * 7 * t); // a wobbling buzz
             double phase = std::fmod(t * hz, 1.0);
             return 0.35 * (2 * phase - 1) + 0.15 * Tone(t, 2 * hz);
         }},
        {"lose", 0.9,
         [](double t) {
             static const double notes[] = {329.63, 311.13, 293.66, 277.18}; // E, E flat, D, D flat
             int i = std::min(3, static_cast<int>(t / 0.2));
             double local = t - i * 0.2;
             return 0.55 * std::exp(-local * (i == 3 ? 2 : 6)) *
                    (Tone(t, notes[i]) + 0.4 * Tone(t, notes[i] / 2));
         }},
        {"music", 8.0,
         [](double t) {
             // Two bars at 120 beats a minute, four chords, a bass note and an arpeggio per beat.
             static const double roots[] = {130.81, 110.0, 87.31, 98.0}; // C, A, F, G
             static const double third[] = {1.25992, 1.18921, 1.25992, 1.25992};
             const double beat = 0.5;
             int chord = static_cast<int>(t / 2.0) % 4;
             double inBeat = std::fmod(t, beat);
             int step = static_cast<int>(t / (beat / 2)) % 4;
             double root = roots[chord];
             double arp[] = {root * 2, root * 2 * third[chord], root * 3, root * 4};
             double bass = 0.35 * std::exp(-inBeat * 3) * Tone(t, root / 2);
             double lead = 0.22 * std::exp(-std::fmod(t, beat / 2) * 8) * Tone(t, arp[step]);
             double pad = 0.08 * (Tone(t, root) + Tone(t, root * third[chord]) + Tone(t, root * 1.5));
             return bass + lead + pad;
         }},
    };
    for (const Sound& s : sounds) {
        std::string path = dir + "/" + s.name + ".wav";
        if (!Write(path, Render(s.seconds, s.voice))) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    return 0;
}
