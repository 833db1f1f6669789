// Times the exact track-length probe against the bare TagLib loop and mediainfo over a folder
// of tracks, warm cache, and, when the folder holds a generated manifest, counts how many whole
// seconds each gets right. Two more runs time the probe alone: over a folder of 1,000 ordinary
// tracks copied from a corpus, and on single huge files made to be hostile (sparse, so cheap to
// make).
//
//   sorvane_track_length_bench FOLDER [ROUNDS]
//   sorvane_track_length_bench --each CORPUS_FOLDER
//   sorvane_track_length_bench --thousand CORPUS_FOLDER WORK_FOLDER [ROUNDS]
//   sorvane_track_length_bench --hostile WORK_FOLDER [SIZE_MIB [ONLY]]

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bare_taglib_loop.h"
#include "platform/posix/exact_track_length.h"

namespace {

using Length_reader = std::function<std::optional<std::int64_t>(const std::string&)>;

// The exact probe over the files of one folder, which it opens once, as a run does; each file
// is given by its path.
Length_reader Exact_reader(sorvane::Exact_track_length_probe& probe,
                           const std::filesystem::path& folder) {
  std::shared_ptr<const sorvane::Track_folder> tracks = probe.Open_folder(folder.string());
  return [tracks](const std::string& path) {
    return tracks->Length_ms(std::filesystem::path(path).filename().string());
  };
}

struct Expected {
  std::string category;
  std::optional<std::int64_t> ms;
};

std::map<std::string, Expected> Read_manifest(const std::filesystem::path& folder) {
  std::map<std::string, Expected> manifest;
  std::ifstream in(folder / "manifest.tsv");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name, category, ms;
    std::getline(fields, name, '\t');
    std::getline(fields, category, '\t');
    std::getline(fields, ms, '\t');
    manifest[name] = {category, ms == "none" ? std::nullopt : std::optional(std::stoll(ms))};
  }
  return manifest;
}

// The best of `rounds` passes over every file, in seconds.
double Time_loop(const std::vector<std::string>& files, const Length_reader& reader, int rounds) {
  double best = 1e30;
  for (int round = 0; round < rounds; ++round) {
    std::int64_t sum = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const auto& file : files) sum += reader(file).value_or(0);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
    if (sum == 42) std::puts("");  // keeps the loop from being optimised away
  }
  return best;
}

// The durations that mediainfo gives, all files in one run: milliseconds, or nothing where it
// gives none.
std::map<std::string, std::optional<std::int64_t>> Mediainfo_lengths(
    const std::vector<std::string>& files) {
  std::map<std::string, std::optional<std::int64_t>> lengths;
  constexpr std::size_t kBatch = 200;  // files to a command line
  for (std::size_t first = 0; first < files.size(); first += kBatch) {
    std::string command = "mediainfo --Output='General;%CompleteName%|%Duration%\\n'";
    for (std::size_t i = first; i < std::min(files.size(), first + kBatch); ++i) {
      command += " '" + files[i] + "'";
    }
    const auto close = [](FILE* file) { pclose(file); };
    const std::unique_ptr<FILE, decltype(close)> pipe(
        popen((command + " 2>/dev/null").c_str(), "r"), close);
    if (!pipe) return lengths;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe.get()) != nullptr) {
      std::string text(line);
      const auto bar = text.rfind('|');
      if (bar == std::string::npos) continue;
      const std::string duration = text.substr(bar + 1);
      lengths[text.substr(0, bar)] =
          duration.find_first_of("0123456789") == std::string::npos
              ? std::nullopt
              : std::optional(static_cast<std::int64_t>(std::floor(std::atof(duration.c_str()))));
    }
  }
  return lengths;
}

// A file's kind for the exactness table: the name up to its second dash, or the other formats'
// prefix.
std::string Kind_of(const std::string& name) {
  for (const std::string_view format :
       {"m4a-aac", "m4a-alac", "flacpipe", "flac", "vorbis", "opus", "oggflac", "adts", "rf64",
        "bw64", "pipewav", "named", "avi-mpeg4-mp3", "mkv-mpeg4-mp3", "webm-vp8-opus"}) {
    if (name.rfind(std::string(format) + "-", 0) == 0) return std::string(format);
  }
  const auto first = name.find('-');
  const auto second = name.find('-', first + 1);
  std::string kind = name.substr(0, second);
  if (kind.rfind("mp3", 0) == 0) {  // the MP3s' kind is at the end: cbr-info, vbr-xing...
    const auto dot = name.rfind('.');
    const auto dash = name.rfind('-', name.rfind('-', dot) - 1);
    kind = "mp3-" + name.substr(dash + 1, dot - dash - 1);
  }
  return kind;
}

