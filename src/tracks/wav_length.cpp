#include "tracks/wav_length.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "tracks/block_reader.h"
#include "tracks/samples.h"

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

// The 32-bit size that means "see elsewhere": the ds64 chunk of an RF64 file, or, in a plain
// RIFF file, a recorder that never came back to write it.
constexpr std::uint32_t kUnknownSize = 0xFFFFFFFFu;
// More chunks than any writer puts in front of the data: a file of empty chunk headers (zeros
// left by a recorder that pre-allocated its file) ends the walk here.
constexpr int kMostChunks = 1024;

struct Format {
  std::uint16_t tag = 0;
  std::uint16_t channels = 0;
  std::uint32_t sample_rate = 0;
  std::uint32_t byte_rate = 0;
  std::uint16_t block_align = 0;
  std::uint16_t bits = 0;
  std::uint16_t samples_per_block = 0;  // from the ADPCM and GSM extensions, 0 when absent
};

std::optional<Format> Parse_format(const std::uint8_t* chunk, std::uint64_t size) {
  if (chunk == nullptr || size < 14) return std::nullopt;
  Format format;
  format.tag = Little_endian_16(chunk);
  format.channels = Little_endian_16(chunk + 2);
  format.sample_rate = Little_endian_32(chunk + 4);
  format.byte_rate = Little_endian_32(chunk + 8);
  format.block_align = Little_endian_16(chunk + 12);
  if (size >= 16) format.bits = Little_endian_16(chunk + 14);
  if (format.tag == kExtensible && size >= 26) {
    format.tag = Little_endian_16(chunk + 24);  // the sub-format GUID's first two bytes
  } else if (size >= 22) {
    format.samples_per_block = Little_endian_16(chunk + 20);
  }
  return format;
}

bool Is_linear(std::uint16_t tag) {
  return tag == kPcm || tag == kFloat || tag == kAlaw || tag == kMulaw;
}

// Whether any player would take the format: a header mangled into thousands of channels or a
// rate of a few hertz must not turn into a length.
bool Is_playable(const Format& format) {
  if (format.channels == 0 || format.channels > 64) return false;
  if (format.sample_rate < 1000 || format.sample_rate > 768000) return false;
  const bool adpcm = format.tag == kImaAdpcm || format.tag == kMsAdpcm;
  if ((Is_linear(format.tag) || adpcm) && format.bits == 0) return false;
  if (Is_linear(format.tag) &&
      format.block_align != std::uint32_t{format.channels} * ((format.bits + 7u) / 8u)) {
    return false;
  }
  return true;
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

// The 64-bit sizes of an RF64 or BW64 file, from its ds64 chunk.
struct Sizes_64 {
  std::uint64_t data = 0;
  std::uint64_t samples = 0;
  std::uint32_t table_entries = 0;  // entries of a chunk id and a 64-bit size, after the chunk
};

std::optional<Sizes_64> Read_ds64(Block_reader& reader) {
  const std::uint8_t* head = reader.At(12, 8);
  if (head == nullptr || std::memcmp(head, "ds64", 4) != 0) return std::nullopt;
  const std::uint32_t size = Little_endian_32(head + 4);
  if (size < 28) return std::nullopt;
  const std::uint8_t* body = reader.At(20, 28);
  if (body == nullptr) return std::nullopt;
  return Sizes_64{Little_endian_64(body + 8), Little_endian_64(body + 16),
                  Little_endian_32(body + 24)};
}

// The size of a chunk whose 32-bit size defers to the ds64 table, or nothing when the table
// does not list it.
std::optional<std::uint64_t> Size_from_table(Block_reader& reader, const Sizes_64& sizes,
                                             const std::uint8_t* id) {
  constexpr std::uint64_t kTable = 20 + 28;
  for (std::uint32_t i = 0; i < std::min<std::uint32_t>(sizes.table_entries, 64); ++i) {
    const std::uint8_t* entry = reader.At(kTable + std::uint64_t{i} * 12, 12);
    if (entry == nullptr) break;
    if (std::memcmp(entry, id, 4) == 0) return Little_endian_64(entry + 4);
  }
  return std::nullopt;
}

}  // namespace

