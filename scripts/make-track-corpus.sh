#!/usr/bin/env bash
# Generates a corpus of audio tracks for the track-length tests and benchmark, with lame, sox
# and ffmpeg, and a manifest of their expected lengths taken from a full decode by ffmpeg: WAV,
# MP3 and WMA, the other audio a track's name may hold (FLAC, Ogg Vorbis, Opus and FLAC, M4A
# AAC and ALAC, ADTS AAC, RF64, BW64 and WAV written to a pipe), AIFF and AIFF-C, films and
# audio in MP4, MOV, Matroska, WebM and AVI, fragmented MP4, and files whose headers one changed
# byte made lie.
#
#   bash scripts/make-track-corpus.sh [--small] FOLDER
#
# --small makes a few dozen short files (the tests' corpus); without it a few hundred.
# FOLDER/manifest.tsv holds one line per file: name, category, expected length in ms
# ("none" when no length must be found). Categories:
#   regular    the whole seconds of the length must equal the decoded ones
#   truncated  a file cut short: a length near what still decodes
#   none       a file without playable audio: no length at all
set -euo pipefail

small=0
if [ "${1:-}" = "--small" ]; then small=1; shift; fi
out="${1:?usage: make-track-corpus.sh [--small] FOLDER}"
for tool in lame sox ffmpeg ffprobe; do
  command -v "$tool" >/dev/null || { echo "make-track-corpus: $tool is missing" >&2; exit 1; }
done
mkdir -p "$out"
out="$(cd "$out" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
manifest="$work/manifest.tsv"
: >"$manifest"

# --- helpers -----------------------------------------------------------------------------------

# A sweep with some noise, so that a variable bit rate really varies: tone FILE RATE CHANNELS MS
tone() {
  local samples=$(($2 * $4 / 1000))
  sox -V1 -r "$2" -c "$3" -n -r "$2" -c "$3" -b 16 "$1" synth "${samples}s" sine 100-6000 \
    synth "${samples}s" pinknoise mix vol 0.5
}

# The length a film plays, in ms: the container's duration as ffprobe gives it, as players
# show it; where the container has none, or for a file cut short, the end of its last packet
# as ffmpeg reads them (what still plays): film_ms FILE [packets]
film_ms() {
  local duration
  # ffprobe guesses a duration from the bit rate where the container has none, and says so.
  duration="$(ffprobe -v warning -show_entries format=duration -of default=nw=1:nk=1 "$1" 2>&1)"
  if [ "${2:-}" != packets ] && [[ "$duration" =~ ^[0-9.]+$ ]]; then
    awk -v d="$duration" 'BEGIN { printf "%d\n", d * 1000 + 0.0005 }'
    return
  fi
  ffprobe -v error -show_entries packet=pts_time,duration_time -of csv=p=0 "$1" |
    awk -F, '$1 != "N/A" { end = $1 + ($2 == "N/A" ? 0 : $2); if (end > last) last = end }
      END { printf "%d\n", last * 1000 + 0.0005 }'
}

# The length ffmpeg decodes, in ms: decode FILE
decode_ms() {
  local rate bytes
  rate="$(ffprobe -v error -select_streams a:0 -show_entries stream=sample_rate \
    -of default=nw=1:nk=1 "$1")"
  bytes="$(ffmpeg -v error -i "$1" -map 0:a:0 -f s16le -acodec pcm_s16le -ac 1 - | wc -c)"
  echo $((bytes / 2 * 1000 / rate))
}

# The length of a WAV source in ms, from its frame count: source_ms FILE
source_ms() {
  local rate samples
  rate="$(soxi -r "$1")"
  samples="$(soxi -s "$1")"
  echo $((samples * 1000 / rate))
}

add() { printf '%s\t%s\t%s\n' "$1" "$2" "$3" >>"$manifest"; }
add_decoded() { add "$1" "$2" "$(decode_ms "$out/$1")"; }
add_film() { add "$1" "$2" "$(film_ms "$out/$1")"; }