void Report_exactness(const std::vector<std::string>& files,
                      const std::map<std::string, Expected>& manifest, const char* who,
                      const Length_reader& reader) {
  std::map<std::string, std::pair<int, int>> by_kind;  // right, total
  for (const auto& file : files) {
    const auto name = std::filesystem::path(file).filename().string();
    const auto found = manifest.find(name);
    if (found == manifest.end()) continue;
    const auto measured = reader(file);
    bool right = false;
    if (found->second.category == "none") {
      right = !measured.has_value();
    } else if (measured && found->second.ms) {
      right = *measured / 1000 == *found->second.ms / 1000;
    }
    auto& [good, total] = by_kind[found->second.category + " " + Kind_of(name)];
    good += right ? 1 : 0;
    ++total;
  }
  int good_all = 0, total_all = 0;
  std::printf("\n%s: whole seconds right\n", who);
  for (const auto& [kind, counts] : by_kind) {
    std::printf("  %-28s %4d / %-4d\n", kind.c_str(), counts.first, counts.second);
    good_all += counts.first;
    total_all += counts.second;
  }
  std::printf("  %-28s %4d / %-4d\n", "all", good_all, total_all);
}

// The tracks a user most often has: WAV, MP3 and WMA files of the corpus, copied round-robin
// into a folder of 1,000.
int Time_thousand_tracks(const std::filesystem::path& corpus, const std::filesystem::path& work,
                         int rounds) {
  std::vector<std::filesystem::path> sources;
  for (const auto& [name, expected] : Read_manifest(corpus)) {
    const bool ordinary =
        name.rfind("wav-", 0) == 0 || name.rfind("mp3-", 0) == 0 || name.rfind("wma-", 0) == 0;
    if (ordinary && expected.category == "regular") sources.push_back(corpus / name);
  }
  if (sources.empty()) {
    std::fprintf(stderr, "no ordinary tracks in %s\n", corpus.c_str());
    return 1;
  }
  const auto folder = work / "thousand-tracks";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::vector<std::string> files;
  for (int i = 0; i < 1000; ++i) {
    const auto& source = sources[static_cast<std::size_t>(i) % sources.size()];
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%04d-", i);
    const auto target = folder / (prefix + source.filename().string());
    std::filesystem::copy_file(source, target);
    files.push_back(target.string());
  }
  sorvane::Exact_track_length_probe probe;
  const Length_reader exact = Exact_reader(probe, folder);
  Time_loop(files, exact, 1);  // warms the cache
  const double exact_s = Time_loop(files, exact, rounds);
  std::printf("1,000 ordinary tracks (%zu distinct), best of %d rounds, warm cache\n",
              sources.size(), rounds);
  std::printf("  exact probe       %8.2f ms\n", exact_s * 1000);
  std::filesystem::remove_all(folder);
  return 0;
}

// A file of `size` bytes that begins with `head`; the rest is a hole that reads as zeros.
std::string Make_sparse(const std::filesystem::path& path, std::string_view head,
                        std::uintmax_t size) {
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(head.data(), static_cast<std::streamsize>(head.size()));
  }
  std::filesystem::resize_file(path, size);
  return path.string();
}

std::string Le32(std::uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
          static_cast<char>(v >> 24)};
}

// What a recorder that pre-allocates its file and crashes leaves: a WAV header that never got
// its sizes, then nothing.
std::string Wav_header_then_zeros() {
  return "RIFF" + Le32(0xFFFFFFFFu) + "WAVE" + "fmt " + Le32(16) +
         std::string("\x01\x00\x02\x00\x44\xAC\x00\x00\x10\xB1\x02\x00\x04\x00\x10\x00", 16);
}

// MPEG-1 layer III frames, 44.1 kHz, 128 kbit/s.
std::string Mp3_frames(int count) {
  std::string out;
  for (int i = 0; i < count; ++i)
    out += std::string("\xFF\xFB\x90\x44", 4) + std::string(413, '\0');
  return out;
}

std::string Be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

// The start of a FLAC file: its STREAMINFO (44.1 kHz, total unknown), then nothing.
std::string Flac_header() {
  return "fLaC" + std::string("\x80\x00\x00\x22\x10\x00\x10\x00", 8) + std::string(6, '\0') +
         std::string("\x0A\xC4\x40\xF0\x00\x00\x00\x00", 8) + std::string(16, '\0');
}

