#include "tracks/avi_length.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "tracks/block_reader.h"
#include "tracks/samples.h"

namespace sorvane {
namespace {

// More chunks side by side than any writer makes: a list of tiny chunks ends the walk here.
constexpr int kMostChunks = 4096;
constexpr std::size_t kMostStreams = 64;
// Every frame or audio piece is a chunk of its own, with an 8-byte header at least.
constexpr std::uint64_t kLeastChunkBytes = 8;
// How much movie data a file cut short is counted through, in chunks and in bytes read.
constexpr int kMostCountedChunks = 1 << 18;
constexpr std::uint64_t kMostCountedBytes = std::uint64_t{16} << 20;
// How much the walks through the headers and the RIFFs read at most: chunks spread a block
// apart each cost a block.
constexpr std::uint64_t kMostHeaderBytes = std::uint64_t{8} << 20;

struct Chunk {
  std::array<char, 4> id{};
  std::array<char, 4> list_type{};  // for RIFF and LIST chunks
  std::uint64_t body = 0;
  std::uint64_t declared_end = 0;  // where the chunk says it ends, maybe past the file
};

bool Is(const std::array<char, 4>& id, const char* name) {
  return std::memcmp(id.data(), name, 4) == 0;
}

bool Is_list(const Chunk& chunk, const char* type) {
  return (Is(chunk.id, "LIST") || Is(chunk.id, "RIFF")) && Is(chunk.list_type, type);
}

// The chunks inside [begin, end), one after another.
class Chunks {
 public:
  Chunks(Block_reader& reader, std::uint64_t begin, std::uint64_t end)
      : reader_(reader), next_(begin), end_(std::min(end, reader.Size())) {}

  std::optional<Chunk> Next() {
    if (count_++ >= kMostChunks || next_ >= end_ || end_ - next_ < 8) return std::nullopt;
    if (reader_.Bytes_read() > kMostHeaderBytes) return std::nullopt;
    const std::uint8_t* head = reader_.At(next_, 12);
    if (head == nullptr && (head = reader_.At(next_, 8)) == nullptr) return std::nullopt;
    Chunk chunk;
    std::memcpy(chunk.id.data(), head, 4);
    const std::uint64_t size = Little_endian_32(head + 4);
    chunk.body = next_ + 8;
    chunk.declared_end = chunk.body + size;
    if (Is(chunk.id, "LIST") || Is(chunk.id, "RIFF")) {
      if (size < 4 || end_ - next_ < 12) return std::nullopt;
      std::memcpy(chunk.list_type.data(), head + 8, 4);
      chunk.body += 4;
    }
    next_ = chunk.declared_end + (size & 1);
    return chunk;
  }