be32() { printf "\\x$(printf %02x $(($1 >> 24 & 255)))\\x$(printf %02x $(($1 >> 16 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))\\x$(printf %02x $(($1 & 255)))"; }
le32() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))\\x$(printf %02x $(($1 >> 16 & 255)))\\x$(printf %02x $(($1 >> 24 & 255)))"; }
zeros() { head -c "$1" /dev/zero; }

# An ID3v2.3 tag of SIZE bytes of padding after its header: id3v2 SIZE
id3v2() {
  local s=$1
  printf 'ID3\x03\x00\x00'
  printf "\\x$(printf %02x $((s >> 21 & 127)))\\x$(printf %02x $((s >> 14 & 127)))\\x$(printf %02x $((s >> 7 & 127)))\\x$(printf %02x $((s & 127)))"
  zeros "$s"
}

id3v1() { printf 'TAG%-30s%-30s%-30s%-4s%-30s\x0c' "Titre" "Artiste" "Album" "2024" ""; }

# An APEv2 tag with a header and a footer and one item.
ape() {
  local size=$((8 + 6 + 5 + 32))  # one item (its header, key, value) and the footer
  printf 'APETAGEX'; le32 2000; le32 "$size"; le32 1; le32 $((0x80000000 | 0x20000000)); zeros 8
  le32 5; le32 0; printf 'Title\x00Titre'
  printf 'APETAGEX'; le32 2000; le32 "$size"; le32 1; le32 $((0x80000000)); zeros 8
}

# An MPEG-1 layer III frame at 44.1 kHz, 128 kbit/s (417 bytes) holding a VBRI header.
vbri_frame() {
  local frames=$1 bytes=$2
  printf '\xff\xfb\x90\x44'; zeros 32
  printf 'VBRI\x00\x01\x04\x40\x00\x4b'; be32 "$bytes"; be32 "$frames"
  printf '\x00\x00\x00\x01\x00\x02\x00\x00'
  zeros $((417 - 36 - 26))
}

truncate_copy() {  # truncate_copy SOURCE NAME PERCENT [film]
  local size
  size="$(stat -c %s "$out/$1")"
  head -c $((size * $3 / 100)) "$out/$1" >"$out/$2"
  if [ "${4:-}" = film ]; then
    add "$2" truncated "$(film_ms "$out/$2" packets)"
  else
    add_decoded "$2" truncated
  fi
}

# A file of over 4 GiB: the film, then an element or box that says it holds 4 GiB more, a hole
# that costs no disk. Timed as the film: huge_copy SOURCE NAME
huge_copy() {
  local hole=$((4 * 1024 * 1024 * 1024 + 4096))
  case "$1" in
    *.mkv | *.webm) { cat "$out/$1"; printf '\xEC\x01'; be32 0; be32 $((hole - 9)) | tail -c 3; } >"$out/$2" ;;
    *.mp4 | *.mov | *.m4v) { cat "$out/$1"; be32 1; printf 'free'; be32 1; be32 $((hole - 4294967296)); } >"$out/$2" ;;
  esac
  truncate -s +"$hole" "$out/$2"
  add "$2" regular "$(film_ms "$out/$1")"
}

# --- the cases ---------------------------------------------------------------------------------

if [ "$small" = 1 ]; then
  lengths=(2999)
  wma_lengths=(2500)
  mp3_rates=(44100 24000 11025)
  wav_rates=(8000 44100 96000)
  channel_counts=(1 2 6)
  id3_size=$((1024 * 1024))
else
  lengths=(999 2999 5999 12345 29999)
  wma_lengths=(1500 2500 6200 12345 29500)
  wav_rates=(8000 11025 22050 32000 44100 48000 96000)
  channel_counts=(1 2 3 4 5 6)
  id3_size=$((4 * 1024 * 1024))
  mp3_rates=(44100 48000 32000 22050 24000 16000 11025 12000 8000)
fi

# WAV: every sample encoding, channel count and rate.
wav_encodings=("u8:-b 8 -e unsigned" "s16:-b 16" "s24:-b 24" "s32:-b 32" "f32:-b 32 -e floating-point"
  "f64:-b 64 -e floating-point" "ulaw:-e u-law" "alaw:-e a-law" "ima:-e ima-adpcm"
  "msadpcm:-e ms-adpcm" "gsm:-e gsm-full-rate")
