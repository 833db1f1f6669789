#include "tracks/wav_length.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace sorvane {
namespace {

constexpr std::uint16_t kPcm = 0x0001;
constexpr std::uint16_t kMsAdpcm = 0x0002;
constexpr std::uint16_t kFloat = 0x0003;
constexpr std::uint16_t kAlaw = 0x0006;
constexpr std::uint16_t kMulaw = 0x0007;
constexpr std::uint16_t kImaAdpcm = 0x0011;
constexpr std::uint16_t kGsm610 = 0x0031;
constexpr std::uint16_t kExtensible = 0xFFFE;

struct Format {
  std::uint16_t tag = 0;
  std::uint16_t channels = 0;
  std::uint32_t sample_rate = 0;
  std::uint32_t byte_rate = 0;
  std::uint16_t block_align = 0;
  std::uint16_t samples_per_block = 0;  // from the ADPCM and GSM extensions, 0 when absent
};

Format Parse_format(const std::vector<std::uint8_t>& chunk) {
  Format format;
  if (chunk.size() < 14) return format;
  format.tag = Little_endian_16(chunk.data());
  format.channels = Little_endian_16(chunk.data() + 2);
  format.sample_rate = Little_endian_32(chunk.data() + 4);
  format.byte_rate = Little_endian_32(chunk.data() + 8);
  format.block_align = Little_endian_16(chunk.data() + 12);
  if (format.tag == kExtensible && chunk.size() >= 26) {
    format.tag = Little_endian_16(chunk.data() + 24);  // the sub-format GUID's first two bytes
  } else if (chunk.size() >= 22) {
    format.samples_per_block = Little_endian_16(chunk.data() + 20);
  }
  return format;
}

// The frames that an ADPCM block of `bytes` bytes decodes to: a header of `header` bytes per
// channel holding `header_samples` samples, then `bits`-bit samples.
std::uint64_t Adpcm_frames(std::uint64_t bytes, unsigned channels, unsigned header,
                           unsigned header_samples) {
  if (bytes < std::uint64_t{header} * channels) return 0;
  return (bytes - std::uint64_t{header} * channels) * 2 / channels + header_samples;
}

// The frames of `data` bytes in the format, or nothing for a codec timed another way.
std::optional<std::uint64_t> Frames(const Format& format, std::uint64_t data) {
  const unsigned channels = format.channels;
  const unsigned align = format.block_align;
  switch (format.tag) {
    case kPcm:
    case kFloat:
    case kAlaw:
    case kMulaw:
      if (align == 0) return std::nullopt;
      return data / align;
    case kImaAdpcm:
    case kMsAdpcm: {
      if (align == 0 || channels == 0) return std::nullopt;
      const bool ima = format.tag == kImaAdpcm;
      const unsigned header = ima ? 4 : 7;
      const unsigned header_samples = ima ? 1 : 2;
      const std::uint64_t per_block = Adpcm_frames(align, channels, header, header_samples);
      // The last block may be short; it holds as many frames as its bytes encode.
      return data / align * per_block +
             Adpcm_frames(data % align, channels, header, header_samples);
    }
    case kGsm610:
      if (align == 0) return std::nullopt;
      return data / align * (format.samples_per_block ? format.samples_per_block : 320u);
    default:
      return std::nullopt;
  }
}

}  // namespace

bool Is_wav(Byte_source& source) {
  std::array<std::uint8_t, 12> head{};
  return Read_exact(source, 0, head) && std::memcmp(head.data(), "RIFF", 4) == 0 &&
         std::memcmp(head.data() + 8, "WAVE", 4) == 0;
}

std::optional<std::int64_t> Wav_length_ms(Byte_source& source) {
  if (!Is_wav(source)) return std::nullopt;
  const std::uint64_t size = source.Size();
  std::optional<Format> format;
  std::optional<std::uint32_t> fact_frames;
  std::optional<std::uint64_t> data;

  std::uint64_t offset = 12;
  std::array<std::uint8_t, 8> chunk{};
  while (!data && Read_exact(source, offset, chunk)) {
    const std::uint64_t body = offset + 8;
    const std::uint64_t declared = Little_endian_32(chunk.data() + 4);
    // A file cut short, or written by a recorder that never came back to the sizes, declares
    // more than it holds: the chunk ends with the file.
    const std::uint64_t length = std::min(declared, size - body);
    if (std::memcmp(chunk.data(), "fmt ", 4) == 0) {
      format = Parse_format(
          Read_up_to(source, body, static_cast<std::size_t>(std::min<std::uint64_t>(length, 64))));
    } else if (std::memcmp(chunk.data(), "fact", 4) == 0 && length >= 4) {
      std::array<std::uint8_t, 4> count{};
      if (Read_exact(source, body, count)) fact_frames = Little_endian_32(count.data());
    } else if (std::memcmp(chunk.data(), "data", 4) == 0) {
      data = length;
    }
    offset = body + declared + (declared & 1);
  }
  if (!format || !data || format->sample_rate == 0) return std::nullopt;

  // A file without a single frame holds nothing to play, however well formed it is.
  if (const auto frames = Frames(*format, *data)) {
    if (*frames == 0) return std::nullopt;
    return static_cast<std::int64_t>(*frames * 1000 / format->sample_rate);
  }
  if (fact_frames) {
    if (*fact_frames == 0) return std::nullopt;
    return static_cast<std::int64_t>(std::uint64_t{*fact_frames} * 1000 / format->sample_rate);
  }
  if (format->byte_rate == 0 || *data == 0) return std::nullopt;
  return static_cast<std::int64_t>(*data * 1000 / format->byte_rate);
}

}  // namespace sorvane
