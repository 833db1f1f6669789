#include "tracks/ogg_length.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "tracks/block_reader.h"
#include "tracks/flac_frame.h"
#include "tracks/ogg_pages.h"
#include "tracks/samples.h"
#include "tracks/vorbis_modes.h"

namespace sorvane {
namespace {

enum class Codec { vorbis, opus, flac };

// The streams that begin a file each have their first page before any other page: the audio
// one is looked for among at most these.
constexpr int kMostStreams = 64;
constexpr std::size_t kIdentification = 64;
// Enough of a packet for Vorbis's setup header, whose modes are at its end.
constexpr std::size_t kSetupHeader = 1 << 20;
constexpr std::size_t kAudioHead = 32;
constexpr std::int64_t kOpusRate = 48000;

struct Stream {
  Codec codec;
  std::uint32_t serial = 0;
  std::int64_t sample_rate = 0;
  std::int64_t pre_skip = 0;
  unsigned short_block = 0;
  unsigned long_block = 0;
  Flac_stream_info flac;
};

std::optional<Stream> Identify(const std::vector<std::uint8_t>& packet, std::uint32_t serial) {
  Stream stream{};
  stream.serial = serial;
  const std::uint8_t* p = packet.data();
  if (packet.size() >= 30 && std::memcmp(p, "\x01vorbis", 7) == 0) {
    stream.codec = Codec::vorbis;
    stream.sample_rate = Little_endian_32(p + 12);
    stream.short_block = 1u << (p[28] & 0x0F);
    stream.long_block = 1u << (p[28] >> 4);
  } else if (packet.size() >= 19 && std::memcmp(p, "OpusHead", 8) == 0) {
    stream.codec = Codec::opus;
    stream.sample_rate = kOpusRate;  // whatever the input's rate, Opus plays at 48 kHz
    stream.pre_skip = Little_endian_16(p + 10);
  } else if (packet.size() >= 51 &&
             std::memcmp(p,
                         "\x7F"
                         "FLAC",
                         5) == 0 &&
             std::memcmp(p + 9, "fLaC", 4) == 0) {
    stream.codec = Codec::flac;
    stream.flac = Parse_flac_stream_info(p + 17);
    stream.sample_rate = stream.flac.sample_rate;
  } else {
    return std::nullopt;
  }
  if (stream.sample_rate <= 0) return std::nullopt;
  return stream;
}

// The most samples a packet of the stream decodes to for each byte it takes in a page, its
// lacing value included: a Vorbis packet of one byte plays half a long block, an Opus packet of
// two bytes 120 ms.
std::uint64_t Most_samples_per_byte(const Stream& stream) {
  switch (stream.codec) {
    case Codec::vorbis:
      return std::max(1u, stream.long_block / 4);
    case Codec::opus:
      return 5760 / 3;
    case Codec::flac:
      break;
  }
  return Most_flac_samples_per_byte;
}

// The samples an Opus packet decodes to, from its table-of-contents byte.
std::int64_t Opus_samples(const std::vector<std::uint8_t>& packet) {
  if (packet.empty()) return 0;
  const unsigned config = packet[0] >> 3;
  std::int64_t frame = 0;  // at 48 kHz
  if (config < 12) {
    frame = std::array<std::int64_t, 4>{480, 960, 1920, 2880}[config % 4];
  } else if (config < 16) {
    frame = config % 2 == 0 ? 480 : 960;
  } else {
    frame = std::array<std::int64_t, 4>{120, 240, 480, 960}[config % 4];
  }
  const unsigned code = packet[0] & 3;
  std::int64_t frames = code == 0 ? 1 : code < 3 ? 2 : 0;
  if (code == 3 && packet.size() > 1) frames = packet[1] & 0x3F;
  return frames * frame;
}

// Where the stream's time begins: its first audio page's granule less the samples of the
// packets that end on that page. 0 for a stream that starts at the start.
std::int64_t Stream_start(Block_reader& reader, const Stream& stream) {
  Ogg_packet_reader packets(reader, stream.serial);
  // The pages tell where the stream begins only when their CRCs hold: a changed lacing value,
  // flag or table-of-contents byte miscounts the packets up to the first audio page's end.
  packets.Check_crcs();
  // The headers: Vorbis has three, Opus two, FLAC its mapping header and its metadata blocks.
  std::vector<bool> vorbis_modes;  // of a Vorbis stream: whether each mode's block is long
  const int headers = stream.codec == Codec::opus ? 2 : stream.codec == Codec::vorbis ? 3 : 1;
  for (int i = 0; i < headers; ++i) {
    const auto packet = packets.Next(i == 2 ? kSetupHeader : kAudioHead);
    if (!packet) return 0;
    if (i == 2) vorbis_modes = Vorbis_long_block_modes(packet->head).value_or(vorbis_modes);
  }
  if (stream.codec == Codec::vorbis && vorbis_modes.empty()) return 0;

  std::int64_t samples = 0;
  unsigned previous_block = 0;
  while (const auto packet = packets.Next(kAudioHead)) {
    switch (stream.codec) {
      case Codec::opus:
        samples += Opus_samples(packet->head);
        break;
      case Codec::vorbis: {
        const auto mode = Vorbis_packet_mode(packet->head, vorbis_modes.size());
        if (!mode) break;
        const unsigned block = vorbis_modes[*mode] ? stream.long_block : stream.short_block;
        // A packet completes the overlap with the one before: the first gives no sample.
        if (previous_block != 0) samples += (previous_block + block) / 4;
        previous_block = block;
        break;
      }
      case Codec::flac:
        // Metadata blocks come before the frames; only a frame begins with a sync byte.
        if (packet->head.empty() || packet->head[0] != 0xFF) continue;
        if (const auto frame =
                Parse_flac_frame_header(packet->head.data(), packet->head.size(), stream.flac)) {
          samples += frame->block;
        }
        break;
    }
    if (packet->last_on_page && packet->page_granule != -1) {
      // A granule below the samples that end on the page begins the stream at 0 all the same:
      // Vorbis trims the samples before 0, and an Opus stream that does so is invalid.
      return std::max<std::int64_t>(packet->page_granule - samples, 0);
    }
  }
  return 0;
}

}  // namespace

bool Is_ogg(Byte_source& source) {
  std::array<std::uint8_t, 4> head{};
  return Read_exact(source, 0, head) && std::memcmp(head.data(), "OggS", 4) == 0;
}

std::optional<std::int64_t> Ogg_length_ms(Byte_source& source) {
  Block_reader reader(source);
  std::optional<Stream> stream;
  std::uint64_t offset = 0;
  for (int i = 0; i < kMostStreams && !stream; ++i) {
    const auto page = Read_ogg_page(reader, offset);
    if (!page || !page->first) break;
    const auto size =
        static_cast<std::size_t>(std::min<std::uint64_t>(page->end - page->body, kIdentification));
    // A damaged identification header, whose page players drop, is no stream's.
    const auto page_size = static_cast<std::size_t>(page->end - page->offset);
    const std::uint8_t* whole = reader.At(page->offset, page_size);
    if (whole != nullptr && Ogg_crc_holds(whole, page_size)) {
      const std::uint8_t* bytes = whole + (page->body - page->offset);
      stream = Identify(std::vector<std::uint8_t>(bytes, bytes + size), page->serial);
    }
    offset = page->end;
  }
  if (!stream) return std::nullopt;

  // A granule past 2^62 samples is no real stream's; below it the sums cannot overflow.
  const auto last = Last_ogg_granule(source, stream->serial);
  if (!last || *last < 0 || *last > (std::int64_t{1} << 62)) return std::nullopt;
  const std::int64_t samples = *last - Stream_start(reader, *stream) - stream->pre_skip;
  // A granule that the file's bytes cannot hold, even in the stream's leanest packets, was
  // not written by an encoder, whatever its page's CRC says.
  if (samples <= 0 || !Bytes_can_hold_samples(source.Size(), static_cast<std::uint64_t>(samples),
                                              Most_samples_per_byte(*stream))) {
    return std::nullopt;
  }
  return Samples_to_ms(static_cast<std::uint64_t>(samples),
                       static_cast<std::uint64_t>(stream->sample_rate));
}

}  // namespace sorvane