i=0
for ms in "${lengths[@]}"; do
  for entry in "${wav_encodings[@]}"; do
    name="${entry%%:*}"
    read -r -a options <<<"${entry#*:}"
    rate="${wav_rates[$((i % ${#wav_rates[@]}))]}"
    channels="${channel_counts[$((i % ${#channel_counts[@]}))]}"
    if [ "$name" = gsm ]; then rate=8000; channels=1; fi
    if [ "$name" = ima ] || [ "$name" = msadpcm ]; then channels=$((channels > 2 ? 2 : channels)); fi
    i=$((i + 1))
    tone "$work/src.wav" "$rate" "$channels" "$ms"
    file="wav-$name-${rate}hz-${channels}ch-${ms}ms.wav"
    sox -V1 "$work/src.wav" "${options[@]}" "$out/$file"
    add_decoded "$file" regular
  done
done

# MP3: MPEG-1, 2 and 2.5; constant rate with and without an Info tag; variable rate with a
# Xing header, with a VBRI header and without any header.
j=0
for ms in "${lengths[@]}"; do
  for rate in "${mp3_rates[@]}"; do
    channels=$((j % 2 + 1))
    j=$((j + 1))
    tone "$work/src.wav" "$rate" "$channels" "$ms"
    base="mp3-${rate}hz-${channels}ch-${ms}ms"
    lame --quiet -b 64 "$work/src.wav" "$out/$base-cbr-info.mp3"
    lame --quiet -b 64 -t "$work/src.wav" "$out/$base-cbr-bare.mp3"
    lame --quiet -V 2 "$work/src.wav" "$out/$base-vbr-xing.mp3"
    lame --quiet -V 4 -t "$work/src.wav" "$out/$base-vbr-bare.mp3"
    for kind in cbr-info cbr-bare vbr-xing vbr-bare; do add_decoded "$base-$kind.mp3" regular; done
  done
done

# VBRI: a Fraunhofer-style header frame in front of a variable-rate stream without a header.
for ms in "${lengths[@]}"; do
  tone "$work/src.wav" 44100 2 "$ms"
  lame --quiet -V 3 -t "$work/src.wav" "$work/bare.mp3"
  frames="$(ffprobe -v error -count_frames -select_streams a:0 -show_entries \
    stream=nb_read_frames -of default=nw=1:nk=1 "$work/bare.mp3")"
  bytes=$(($(stat -c %s "$work/bare.mp3") + 417))
  file="mp3-44100hz-2ch-${ms}ms-vbr-vbri.mp3"
  { vbri_frame "$frames" "$bytes"; cat "$work/bare.mp3"; } >"$out/$file"
  add_decoded "$file" regular
done

# Tags around the audio: big ID3v2 tags, two stacked, ID3v1 and APE behind.
ms="${lengths[0]}"
tone "$work/src.wav" 44100 2 "$ms"
lame --quiet -V 2 "$work/src.wav" "$work/xing.mp3"
lame --quiet -V 4 -t "$work/src.wav" "$work/bare.mp3"
for source in xing bare; do
  { id3v2 "$id3_size"; cat "$work/$source.mp3"; } >"$out/tag-$source-id3v2-big.mp3"
  { id3v2 4096; id3v2 100000; cat "$work/$source.mp3"; } >"$out/tag-$source-id3v2-stacked.mp3"
  { cat "$work/$source.mp3"; id3v1; } >"$out/tag-$source-id3v1.mp3"
  { cat "$work/$source.mp3"; ape; } >"$out/tag-$source-ape.mp3"
  { id3v2 2048; cat "$work/$source.mp3"; ape; id3v1; } >"$out/tag-$source-all.mp3"
  for kind in id3v2-big id3v2-stacked id3v1 ape all; do
    add_decoded "tag-$source-$kind.mp3" regular
  done
done
# An MP3 named .wav still plays.
cp "$work/xing.mp3" "$out/tag-mp3-named.wav"
add_decoded "tag-mp3-named.wav" regular

