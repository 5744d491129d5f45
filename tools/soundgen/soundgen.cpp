// Writes short placeholder sounds as 16-bit mono WAV files.
//   soundgen <sounds manifest> <output folder> <stamp>
// Manifest lines: <name.wav> <kind> <seconds> [freq=<Hz>] [to=<Hz>]
//   blip   a decaying tone         sweep  a tone gliding from freq to `to`
//   noise  a decaying hiss         music  a looping four-note arpeggio on freq
#include "Manifest.h"
#include "ToolFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

using namespace tools;
namespace fs = std::filesystem;

namespace {

// Turns each manifest line into a buffer of samples between -1 and 1, packs it into a WAV image in
// memory and writes it under the output folder. Every line is checked just before it is
// synthesized, so a bad line stops the run with the files of earlier lines already written. The
// stamp is written last, and only when all sounds succeeded.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

Samples synthesize(const std::string& kind, double seconds, double freq, double to)
{
  // The cast truncates: 0.5 seconds gives 11025 samples.
  const size_t count = size_t(seconds * kRate);
  Samples out(count);
  // The fixed seed restarts the same sequence on each call, so two noise lines of equal length
  // give identical files.
  std::mt19937 noise(1);
  std::uniform_real_distribution<double> hiss(-1.0, 1.0);
  double phase = 0.0;
  for (size_t i = 0; i < count; ++i) {
    const double t = double(i) / kRate;
    const double progress = double(i) / double(count);
    // Decay follows progress, not time, so any length ends near exp(-4), about 0.018.
    const double decay = std::exp(-4.0 * progress);
    double f = freq;
    if (kind == "sweep") {
      f = freq + (to - freq) * progress;
    } else if (kind == "music") {
      // Root, third, fifth, octave: one note every quarter second.
      static const double steps[] = {1.0, 1.25, 1.5, 2.0};
      // At t = 0.6 the index is int(2.4) = 2, so a 440 Hz root plays 660 Hz.
      f = freq * steps[size_t(t * 4.0) % 4];
    }
    // Phase is accumulated instead of computed from t, so the wave stays continuous when f changes
    // between samples.
    phase += 2.0 * kPi * f / kRate;
    if (kind == "noise") {
      out[i] = hiss(noise) * decay * 0.5;
    } else if (kind == "music") {
      const double noteEnvelope = std::exp(-6.0 * std::fmod(t, 0.25));
      out[i] = std::sin(phase) * noteEnvelope * 0.35;
    } else {
      out[i] = std::sin(phase) * decay * 0.6;
    }
  }
  return out;
}

void put16(std::string& out, uint16_t v)
{
  out += char(v & 0xff);
  out += char(v >> 8);
}

void put32(std::string& out, uint32_t v)
{
  put16(out, uint16_t(v & 0xffff));
  put16(out, uint16_t(v >> 16));
}

std::string wavBytes(const Samples& samples)
{
  const uint32_t dataSize = uint32_t(samples.size() * 2);
  std::string out = "RIFF";
  // 36 counts the header bytes after this field: 4 for WAVE, 24 for the format chunk, 8 for the
  // data chunk's header.
  put32(out, 36 + dataSize);
  out += "WAVEfmt ";
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, kRate);
  put32(out, kRate * 2);
  put16(out, 2);
  put16(out, 16);
  out += "data";
  put32(out, dataSize);
  for (double s : samples) {
    // Clamping comes first so the scaled value fits 16 bits; -1.0 becomes -32767, stored as
    // 0x8001.
    put16(out, uint16_t(int16_t(std::lround(std::clamp(s, -1.0, 1.0) * 32767.0))));
  }
  return out;
}

bool isKnownKind(const std::string& kind)
{
  return kind == "blip" || kind == "sweep" || kind == "noise" || kind == "music";
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc != 4) {
    std::fprintf(stderr, "usage: soundgen <manifest> <output folder> <stamp>\n");
    return 2;
  }
  Manifest manifest;
  if (!manifest.load(argv[1])) {
    return 1;
  }
  const fs::path folder = argv[2];
  for (const ManifestLine& line : manifest.lines()) {
    const std::string& name = line.word(0);
    const std::string& kind = line.word(1);
    const double seconds = std::atof(line.word(2).c_str());
    if (fs::path(name).extension() != ".wav" || !isKnownKind(kind) || seconds <= 0.0 || seconds > 30.0) {
      manifest.fail(line, "expected <name.wav> <blip|sweep|noise|music> <seconds up to 30>");
      return 1;
    }
    const double freq = line.numberOption("freq", 440.0);
    // Without `to`, a sweep rises one octave.
    const Samples samples = synthesize(kind, seconds, freq, line.numberOption("to", freq * 2.0));
    if (!writeTextFile((folder / name).string(), wavBytes(samples))) {
      return 1;
    }
  }
  return writeTextFile(argv[3], "sounds\n") ? 0 : 1;
}
