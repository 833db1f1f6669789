#include "platform/libraries/jpeg_image.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace sorvane {
namespace {

// libjpeg ends a failed call through error_exit, which must not return. libjpeg is C code: an
// exception thrown from the handler would have to unwind through its frames, which is not
// promised to work. So the handler jumps back with longjmp to the guard below, and the exception
// is thrown from there, in C++ code. Nothing between the guard's setjmp and libjpeg owns a
// destructor, so the jump skips no clean-up; the decoder itself is released by Decompressor.
struct Error_manager {
  jpeg_error_mgr pub;  // first, so that libjpeg's pointer to it is also a pointer to the whole
  std::jmp_buf return_point;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void On_fatal_error(j_common_ptr info) {
  auto* errors = reinterpret_cast<Error_manager*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->return_point, 1);
}

// libjpeg only warns about damaged data it can patch up (a picture cut short is finished in
// grey); a damaged picture of ours is a fault to see at once, so warnings end the decoding too.
void On_message(j_common_ptr info, int level) {
  if (level < 0) On_fatal_error(info);
}

// Trace messages and warnings would go to stderr; they are turned into exceptions instead.
void On_output_message(j_common_ptr) {}

class Decompressor {
 public:
  Decompressor() {
    info_.err = jpeg_std_error(&errors_.pub);
    errors_.pub.error_exit = On_fatal_error;
    errors_.pub.emit_message = On_message;
    errors_.pub.output_message = On_output_message;
  }
  // Safe even when creation failed half-way: libjpeg frees only what it allocated.
  ~Decompressor() { jpeg_destroy_decompress(&info_); }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;

  jpeg_decompress_struct& Info() { return info_; }
  std::jmp_buf& Return_point() { return errors_.return_point; }
  const char* Message() const { return errors_.message; }

 private:
  jpeg_decompress_struct info_{};
  Error_manager errors_{};
};

using Step = void (*)(jpeg_decompress_struct*, void*);

// Runs one step of the decoding; false when libjpeg gave up. Like the steps themselves, it must
// hold nothing with a destructor, since libjpeg's error handler jumps back into it.
bool Run_guarded(Decompressor& decompressor, Step step, void* context) {
  if (setjmp(decompressor.Return_point()) != 0) return false;
  step(&decompressor.Info(), context);
  return true;
}

struct Source {
  const unsigned char* data;
  unsigned long size;
};

void Start(jpeg_decompress_struct* info, void* context) {
  const auto* source = static_cast<const Source*>(context);
  jpeg_create_decompress(info);
  jpeg_mem_src(info, source->data, source->size);
  jpeg_read_header(info, TRUE);
  info->out_color_space = JCS_RGB;
  jpeg_start_decompress(info);
}

struct Target {
  unsigned char* pixels;
  std::size_t row_bytes;
};

void Read_rows(jpeg_decompress_struct* info, void* context) {
  const auto* target = static_cast<const Target*>(context);
  while (info->output_scanline < info->output_height) {
    JSAMPROW row = target->pixels + info->output_scanline * target->row_bytes;
    jpeg_read_scanlines(info, &row, 1);
  }
  jpeg_finish_decompress(info);
}

}  // namespace

Rgb_image Decode_jpeg(std::span<const unsigned char> bytes) {
  Decompressor decompressor;
  Source source{bytes.data(), static_cast<unsigned long>(bytes.size())};
  if (!Run_guarded(decompressor, Start, &source)) throw Jpeg_error(decompressor.Message());

  const jpeg_decompress_struct& info = decompressor.Info();
  if (info.output_components != 3) throw Jpeg_error("the picture does not decode to RGB");
  Rgb_image image;
  image.width = static_cast<int>(info.output_width);
  image.height = static_cast<int>(info.output_height);
  const std::size_t row_bytes = static_cast<std::size_t>(image.width) * 3;
  image.rgb.resize(row_bytes * static_cast<std::size_t>(image.height));

  Target target{image.rgb.data(), row_bytes};
  if (!Run_guarded(decompressor, Read_rows, &target)) throw Jpeg_error(decompressor.Message());
  return image;
}

}  // namespace sorvane