# WMA (versions 1 and 2): timed against the source. The format records no padding: its
# duration runs to the end of the last 2048-sample block, up to 46 ms past the source's end,
# so these lengths stay clear of a whole second.
for ms in "${wma_lengths[@]}"; do
  for codec in wmav1 wmav2; do
    tone "$work/src.wav" 44100 2 "$ms"
    file="wma-$codec-${ms}ms.wma"
    ffmpeg -v error -y -i "$work/src.wav" -c:a "$codec" -b:a 128k "$out/$file"
    add "$file" regular "$(source_ms "$work/src.wav")"
  done
done

# Other audio that plays under a track's name, each file with its own extension (so that TagLib
# can be measured on its own terms) and a few copies named as tracks.
other_formats=("flac:flac:flac:-c:a flac" "flacpipe:flac:flac:-c:a flac -f flac"
  "vorbis:ogg:vorbis:-c:a libvorbis -q:a 4" "opus:opus:opus:-c:a libopus -b:a 96k"
  "oggflac:oga:oggflac:-c:a flac -f ogg" "m4a-aac:m4a:aac:-c:a aac -b:a 128k"
  "m4a-alac:m4a:alac:-c:a alac" "adts:aac:adts:-c:a aac -b:a 128k -f adts"
  "rf64:wav:rf64:-c:a pcm_s16le -rf64 always" "pipewav:wav:pipewav:-c:a pcm_s24le -f wav")
if [ "$small" = 1 ]; then other_rates=(44100 22050); else other_rates=(8000 16000 22050 32000 44100 48000 96000); fi
k=0
for ms in "${lengths[@]}"; do
  for entry in "${other_formats[@]}"; do
    IFS=: read -r name extension kind options <<<"$entry"
    read -r -a options <<<"$options"
    rate="${other_rates[$((k % ${#other_rates[@]}))]}"
    channels="${channel_counts[$((k % ${#channel_counts[@]}))]}"
    k=$((k + 1))
    case "$kind" in
      aac | adts) rate=$((rate > 48000 ? 48000 : rate < 16000 ? 16000 : rate)) ;;
      vorbis) channels=$((channels > 2 ? 2 : channels)) ;;
    esac
    tone "$work/src.wav" "$rate" "$channels" "$ms"
    file="$name-${rate}hz-${channels}ch-${ms}ms.$extension"
    # Written to a pipe, as a tool that cannot seek back leaves its sizes: unknown.
    case "$name" in
      flacpipe | pipewav) ffmpeg -v error -y -i "$work/src.wav" "${options[@]}" - >"$out/$file" ;;
      *) ffmpeg -v error -y -i "$work/src.wav" "${options[@]}" "$out/$file" ;;
    esac
    if [ "$kind" = aac ]; then
      # The edit list leaves out the encoder's priming and padding; ffmpeg 5.1 decodes the
      # padding of the last frame too, so the source is the reference, as for WMA.
      add "$file" regular "$(source_ms "$work/src.wav")"
    else
      add_decoded "$file" regular
    fi
  done
done
# BW64 is RF64 under another name.
for file in "$out"/rf64-*.wav; do
  base="$(basename "$file")"
  { printf 'BW64'; tail -c +5 "$file"; } >"$out/bw64${base#rf64}"
  add_decoded "bw64${base#rf64}" regular
done
# Under a track's name.
ms="${lengths[0]}"
for source in "flac-*-${ms}ms.flac:named-flac.wav" "adts-*-${ms}ms.aac:named-adts.mp3" \
  "m4a-alac-*-${ms}ms.m4a:named-alac.mp3" "opus-*-${ms}ms.opus:named-opus.wma" \
  "vorbis-*-${ms}ms.ogg:named-vorbis.mp3" "rf64-*-${ms}ms.wav:named-rf64.mp3"; do
  pattern="${source%%:*}"
  name="${source#*:}"
  # shellcheck disable=SC2086
  cp $out/$pattern "$out/$name"
  add_decoded "$name" regular
done

# Truncated files of each kind.
ms="${lengths[-1]}"
truncate_copy "wav-s16-$(ls "$out" | sed -n "s/^wav-s16-\(.*-${ms}ms\)\.wav$/\1/p" | head -1).wav" \
  trunc-wav-s16.wav 60