bool Is_wav(Byte_source& source) {
  std::array<std::uint8_t, 12> head{};
  if (!Read_exact(source, 0, head) || std::memcmp(head.data() + 8, "WAVE", 4) != 0) return false;
  return std::memcmp(head.data(), "RIFF", 4) == 0 || std::memcmp(head.data(), "RF64", 4) == 0 ||
         std::memcmp(head.data(), "BW64", 4) == 0;
}

std::optional<std::int64_t> Wav_length_ms(Byte_source& source) {
  if (!Is_wav(source)) return std::nullopt;
  Block_reader reader(source);
  const std::uint64_t size = reader.Size();
  const bool riff = std::memcmp(reader.At(0, 4), "RIFF", 4) == 0;
  std::optional<Sizes_64> sizes_64;
  if (!riff) {
    // RF64 and BW64 files keep their real sizes in a ds64 chunk, which must come first.
    sizes_64 = Read_ds64(reader);
    if (!sizes_64) return std::nullopt;
  }

  std::optional<Format> format;
  std::optional<std::uint64_t> fact_frames;
  std::optional<std::uint64_t> data;
  std::uint64_t offset = 12;
  for (int chunks = 0; !data && chunks < kMostChunks; ++chunks) {
    const std::uint8_t* chunk = reader.At(offset, 8);
    if (chunk == nullptr) break;
    std::array<std::uint8_t, 4> id{};
    std::copy_n(chunk, 4, id.begin());
    const std::uint32_t size_32 = Little_endian_32(chunk + 4);
    const std::uint64_t body = offset + 8;
    std::uint64_t declared = size_32;
    const bool is_data = std::memcmp(id.data(), "data", 4) == 0;
    if (size_32 == kUnknownSize && sizes_64) {
      const auto listed =
          is_data ? std::optional(sizes_64->data) : Size_from_table(reader, *sizes_64, id.data());
      declared = listed.value_or(size - std::min(size, body));
    }
    // A file cut short, or written by a recorder that never came back to the sizes, declares
    // more than it holds: the chunk ends with the file.
    const std::uint64_t length = std::min(declared, size - body);
    if (std::memcmp(id.data(), "fmt ", 4) == 0) {
      const auto read = static_cast<std::size_t>(std::min<std::uint64_t>(length, 64));
      format = Parse_format(reader.At(body, read), read);
    } else if (std::memcmp(id.data(), "fact", 4) == 0 && length >= 4) {
      if (const std::uint8_t* count = reader.At(body, 4)) fact_frames = Little_endian_32(count);
    } else if (is_data) {
      // A data size of 0 with samples behind it comes from a writer that could not seek back
      // (a pipe): players take the data to the end of the file.
      data = size_32 == 0 ? size - body : length;
    }
    if (declared > size) break;
    offset = body + declared + (declared & 1);
  }
  if (!format || !data || !Is_playable(*format)) return std::nullopt;
  if (sizes_64 && !fact_frames && sizes_64->samples != 0) fact_frames = sizes_64->samples;

  // A file without a single frame holds nothing to play, however well formed it is.
  if (const auto frames = Frames(*format, *data)) {
    if (*frames == 0) return std::nullopt;
    return Samples_to_ms(*frames, format->sample_rate);
  }
  // The other codecs are timed by their fact chunk's count or by the byte rate, each believed
  // only when the data's bytes can hold the time it gives.
  if (fact_frames) {
    if (*fact_frames == 0) return std::nullopt;
    if (Bytes_can_hold(*data, *fact_frames, format->sample_rate)) {
      return Samples_to_ms(*fact_frames, format->sample_rate);
    }
  }
  if (format->byte_rate == 0 || *data == 0 || !Bytes_can_hold(*data, *data, format->byte_rate)) {
    return std::nullopt;
  }
  return Samples_to_ms(*data, format->byte_rate);
}

}  // namespace sorvane