// A first Ogg page that begins an Opus stream, with its CRC, then nothing.
std::string Ogg_header() {
  const std::string head =
      "OpusHead" + std::string("\x01\x02\x38\x01\x44\xAC\x00\x00\x00\x00\x00", 11);
  std::string page = "OggS" + std::string("\x00\x02", 2) + std::string(8, '\0') +
                     std::string("\x07\0\0\0", 4) + std::string(8, '\0') + std::string(1, '\x01') +
                     static_cast<char>(head.size()) + head;
  std::uint32_t crc = 0;
  for (const unsigned char byte : page) {
    crc ^= std::uint32_t{byte} << 24;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  for (int i = 0; i < 4; ++i) page[22 + i] = static_cast<char>(crc >> (8 * i));
  return page;
}

std::string Adts_frames(int count) {
  std::string out;
  for (int i = 0; i < count; ++i)
    out += std::string("\xFF\xF1\x50\x80\x19\x1F\xFC", 7) + std::string(193, 'Z');
  return out;
}

// A sparse file of `size` bytes: `head`, then `unit` every `stride` bytes from `from` on, holes
// between.
std::string Make_sparse_pattern(const std::filesystem::path& path, const std::string& head,
                                const std::string& unit, std::uintmax_t from, std::uintmax_t stride,
                                std::uintmax_t size) {
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(head.data(), static_cast<std::streamsize>(head.size()));
    for (std::uintmax_t at = std::max<std::uintmax_t>(from, head.size()); at + unit.size() <= size;
         at += stride) {
      out.seekp(static_cast<std::streamoff>(at));
      out.write(unit.data(), static_cast<std::streamsize>(unit.size()));
    }
  }
  std::filesystem::resize_file(path, size);
  return path.string();
}

// The headers of a 25 frames a second film whose RIFF runs past the end of a 4 GiB file.
std::string Avi_headers() {
  const std::string avih = "avih" + Le32(56) + Le32(40000) + std::string(12, '\0') +
                           Le32(0x7FFFFFFF) + std::string(36, '\0');
  const std::string strh = "strh" + Le32(56) + "vids" + std::string(16, '\0') + Le32(1) + Le32(25) +
                           Le32(0) + Le32(0x7FFFFFFF) + std::string(20, '\0');
  const std::string strl =
      "LIST" + Le32(static_cast<std::uint32_t>(4 + strh.size())) + "strl" + strh;
  const std::string hdrl = "LIST" +
                           Le32(static_cast<std::uint32_t>(4 + avih.size() + strl.size())) +
                           "hdrl" + avih + strl;
  return "RIFF" + Le32(0xFFFFFFFFu) + "AVI " + hdrl + "LIST" + Le32(0xFFFFFF00u) + "movi";
}

std::string Mp4_box(const char* type, const std::string& body) {
  return Be32(static_cast<std::uint32_t>(body.size() + 8)) + type + body;
}

// The file type and the empty movie box of a fragmented audio file, as a recorder writes them.
std::string Fragmented_mp4_head() {
  const std::string zeros(4, '\0');
  const std::string track = Mp4_box(
      "trak",
      Mp4_box("tkhd", zeros + zeros + zeros + Be32(1) + std::string(68, '\0')) +
          Mp4_box("mdia", Mp4_box("mdhd", zeros + zeros + zeros + Be32(44100) + zeros + zeros) +
                              Mp4_box("hdlr", zeros + zeros + "soun" + std::string(13, '\0'))));
  const std::string mvhd =
      Mp4_box("mvhd", zeros + zeros + zeros + Be32(1000) + zeros + std::string(80, '\0'));
  const std::string mvex =
      Mp4_box("mvex", Mp4_box("trex", zeros + Be32(1) + Be32(1) + Be32(1024) + zeros + zeros));
  return Mp4_box("ftyp", "iso6" + zeros + "iso6mp41") + Mp4_box("moov", mvhd + track + mvex);
}

// A movie fragment of 400 frames without its decode time, and the header of media data that
// fills the rest of `stride` bytes.
std::string Mp4_fragment(std::uint32_t stride) {
  const std::string moof =
      Mp4_box("moof", Mp4_box("mfhd", Be32(0) + Be32(1)) +
                          Mp4_box("traf", Mp4_box("tfhd", Be32(0x20000) + Be32(1)) +
                                              Mp4_box("trun", Be32(0x1) + Be32(400) + Be32(0))));
  return moof + Be32(stride - static_cast<std::uint32_t>(moof.size())) + "mdat";
}