for kind in cbr-info cbr-bare vbr-xing vbr-bare; do
  truncate_copy "mp3-44100hz-$(ls "$out" | sed -n "s/^mp3-44100hz-\(.ch-${ms}ms\)-$kind\.mp3$/\1/p" | head -1)-$kind.mp3" \
    "trunc-mp3-$kind.mp3" 60
done
truncate_copy "mp3-44100hz-2ch-${ms}ms-vbr-vbri.mp3" trunc-mp3-vbri.mp3 60
truncate_copy "wma-wmav2-${wma_lengths[-1]}ms.wma" trunc-wma.wma 60
for name in flac vorbis opus oggflac adts rf64; do
  source="$(cd "$out" && ls $name-*-"${ms}"ms.* | head -1)"
  truncate_copy "$source" "trunc-$name.${source##*.}" 60
done

# AIFF and AIFF-C: 16 and 24-bit, little-endian, float, A-law, mu-law and IMA ADPCM.
aiff_encodings=("s16:aiff:-c:a pcm_s16be" "s24:aif:-c:a pcm_s24be" "sowt:aifc:-c:a pcm_s16le"
  "f32:aifc:-c:a pcm_f32be" "alaw:aifc:-c:a pcm_alaw" "ulaw:aifc:-c:a pcm_mulaw"
  "ima4:aifc:-c:a adpcm_ima_qt")
m=0
for ms in "${lengths[@]}"; do
  for entry in "${aiff_encodings[@]}"; do
    IFS=: read -r name extension options <<<"$entry"
    read -r -a options <<<"$options"
    rate="${wav_rates[$((m % ${#wav_rates[@]}))]}"
    channels="${channel_counts[$((m % ${#channel_counts[@]}))]}"
    m=$((m + 1))
    tone "$work/src.wav" "$rate" "$channels" "$ms"
    file="aiff-$name-${rate}hz-${channels}ch-${ms}ms.$extension"
    ffmpeg -v error -y -i "$work/src.wav" "${options[@]}" -f aiff "$out/$file"
    add_decoded "$file" regular
  done
done

# Films and audio in the video containers: a small picture (64x48) so that they are quick to
# make. Each kind: its extension, then ffmpeg's options after the picture and the sound.
film_kinds=("mp4-h264-aac:mp4:-c:v libx264 -preset ultrafast -c:a aac"
  "mp4-mpeg4:m4v:-c:v mpeg4 -an" "mov-h264-alac:mov:-c:v libx264 -preset ultrafast -c:a alac"
  "m4b-aac:m4b:-vn -c:a aac -f mp4"
  "mkv-h264-aac:mkv:-c:v libx264 -preset ultrafast -c:a aac"
  "mkv-mpeg4-mp3:mkv:-c:v mpeg4 -c:a libmp3lame"
  "mkalive-vorbis:mka:-vn -c:a libvorbis -f matroska -live 1"
  "mka-flac:mka:-vn -c:a flac" "webm-vp8-opus:webm:-c:v libvpx -deadline realtime -cpu-used 8 -c:a libopus"
  "webm-opus:webm:-vn -c:a libopus"
  "avi-mpeg4-mp3:avi:-c:v mpeg4 -c:a libmp3lame" "avi-mpeg4:avi:-c:v mpeg4 -an"
  "avi-pcm:avi:-vn -c:a pcm_s16le" "avi-mp3:avi:-vn -c:a libmp3lame")