 private:
  Block_reader& reader_;
  std::uint64_t next_;
  std::uint64_t end_;
  int count_ = 0;
};

struct Stream {
  bool video = false;
  bool audio = false;
  std::uint32_t scale = 0;
  std::uint32_t rate = 0;
  std::uint32_t length = 0;
  std::uint32_t sample_size = 0;
  std::uint64_t counted = 0;  // the units found in the movie data of a file cut short
};

struct Headers {
  std::uint32_t micro_seconds_per_frame = 0;
  std::uint32_t main_frames = 0;
  std::uint32_t extended_frames = 0;
  std::vector<Stream> streams;
  std::optional<Chunk> movie;
};

Stream Read_stream_header(Block_reader& reader, const Chunk& strh) {
  Stream stream;
  const std::uint8_t* p = strh.declared_end - strh.body >= 48 ? reader.At(strh.body, 48) : nullptr;
  if (p == nullptr) return stream;
  stream.video = std::memcmp(p, "vids", 4) == 0;
  stream.audio = std::memcmp(p, "auds", 4) == 0;
  stream.scale = Little_endian_32(p + 20);
  stream.rate = Little_endian_32(p + 24);
  stream.length = Little_endian_32(p + 32);
  stream.sample_size = Little_endian_32(p + 44);
  return stream;
}

void Read_header_list(Block_reader& reader, const Chunk& hdrl, Headers& headers) {
  Chunks chunks(reader, hdrl.body, hdrl.declared_end);
  while (const auto chunk = chunks.Next()) {
    if (Is(chunk->id, "avih")) {
      if (const std::uint8_t* p = reader.At(chunk->body, 20)) {
        headers.micro_seconds_per_frame = Little_endian_32(p);
        headers.main_frames = Little_endian_32(p + 16);
      }
    } else if (Is_list(*chunk, "strl") && headers.streams.size() < kMostStreams) {
      Chunks inner(reader, chunk->body, chunk->declared_end);
      while (const auto strh = inner.Next()) {
        if (!Is(strh->id, "strh")) continue;
        headers.streams.push_back(Read_stream_header(reader, *strh));
        break;
      }
    } else if (Is_list(*chunk, "odml")) {
      Chunks inner(reader, chunk->body, chunk->declared_end);
      while (const auto dmlh = inner.Next()) {
        if (!Is(dmlh->id, "dmlh")) continue;
        if (const std::uint8_t* p = reader.At(dmlh->body, 4)) {
          headers.extended_frames = Little_endian_32(p);
        }
        break;
      }
    }
  }
}

// The stream a movie chunk belongs to, from its two-digit id ("01wb"), or nothing.
std::optional<std::size_t> Stream_of(const std::uint8_t* id) {
  const auto digit = [](std::uint8_t c) { return c >= '0' && c <= '9' ? c - '0' : -1; };
  const int tens = digit(id[0]);
  const int units = digit(id[1]);
  if (tens < 0 || units < 0) return std::nullopt;
  return static_cast<std::size_t>(tens * 10 + units);
}

// Counts the frames and audio pieces that a file cut short still holds, from the start of its
// movie data; past the bounds, the rest of the file is counted at the rate of the part seen.
void Count_movie_chunks(Block_reader& reader, const Chunk& movie, Headers& headers) {
  const std::uint64_t size = reader.Size();
  const std::uint64_t read_before = reader.Bytes_read();
  std::uint64_t offset = movie.body;
  int chunks = 0;
  while (offset + 8 <= size) {
    if (chunks++ >= kMostCountedChunks || reader.Bytes_read() - read_before > kMostCountedBytes) {
      break;
    }
    const std::uint8_t* head = reader.At(offset, 12);
    if (head == nullptr && (head = reader.At(offset, 8)) == nullptr) break;
    const std::uint64_t chunk_size = Little_endian_32(head + 4);
    if (std::memcmp(head, "LIST", 4) == 0 || std::memcmp(head, "RIFF", 4) == 0) {
      offset += 12;  // a "rec " list, or the next RIFF of an OpenDML file: step inside
      continue;
    }
    // Only a chunk whose bytes are all there plays.
    if (chunk_size > size - offset - 8) {
      offset = size;
      break;
    }
    if (const auto index = Stream_of(head); index && *index < headers.streams.size()) {
      Stream& stream = headers.streams[*index];
      stream.counted += stream.audio && stream.sample_size != 0 ? chunk_size / stream.sample_size
                                                                : std::uint64_t{1};
    }
    offset += 8 + chunk_size + (chunk_size & 1);
  }
  if (offset >= size || offset <= movie.body) return;
  const long double seen = static_cast<long double>(offset - movie.body);
  const long double whole = static_cast<long double>(size - movie.body);
  for (Stream& stream : headers.streams) {
    stream.counted =
        static_cast<std::uint64_t>(static_cast<long double>(stream.counted) * whole / seen);
  }
}

// The time of `units` of a stream at its rate and scale, in milliseconds, or nothing for a time
// past any film's (a scale of billions to a rate of 1).
std::optional<std::int64_t> Units_to_ms(std::uint64_t units, const Stream& stream) {
  constexpr long double kMostMs = 1e12L;  // some 30 years
  const long double ms = static_cast<long double>(units) * stream.scale * 1000 / stream.rate;
  if (ms > kMostMs) return std::nullopt;
  // units * scale fits: each is below 2^32.
  return Samples_to_ms(units * stream.scale, stream.rate);
}

}  // namespace

bool Is_avi(Byte_source& source) {
  std::array<std::uint8_t, 12> head{};
  return Read_exact(source, 0, head) && std::memcmp(head.data(), "RIFF", 4) == 0 &&
         std::memcmp(head.data() + 8, "AVI ", 4) == 0;
}

std::optional<std::int64_t> Avi_length_ms(Byte_source& source) {
  if (!Is_avi(source)) return std::nullopt;
  Block_reader reader(source);
  const std::uint64_t size = reader.Size();
  Headers headers;
  Chunks riff_chunks(reader, 0, size);
  const auto riff = riff_chunks.Next();
  if (!riff) return std::nullopt;
  Chunks chunks(reader, riff->body, riff->declared_end);
  while (const auto chunk = chunks.Next()) {
    if (Is_list(*chunk, "hdrl")) {
      Read_header_list(reader, *chunk, headers);
    } else if (Is_list(*chunk, "movi")) {
      headers.movie = chunk;
      break;
    }
  }

  // A file that ends before its first RIFF or its movie data says is cut short; an OpenDML
  // file's later RIFFs are found one after another, a gigabyte apart.
  bool cut_short =
      riff->declared_end > size || (headers.movie && headers.movie->declared_end > size);
  for (int riffs = 0; !cut_short; ++riffs) {
    const auto next = riff_chunks.Next();
    if (!next || riffs >= kMostChunks) break;
    cut_short = next->declared_end > size;
  }
  if (cut_short && headers.movie) Count_movie_chunks(reader, *headers.movie, headers);

  std::int64_t longest = -1;
  for (const Stream& stream : headers.streams) {
    if (stream.scale == 0 || stream.rate == 0 || (!stream.video && !stream.audio)) continue;
    std::uint64_t units = stream.length;
    if (stream.video) {
      units = std::max(
          {units, std::uint64_t{headers.main_frames}, std::uint64_t{headers.extended_frames}});
    }
    if (cut_short) units = std::min(units, stream.counted);
    const std::uint64_t unit_bytes =
        stream.audio && stream.sample_size != 0 ? stream.sample_size : kLeastChunkBytes;
    if (units > size / unit_bytes) continue;
    // Nor a time that the file cannot hold: a scale of 0xFFFFFFFF made 59 KB last 16 years.
    const auto ms = Units_to_ms(units, stream);
    if (!ms || !Bytes_can_hold_ms(size, *ms)) continue;
    longest = std::max(longest, *ms);
  }
  if (longest <= 0) return std::nullopt;
  return longest;
}

}  // namespace sorvane