// An EBML header and a segment of unknown size, as a live writer leaves them.
std::string Matroska_live_head() {
  return std::string("\x1A\x45\xDF\xA3\x84\x42\x82\x81w", 9) +
         std::string("\x18\x53\x80\x67\x01\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 12);
}

// A file of `size` bytes, every byte written: `head`, then `unit` over and over.
std::string Make_dense(const std::filesystem::path& path, const std::string& head,
                       const std::string& unit, std::uintmax_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(head.data(), static_cast<std::streamsize>(head.size()));
  std::string chunk;
  while (chunk.size() < (std::size_t{1} << 20)) chunk += unit;
  for (std::uintmax_t written = head.size(); written < size; written += chunk.size()) {
    out.write(chunk.data(),
              static_cast<std::streamsize>(std::min<std::uintmax_t>(chunk.size(), size - written)));
  }
  return path.string();
}

int Time_hostile_files(const std::filesystem::path& work, std::uintmax_t size_mib,
                       std::string_view only) {
  std::filesystem::create_directories(work);
  const std::uintmax_t size = size_mib << 20;
  const auto path = work / "hostile.wav";
  struct Hostile {
    const char* what;
    std::function<std::string()> make;
  };
  const std::vector<Hostile> files = {
      {"WAV header, then zeros", [&] { return Make_sparse(path, Wav_header_then_zeros(), size); }},
      {"five MP3 frames, then zeros", [&] { return Make_sparse(path, Mp3_frames(5), size); }},
      {"five ADTS frames, then zeros", [&] { return Make_sparse(path, Adts_frames(5), size); }},
      {"FLAC header, then zeros", [&] { return Make_sparse(path, Flac_header(), size); }},
      {"Ogg first page, then zeros", [&] { return Make_sparse(path, Ogg_header(), size); }},
      {"MP4 file type, then zeros",
       [&] { return Make_sparse(path, Be32(16) + "ftypM4A " + Be32(0), size); }},
      {"ID3v2 header, then zeros",
       [&] { return Make_sparse(path, std::string("ID3\x03\0\0\x7F\x7F\x7F\x7F", 10), size); }},
      {"four MP3 frames, 64 MiB of 0xFF, then zeros",
       [&] {
         Make_dense(path, Mp3_frames(4), std::string(1, '\xFF'), std::uintmax_t{64} << 20);
         std::filesystem::resize_file(path, size);
         return path.string();
       }},
      {"four MP3 frames, 64 MiB of false syncs, then zeros",
       [&] {
         // Headers every four bytes, none followed by another where its length says.
         Make_dense(path, Mp3_frames(4), std::string("\xFF\xFB\x90\x44", 4),
                    std::uintmax_t{64} << 20);
         std::filesystem::resize_file(path, size);
         return path.string();
       }},
      {"AIFF header, then zeros",
       [&] { return Make_sparse(path, "FORM" + Be32(0xFFFFFFF0u) + "AIFF", size); }},
      {"AVI headers, then zeros", [&] { return Make_sparse(path, Avi_headers(), size); }},
      {"AVI headers, then a chunk every MiB",
       [&] {
         return Make_sparse_pattern(path, Avi_headers(), "00dc" + Le32(1 << 20), 0, (1 << 20) + 8,
                                    size);
       }},
      {"Matroska live segment, then zeros",
       [&] { return Make_sparse(path, Matroska_live_head(), size); }},
      {"Matroska live segment, a void element every MiB",
       [&] {
         // Each one says it holds a MiB less its 9-byte header: the walk steps from one to the
         // next.
         return Make_sparse_pattern(path, Matroska_live_head(),
                                    std::string("\xEC\x01\x00\x00\x00\x00\x0F\xFF\xF7", 9),
                                    Matroska_live_head().size(), 1 << 20, size);
       }},
      {"Matroska live segment, cluster IDs every 64 KiB",
       [&] {
         return Make_sparse_pattern(path, Matroska_live_head(),
                                    std::string("\x1F\x43\xB6\x75\x01\xFF\xFF\xFF\xFF\xFF"
                                                "\xFF\xFF\xEC\x84\x00\x00\x00\x00",
                                                18),
                                    0, 1 << 16, size);
       }},
      {"MP4 fragments without a random access box, one every MiB",
       [&] {
         return Make_sparse_pattern(path, Fragmented_mp4_head(), Mp4_fragment(1 << 20),
                                    Fragmented_mp4_head().size(), 1 << 20, size);
       }},
      {"MP3 frames of one bit rate (dense)",
       [&] { return Make_dense(path, "", Mp3_frames(1), size); }},
  };
  sorvane::Exact_track_length_probe probe;
  std::printf("hostile files of %ju MiB, one probe each, warm cache\n", size_mib);
  for (const auto& [what, make] : files) {
    if (!only.empty() && std::string_view(what).find(only) == std::string_view::npos) continue;
    const std::string file = make();
    const auto tracks = probe.Open_folder(work.string());
    const std::string name = std::filesystem::path(file).filename().string();
    tracks->Length_ms(name);  // warms the cache
    const auto start = std::chrono::steady_clock::now();
    const auto length = tracks->Length_ms(name);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("  %-44s %10.3f s  %s\n", what, took.count(),
                length ? (std::to_string(*length) + " ms").c_str() : "no length");
    std::filesystem::remove(file);
  }
  return 0;
}

// One line per file of a corpus: the expected length, the probe's, the bare TagLib loop's and
// mediainfo's.
int Print_each(const std::filesystem::path& folder) {
  sorvane::Exact_track_length_probe probe;
  const auto tracks = probe.Open_folder(folder.string());
  const auto text = [](std::optional<std::int64_t> ms) {
    return ms ? std::to_string(*ms) : std::string("none");
  };
  const auto manifest = Read_manifest(folder);
  std::vector<std::string> paths;
  for (const auto& entry : manifest) paths.push_back((folder / entry.first).string());
  const auto mediainfo = Mediainfo_lengths(paths);
  std::printf("%-48s %-9s %8s %8s %8s %9s\n", "file", "category", "expected", "sorvane", "taglib",
              "mediainfo");
  for (const auto& [name, expected] : manifest) {
    const auto path = (folder / name).string();
    const auto found = mediainfo.find(path);
    std::printf("%-48s %-9s %8s %8s %8s %9s\n", name.c_str(), expected.category.c_str(),
                text(expected.ms).c_str(), text(tracks->Length_ms(name)).c_str(),
                text(sorvane::bench::Bare_taglib_length_ms(path)).c_str(),
                found == mediainfo.end() ? "-" : text(found->second).c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "--each" && argc >= 3) return Print_each(argv[2]);
  if (mode == "--thousand" && argc >= 4) {
    return Time_thousand_tracks(argv[2], argv[3], argc > 4 ? std::atoi(argv[4]) : 9);
  }
  if (mode == "--hostile" && argc >= 3) {
    return Time_hostile_files(argv[2], argc > 3 ? std::strtoumax(argv[3], nullptr, 10) : 4096,
                              argc > 4 ? argv[4] : "");
  }
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: %s FOLDER [ROUNDS]\n       %s --thousand CORPUS WORK [ROUNDS]\n"
                 "       %s --hostile WORK [SIZE_MIB [ONLY]]\n",
                 argv[0], argv[0], argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().filename() != "manifest.tsv") {
      files.push_back(entry.path().string());
    }
  }
  std::sort(files.begin(), files.end());

  sorvane::Exact_track_length_probe probe;
  const Length_reader exact = Exact_reader(probe, folder);
  const Length_reader taglib = sorvane::bench::Bare_taglib_length_ms;

  Time_loop(files, taglib, 1);  // warms the cache
  const double taglib_s = Time_loop(files, taglib, rounds);
  const double exact_s = Time_loop(files, exact, rounds);
  double mediainfo_s = 1e30;
  std::map<std::string, std::optional<std::int64_t>> mediainfo_lengths;
  for (int round = 0; round < std::min(rounds, 3); ++round) {
    const auto start = std::chrono::steady_clock::now();
    mediainfo_lengths = Mediainfo_lengths(files);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    mediainfo_s = std::min(mediainfo_s, took.count());
  }
  const Length_reader mediainfo = [&mediainfo_lengths](const std::string& path) {
    const auto found = mediainfo_lengths.find(path);
    return found == mediainfo_lengths.end() ? std::nullopt : found->second;
  };
  std::printf("%zu files, best of %d rounds, warm cache\n", files.size(), rounds);
  std::printf("  bare TagLib loop  %8.2f ms\n", taglib_s * 1000);
  std::printf("  exact probe       %8.2f ms  (%.2f of TagLib's time)\n", exact_s * 1000,
              exact_s / taglib_s);
  if (!mediainfo_lengths.empty()) {
    std::printf("  mediainfo         %8.2f ms  (one process for all files, best of %d)\n",
                mediainfo_s * 1000, std::min(rounds, 3));
  }

  const auto manifest = Read_manifest(folder);
  if (!manifest.empty()) {
    Report_exactness(files, manifest, "bare TagLib", taglib);
    if (!mediainfo_lengths.empty()) Report_exactness(files, manifest, "mediainfo", mediainfo);
    Report_exactness(files, manifest, "exact probe", exact);
  }
  return 0;
}