film_rates=(25 30000/1001 24 50)
f=0
for index in "${!lengths[@]}"; do
  for entry in "${film_kinds[@]}"; do
    IFS=: read -r name extension options <<<"$entry"
    read -r -a options <<<"$options"
    frame_rate="${film_rates[$((f % ${#film_rates[@]}))]}"
    rate="${other_rates[$((f % ${#other_rates[@]}))]}"
    channels=$((f % 2 + 1))
    f=$((f + 1))
    case "$name" in *opus*) rate=48000 ;; *aac* | *mp3* | *vorbis*) rate=$((rate < 16000 ? 16000 : rate > 48000 ? 48000 : rate)) ;; esac
    # Matroska keeps its times to the millisecond: its sound alone is timed within a
    # millisecond, so its lengths stay clear of a whole second, as WMA's.
    case "$name" in mka-* | mkalive-* | webm-opus) ms="${wma_lengths[$index]}" ;; *) ms="${lengths[$index]}" ;; esac
    tone "$work/src.wav" "$rate" "$channels" "$ms"
    file="$name-${ms}ms.$extension"
    # Written to a pipe, a Matroska file has no duration: its last block tells.
    target="$out/$file"
    case "$name" in mkalive-* | mkv-mpeg4-mp3) target=- ;; esac
    ffmpeg -v error -y -f lavfi -i "testsrc=size=64x48:rate=$frame_rate:duration=$((ms / 1000)).$(printf %03d $((ms % 1000)))" \
      -i "$work/src.wav" -shortest "${options[@]}" -f "$(case "$extension" in mka | mkv) echo matroska ;; webm) echo webm ;; m4b | m4v) echo mp4 ;; *) echo "$extension" ;; esac)" \
      "$target" >"$out/$file.tmp"
    if [ "$target" = - ]; then mv "$out/$file.tmp" "$out/$file"; else rm -f "$out/$file.tmp"; fi
    case "$name" in
      # AAC in MP4 against its source, as above.
      m4b-*) add "$file" regular "$(source_ms "$work/src.wav")" ;;
      mka-* | mkalive-* | webm-opus | avi-pcm | avi-mp3) add_decoded "$file" regular ;;
      *) add_film "$file" regular ;;
    esac
  done
done
# Fragmented MP4, as screen recorders and streaming tools write it: an empty movie box (or one
# holding the first fragment), then moof fragments; timed against ffprobe's duration, as films.
frag_kinds=("frag-mp4-h264-aac:mp4:-c:v libx264 -preset ultrafast -c:a aac -movflags frag_keyframe+empty_moov"
  "frag-mp4-pipe:mp4:-c:v libx264 -preset ultrafast -c:a aac -movflags frag_keyframe+empty_moov+default_base_moof"
  "frag-mp4-first-in-moov:mp4:-c:v libx264 -preset ultrafast -c:a aac -frag_duration 500000"
  "frag-mov-h264-aac:mov:-c:v libx264 -preset ultrafast -c:a aac -movflags frag_keyframe+empty_moov"
  "frag-m4a-aac:m4a:-vn -c:a aac -frag_duration 500000 -movflags empty_moov")
for ms in "${lengths[@]}"; do
  for entry in "${frag_kinds[@]}"; do
    IFS=: read -r name extension options <<<"$entry"
    read -r -a options <<<"$options"
    tone "$work/src.wav" 44100 2 "$ms"
    file="$name-${ms}ms.$extension"
    target="$out/$file"
    case "$name" in *-pipe) target=- ;; esac
    ffmpeg -v error -y -f lavfi -i "testsrc=size=64x48:rate=25:duration=$((ms / 1000)).$(printf %03d $((ms % 1000)))" \
      -i "$work/src.wav" -shortest "${options[@]}" -f "$(case "$extension" in m4a) echo mp4 ;; *) echo "$extension" ;; esac)" \
      "$target" >"$out/$file.tmp"
    if [ "$target" = - ]; then mv "$out/$file.tmp" "$out/$file"; else rm -f "$out/$file.tmp"; fi
    add_film "$file" regular
  done
done

