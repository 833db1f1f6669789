#include "listing/offer_to_open.h"

#include <cstddef>

#include "listing/command_line.h"

namespace sorvane {
namespace {

// The size of the buffers that the offer reads into and completes the command line in,
// terminator included: a longer value cannot be read, a longer command line cannot be started.
constexpr std::size_t Buffer_size = 1024;
constexpr std::size_t Question_characters = 1024;
constexpr std::string_view Question_title = "Sorvane";

bool Fits_buffer(std::string_view value) {
  return value.size() < Buffer_size;
}

// The text cut after `characters` characters, never inside a UTF-8 sequence.
std::string Cut_to_characters(std::string text, std::size_t characters) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool starts_character = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    if (starts_character && seen++ == characters) {
      text.resize(i);
      break;
    }
  }
  return text;
}

// The question asks about "le logiciel associé", so it names the program where the system gives
// its name; only where it gives none does it fall back to the file type's name.
std::string Question_of(std::string_view file_type, std::string_view program_name) {
  std::string question = "Voulez-vous ouvrir ce fichier avec le logiciel associé : \"";
  question += program_name.empty() ? file_type : program_name;
  question += "\" ?";
  return Cut_to_characters(std::move(question), Question_characters);
}

}  // namespace

bool Offer_for_opening(Listing_questions& questions, Association_registry& associations,
                       Program_launcher& launcher, std::string_view extension,
                       const std::string& file_name) {
  const auto file_type = associations.File_type_of_extension(extension);
  if (!file_type || !Fits_buffer(*file_type)) return false;

  const auto commands = associations.Commands_of_file_type(*file_type);
  if (!commands) return false;
  // Once the file type has an edit command, it alone is used: an unreadable or unusable one
  // ends the offer without a look at the open command.
  const auto& command = commands->edit ? commands->edit : commands->open;
  if (!command) return false;
  const auto& command_line = command->value;
  if (!command_line || !Fits_buffer(*command_line)) return false;

  const auto words_as_read = Split_command_line(*command_line).words;
  if (words_as_read.empty() || !launcher.Is_program_file(words_as_read.front())) return false;

  if (!questions.Ask_yes_no(Question_title, Question_of(*file_type, commands->program_name)))
    return false;
  questions.Repaint_main_window_now();

  const auto words = Completed_command_words(*command_line, file_name, Buffer_size);
  if (!words) return false;
  // Only the program that was found may be started, and never with the file name glued to it:
  // a line that begins with "%1" names no program, and its completion would start the listing
  // file itself. Such a line is declined.
  if (words->size() < 2 || words->front() != words_as_read.front()) return false;
  return launcher.Start_detached(*words);
}

}  // namespace sorvane
