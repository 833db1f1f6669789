#include "tracks/aiff_length.h"

#include <array>
#include <cmath>
#include <cstring>

#include "tracks/block_reader.h"
#include "tracks/samples.h"

namespace sorvane {
namespace {

// More chunks than any writer puts in a file: a file of empty chunk headers ends the walk here.
constexpr int kMostChunks = 1024;
constexpr std::size_t kCommonSize = 18;  // channels, frames, sample size, 80-bit rate

// How an encoding lays out its frames: packets of `bytes_per_channel` bytes for each channel,
// each holding `frames` frames.
struct Packing {
  unsigned bytes_per_channel;
  unsigned frames;
};

// The packing of an AIFF-C compression type, or nothing when its data cannot be counted.
std::optional<Packing> Packing_of(const std::uint8_t* type, unsigned sample_bits) {
  const auto is = [type](const char* name) { return std::memcmp(type, name, 4) == 0; };
  if (is("NONE") || is("twos") || is("sowt") || is("raw ")) {
    // Integer samples of 1 to 32 bits: a size beyond, such as 65,535 bits, is a damaged
    // header's, which no player takes.
    if (sample_bits == 0 || sample_bits > 32) return std::nullopt;
    return Packing{(sample_bits + 7) / 8, 1};
  }
  if (is("in24")) return Packing{3, 1};
  if (is("in32") || is("fl32") || is("FL32")) return Packing{4, 1};
  if (is("fl64") || is("FL64")) return Packing{8, 1};
  if (is("alaw") || is("ALAW") || is("ulaw") || is("ULAW")) return Packing{1, 1};
  // IMA ADPCM as QuickTime packs it: 34 bytes of 64 samples; COMM counts the packets.
  if (is("ima4")) return Packing{34, 64};
  return std::nullopt;
}

// The rate of an 80-bit IEEE 754 extended number, or 0 when it is not a positive finite one.
long double Extended_rate(const std::uint8_t* p) {
  const unsigned sign_and_exponent = Big_endian_16(p);
  const std::uint64_t mantissa = Big_endian_64(p + 2);
  if ((sign_and_exponent & 0x8000) != 0 || (sign_and_exponent & 0x7FFF) == 0x7FFF) return 0;
  const int exponent = static_cast<int>(sign_and_exponent & 0x7FFF) - 16383 - 63;
  return std::ldexp(static_cast<long double>(mantissa), exponent);
}

// `frames` at `rate` per second in whole milliseconds; exact for a whole rate.
std::int64_t Frames_to_ms(std::uint64_t frames, long double rate) {
  const long double whole = std::floor(rate);
  if (whole == rate) return Samples_to_ms(frames, static_cast<std::uint64_t>(whole));
  return static_cast<std::int64_t>(std::floor(static_cast<long double>(frames) * 1000 / rate));
}

struct Common {
  unsigned channels = 0;
  std::uint64_t frames = 0;
  unsigned sample_bits = 0;
  long double rate = 0;
  std::array<std::uint8_t, 4> type{'N', 'O', 'N', 'E'};
};

}  // namespace

bool Is_aiff(Byte_source& source) {
  std::array<std::uint8_t, 12> head{};
  return Read_exact(source, 0, head) && std::memcmp(head.data(), "FORM", 4) == 0 &&
         (std::memcmp(head.data() + 8, "AIFF", 4) == 0 ||
          std::memcmp(head.data() + 8, "AIFC", 4) == 0);
}

std::optional<std::int64_t> Aiff_length_ms(Byte_source& source) {
  if (!Is_aiff(source)) return std::nullopt;
  Block_reader reader(source);
  const std::uint64_t size = reader.Size();
  const bool compressed = std::memcmp(reader.At(8, 4), "AIFC", 4) == 0;

  std::optional<Common> common;
  std::optional<std::uint64_t> sound_bytes;
  std::uint64_t offset = 12;
  for (int chunks = 0; (!common || !sound_bytes) && chunks < kMostChunks; ++chunks) {
    const std::uint8_t* chunk = reader.At(offset, 8);
    if (chunk == nullptr) break;
    const std::uint64_t declared = Big_endian_32(chunk + 4);
    const std::uint64_t body = offset + 8;
    // A chunk cut short by the end of the file ends with it.
    const std::uint64_t length = std::min(declared, size - body);
    if (std::memcmp(chunk, "COMM", 4) == 0 && length >= kCommonSize) {
      const std::uint8_t* p = reader.At(body, compressed && length >= 22 ? 22 : kCommonSize);
      if (p == nullptr) break;
      Common found;
      found.channels = Big_endian_16(p);
      found.frames = Big_endian_32(p + 2);
      found.sample_bits = Big_endian_16(p + 6);
      found.rate = Extended_rate(p + 8);
      if (compressed) {
        if (length < 22) break;
        std::memcpy(found.type.data(), p + 18, 4);
      }
      common = found;
    } else if (std::memcmp(chunk, "SSND", 4) == 0 && length >= 8) {
      // The data begins after its offset and block size fields, and the offset's bytes.
      const std::uint8_t* p = reader.At(body, 4);
      const std::uint64_t skipped = 8 + std::uint64_t{Big_endian_32(p)};
      sound_bytes = length > skipped ? length - skipped : 0;
    }
    offset = body + declared + (declared & 1);
  }
  if (!common || !sound_bytes) return std::nullopt;
  if (common->channels == 0 || common->channels > 64) return std::nullopt;
  if (common->rate < 1000 || common->rate > 768000) return std::nullopt;
  const auto packing = Packing_of(common->type.data(), common->sample_bits);
  if (!packing) return std::nullopt;

  // No more packets than the sound data holds: a header that promises more, from a file cut
  // short or a writer that never came back to its counts, is not believed.
  const std::uint64_t packet_bytes = std::uint64_t{packing->bytes_per_channel} * common->channels;
  const std::uint64_t packets = std::min(common->frames, *sound_bytes / packet_bytes);
  if (packets == 0) return std::nullopt;
  return Frames_to_ms(packets * packing->frames, common->rate);
}

}  // namespace sorvane