# The value of the 32-bit big-endian number at an offset: be32_at FILE OFFSET
be32_at() { od -An -tu1 -j "$2" -N4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }'; }
# Bytes written over a file's own at an offset: overwrite FILE OFFSET BYTES (printf escapes)
overwrite() { printf "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none; }
# COUNT bytes of a file from an offset: bytes_of FILE OFFSET COUNT
bytes_of() { dd if="$1" iflag=skip_bytes,count_bytes skip="$2" count="$3" bs=65536 status=none; }
# The offset of the Nth occurrence of TEXT in a file: find_nth FILE TEXT N
find_nth() { grep -abo "$2" "$1" | sed -n "$3p" | cut -d: -f1; }

ms="${lengths[-1]}"
# Fragmented files without their random access box (mfra, at the end), whose fragments are
# walked: one holding the whole duration in a movie extends header (mehd), put in by hand since
# ffmpeg writes none.
source="$out/frag-mp4-pipe-${ms}ms.mp4"
size="$(stat -c %s "$source")"
mfra_size="$(be32_at "$source" $((size - 4)))"
moov=$(($(find_nth "$source" moov 1) - 4))
mvex=$(($(find_nth "$source" mvex 1) - 4))
whole="$(film_ms "$source")"
{ head -c "$moov" "$source"; be32 $(($(be32_at "$source" "$moov") + 20))
  bytes_of "$source" $((moov + 4)) $((mvex - moov - 4))
  be32 $(($(be32_at "$source" "$mvex") + 20)); printf 'mvex'; be32 20; printf 'mehd\x01\x00\x00\x00'
  be32 0; be32 "$whole"; bytes_of "$source" $((mvex + 8)) $((size - mfra_size - mvex - 8))
} >"$out/frag-mp4-mehd-${ms}ms.mp4"
add "frag-mp4-mehd-${ms}ms.mp4" regular "$whole"
source="$out/frag-mp4-first-in-moov-${ms}ms.mp4"
size="$(stat -c %s "$source")"
head -c $((size - $(be32_at "$source" $((size - 4))))) "$source" >"$out/frag-mp4-no-mfra-${ms}ms.mp4"
add_film "frag-mp4-no-mfra-${ms}ms.mp4" regular

# Headers that one changed byte made lie, each timed as its file was before: an AVI's MP3
# stream scale of 0xFFFFFFFF (the film lasts its video), a movie timescale of 1 in a MOV and an
# MP4 film, a lacing value of an Opus file's first audio page. Short files: a short film's time
# at that scale stays below the "30 years" that the AVI reader always refused.
ms="${lengths[0]}"
cp "$out/avi-mpeg4-mp3-${ms}ms.avi" "$out/damaged-avi-audio-scale-${ms}ms.avi"
overwrite "$out/damaged-avi-audio-scale-${ms}ms.avi" $(($(find_nth "$out/avi-mpeg4-mp3-${ms}ms.avi" strh 2) + 28)) '\xff\xff\xff\xff'
add "damaged-avi-audio-scale-${ms}ms.avi" regular "$(ffprobe -v error -select_streams v:0 \
  -show_entries stream=duration -of default=nw=1:nk=1 "$out/avi-mpeg4-mp3-${ms}ms.avi" |
  awk '{ printf "%d\n", $1 * 1000 + 0.0005 }')"
for source in "mov-h264-alac-${ms}ms.mov" "mp4-h264-aac-${ms}ms.mp4"; do
  cp "$out/$source" "$out/damaged-timescale-$source"
  overwrite "$out/damaged-timescale-$source" $(($(find_nth "$out/$source" mvhd 1) + 16)) '\x00\x00\x00\x01'
  add "damaged-timescale-$source" regular "$(film_ms "$out/$source")"
done
source="$(cd "$out" && ls opus-*-"${ms}"ms.opus | head -1)"
cp "$out/$source" "$out/damaged-lacing-$source"
lacing=$(($(find_nth "$out/$source" OggS 3) + 27))
overwrite "$out/damaged-lacing-$source" "$lacing" "\\x$(printf %02x $(($(od -An -tu1 -j "$lacing" -N1 "$out/$source") ^ 8)))"
add "damaged-lacing-$source" regular "$(decode_ms "$out/$source")"

ms="${lengths[-1]}"
# An AVI without its index (idx1, the last chunk): the RIFF ends before it.
source="avi-mpeg4-mp3-${ms}ms.avi"
index="$(grep -abo idx1 "$out/$source" | tail -1 | cut -d: -f1)"
{ printf 'RIFF'; le32 $((index - 8)); head -c "$index" "$out/$source" | tail -c +9; } >"$out/avi-noindex-${ms}ms.avi"
add_film "avi-noindex-${ms}ms.avi" regular
# Over 4 GiB.
huge_copy "mkv-h264-aac-${ms}ms.mkv" "huge-mkv-${ms}ms.mkv"
huge_copy "mp4-h264-aac-${ms}ms.mp4" "huge-mp4-${ms}ms.mp4"
# Cut short.
for source in "aiff-s16-*-${ms}ms.aiff" "aiff-ima4-*-${ms}ms.aifc" "avi-mpeg4-mp3-${ms}ms.avi" \
  "avi-pcm-${ms}ms.avi" "mkv-h264-aac-${ms}ms.mkv" "webm-opus-${wma_lengths[-1]}ms.webm" \
  "mka-flac-${wma_lengths[-1]}ms.mka"; do
  # shellcheck disable=SC2086
  source="$(cd "$out" && ls $source | head -1)"
  case "$source" in
    aiff-* | avi-pcm-* | mka-* | webm-opus-*) truncate_copy "$source" "trunc-$source" 60 ;;
    *) truncate_copy "$source" "trunc-$source" 60 film ;;
  esac
done
if [ "$small" = 0 ]; then
  # OpenDML: an AVI of over a gigabyte, whose frames past the first are counted by its extended
  # header only. Raw pictures, so that it is quick to make.
  ffmpeg -v error -y -f lavfi -i "testsrc=size=640x480:rate=25:duration=48" -c:v rawvideo \
    -pix_fmt bgr24 "$out/avi-opendml-48000ms.avi"
  add_film "avi-opendml-48000ms.avi" regular
fi

# Files without playable audio.
: >"$out/none-empty.mp3"
: >"$out/none-empty.wav"
: >"$out/none-empty.wma"
printf 'Ceci est un texte, pas un morceau.\n%.0s' {1..50} >"$out/none-text.mp3"
printf 'Ceci est un texte, pas un morceau.\n' >"$out/none-text.wav"
head -c 44 "$out/wav-s16-"*"-${lengths[0]}ms.wav" >"$out/none-wav-header-only.wav"
# A 3 s WAV whose header was mangled into 32,514 channels at 34 Hz: no player takes it.
{ head -c 22 "$out/wav-s16-"*"-${lengths[0]}ms.wav"; printf '\x02\x7f\x22\x00\x00\x00';
  tail -c +29 "$out/wav-s16-"*"-${lengths[0]}ms.wav"; } >"$out/none-wav-32514-channels.wav"
{ id3v2 1000; } >"$out/none-id3-only.mp3"
head -c 300 "$out/avi-mpeg4-${lengths[0]}ms.avi" >"$out/none-avi-headers-only.avi"
head -c 54 "$out/aiff-s16-"*"-${lengths[0]}ms.aiff" >"$out/none-aiff-header-only.aiff"
# The same and five frames of sound at 8 kHz: under a millisecond.
head -c 64 "$out/aiff-s16-"*"-${lengths[0]}ms.aiff" >"$out/none-aiff-64-bytes.aiff"
# An AIFF-C whose samples say they have 65,535 bits each.
cp "$out/aiff-sowt-"*"-${lengths[0]}ms.aifc" "$out/none-aifc-65535-bits.aifc"
overwrite "$out/none-aifc-65535-bits.aifc" $(($(find_nth "$out/none-aifc-65535-bits.aifc" COMM 1) + 14)) '\xff\xff'
printf 'Ceci est un texte, pas un film.\n' >"$out/none-text.mkv"
# A Matroska file of a live writer cut before its first cluster.
head -c 200 "$out/mkalive-vorbis-${wma_lengths[0]}ms.mka" >"$out/none-mka-no-cluster.mka"
for file in none-empty.mp3 none-empty.wav none-empty.wma none-text.mp3 none-text.wav \
  none-wav-header-only.wav none-id3-only.mp3 none-wav-32514-channels.wav \
  none-avi-headers-only.avi none-aiff-header-only.aiff none-aiff-64-bytes.aiff \
  none-aifc-65535-bits.aifc none-text.mkv none-mka-no-cluster.mka; do
  add "$file" none none
done

mv "$manifest" "$out/manifest.tsv"
echo "make-track-corpus: $(wc -l <"$out/manifest.tsv") files in $out"
