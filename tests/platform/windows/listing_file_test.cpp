#include "platform/windows/windows_listing_file.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "listing/listing_error.h"
#include "platform/windows/wide_text.h"
#include "support/error_text.h"
#include "support/temp_folder.h"

namespace sorvane {
namespace {

using testing::Error_text_of;
using testing::Read_file;
using testing::Temp_folder;

std::vector<std::string> Names_in(const Temp_folder& folder) {
  return testing::Names_in(folder.Path());
}

DWORD Attributes_of(const std::string& path) {
  return ::GetFileAttributesW(Wide(path).c_str());
}

class Windows_listing_file_test : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return folder_.Directory() + "\\" + name; }

  Temp_folder folder_;
};

TEST_F(Windows_listing_file_test, ReplacesAFileAndKeepsItsAttributes) {
  folder_.Write_file("catalogue.txt", std::string(100000, 'o'));
  ASSERT_TRUE(::SetFileAttributesW(Wide(Path("catalogue.txt")).c_str(),
                                   FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
  auto file = Windows_listing_file::Create(Path("catalogue.txt"));
  file->Write_line("new");
  file->Close();
  EXPECT_EQ(Read_file(folder_.Path() / "catalogue.txt"), "new\r\n");
  EXPECT_EQ(Attributes_of(Path("catalogue.txt")) & FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(Names_in(folder_), std::vector<std::string>{"catalogue.txt"});
}

TEST_F(Windows_listing_file_test, OthersMayReadTheFileBeingWrittenButNotWriteIt) {
  auto file = Windows_listing_file::Create(Path("catalogue.txt"));
  file->Write_line(std::string(2 * Windows_listing_file::Buffer_size, 'x'));
  const auto names = Names_in(folder_);
  ASSERT_EQ(names.size(), 1U);
  EXPECT_TRUE(names[0].starts_with(".catalogue.txt.sorvane-")) << names[0];
  const std::wstring being_written = Wide(Path(names[0]));
  EXPECT_NE(Attributes_of(Path(names[0])) & FILE_ATTRIBUTE_HIDDEN, 0U);
  const HANDLE reader =
      ::CreateFileW(being_written.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(reader, INVALID_HANDLE_VALUE);
  if (reader != INVALID_HANDLE_VALUE) ::CloseHandle(reader);
  const HANDLE writer =
      ::CreateFileW(being_written.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  if (writer != INVALID_HANDLE_VALUE) ::CloseHandle(writer);
  file->Close();
}

TEST_F(Windows_listing_file_test, AFileThatCannotBeCreatedIsReportedAndNothingIsLeft) {
  folder_.Make_folder("a folder");
  struct Case {
    std::string path;
    const char* report;
  };
  const Case cases[] = {
      {Path("manque\\catalogue.txt"), "Nom de fichier incorrect."},
      {Path("a folder"), "Accès au fichier refusé."},
      {Path("a<b>.txt"), "Nom de fichier incorrect."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Error_text_of([&] { Windows_listing_file::Create(c.path); }), c.report) << c.path;
  }
  EXPECT_EQ(Names_in(folder_), std::vector<std::string>{"a folder"});
}

// Wine shows Linux's /dev/full to Windows programs: a device on which every write fails with
// ERROR_DISK_FULL. Such a target is written in place.
TEST_F(Windows_listing_file_test, AFullDiskIsDisquePlein) {
  auto file = Windows_listing_file::Create("Z:\\dev\\full");
  file->Write_line("a line that the device cannot take");
  EXPECT_EQ(Error_text_of([&] { file->Close(); }), "Disque plein.");
}

// A device that takes at most seven bytes a call.
BOOL Seven_bytes_at_a_time(HANDLE file, const void* bytes, DWORD count, DWORD* written) {
  return ::WriteFile(file, bytes, std::min<DWORD>(count, 7), written, nullptr);
}

TEST_F(Windows_listing_file_test, EveryShortWriteIsFollowedUp) {
  folder_.Write_file("catalogue.txt", "the old listing\r\n");
  auto slow = Windows_listing_file::Create(Path("catalogue.txt"), &Seven_bytes_at_a_time);
  slow->Write_line("Nom du disque : C:\\Musique");
  slow->Write_line("Été.mp3");
  slow->Close();
  EXPECT_EQ(Read_file(folder_.Path() / "catalogue.txt"),
            "Nom du disque : C:\\Musique\r\nÉté.mp3\r\n");
}

TEST_F(Windows_listing_file_test, DevicesAreWrittenInPlaceAndAGivenHandleStaysOpen) {
  auto device = Windows_listing_file::Create("NUL");
  device->Write_line("into nothing");
  device->Close();

  const HANDLE handle = ::CreateFileW(Wide(Path("out")).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                      nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  auto file = Windows_listing_file::On_handle(handle);
  file->Write_line("a");
  file->Close();
  DWORD written = 0;
  EXPECT_TRUE(::WriteFile(handle, "b", 1, &written, nullptr)) << "the handle stays open";
  ::CloseHandle(handle);
  EXPECT_EQ(Read_file(folder_.Path() / "out"), "a\r\nb");
}

// Another program that holds the earlier file open.
class Held_file {
 public:
  Held_file(const std::string& path, DWORD access, DWORD sharing)
      : handle_(::CreateFileW(Wide(path).c_str(), access, sharing, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~Held_file() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }
  Held_file(const Held_file&) = delete;
  Held_file& operator=(const Held_file&) = delete;
  bool Held() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

// A file that another program holds without letting others write it could not be written in
// place either: the run is refused before it writes anything.
TEST_F(Windows_listing_file_test, AFileThatCannotBeOpenedForWritingIsRefusedBeforeTheRun) {
  folder_.Write_file("catalogue.txt", "the old listing\r\n");
  const Held_file reader(Path("catalogue.txt"), GENERIC_READ, FILE_SHARE_READ);
  ASSERT_TRUE(reader.Held());
  EXPECT_EQ(Error_text_of([&] { Windows_listing_file::Create(Path("catalogue.txt")); }),
            "Fichier utilisé par un autre programme.");
  EXPECT_EQ(Names_in(folder_), std::vector<std::string>{"catalogue.txt"});
}

// ReplaceFileW refused as Windows refuses it where the folder lets the user write the file but
// not delete it, or another program holds the file without letting others delete it. (Wine
// renames a held file aside instead.) The whole listing is then copied into the file.
BOOL Replace_refused(const wchar_t*, const wchar_t*) {
  ::SetLastError(ERROR_UNABLE_TO_REMOVE_REPLACED);
  return FALSE;
}

// A disk that fills up after one write: the new file takes the listing, the copy into the
// earlier file is refused.
BOOL Disk_full_after_one_write(HANDLE file, const void* bytes, DWORD count, DWORD* written) {
  static int calls = 0;
  if (calls++ % 2 == 0) return ::WriteFile(file, bytes, count, written, nullptr);
  *written = 0;
  ::SetLastError(ERROR_DISK_FULL);
  return FALSE;
}

TEST_F(Windows_listing_file_test, AFileThatCannotBeReplacedButWrittenGetsTheWholeListingCopied) {
  folder_.Write_file("catalogue.txt", std::string(1000, 'o'));
  ASSERT_TRUE(::SetFileAttributesW(Wide(Path("catalogue.txt")).c_str(), FILE_ATTRIBUTE_HIDDEN));
  auto file = Windows_listing_file::Create(Path("catalogue.txt"), nullptr, &Replace_refused);
  file->Write_line("new");
  EXPECT_EQ(Read_file(folder_.Path() / "catalogue.txt"), std::string(1000, 'o'));
  file->Close();
  EXPECT_EQ(Read_file(folder_.Path() / "catalogue.txt"), "new\r\n");
  EXPECT_EQ(Attributes_of(Path("catalogue.txt")) & FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(Names_in(folder_), std::vector<std::string>{"catalogue.txt"});

  // A copy that fails is reported.
  auto failing = Windows_listing_file::Create(Path("catalogue.txt"), &Disk_full_after_one_write,
                                              &Replace_refused);
  failing->Write_line(std::string(10, 'x'));
  EXPECT_EQ(Error_text_of([&] { failing->Close(); }), "Disque plein.");
  EXPECT_EQ(Names_in(folder_), std::vector<std::string>{"catalogue.txt"});
}

}  // namespace
}  // namespace sorvane

namespace sorvane {
namespace {

// An entry of the folder last written `minutes` ago, hidden or not.
void Make_aged(Temp_folder& folder, const std::string& name, int minutes, bool hidden,
               bool is_folder) {
  const std::string path = folder.Directory() + "\\" + name;
  if (is_folder) {
    folder.Make_folder(name);
  } else {
    folder.Write_file(name, "left over");
  }
  FILETIME now{};
  ::GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER when{{now.dwLowDateTime, now.dwHighDateTime}};
  when.QuadPart -= static_cast<std::uint64_t>(minutes) * 60 * 10'000'000;
  const FILETIME aged{when.LowPart, when.HighPart};
  const HANDLE entry = ::CreateFileW(Wide(path).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  ASSERT_NE(entry, INVALID_HANDLE_VALUE) << path;
  EXPECT_TRUE(::SetFileTime(entry, nullptr, nullptr, &aged));
  ::CloseHandle(entry);
  if (hidden) {
    EXPECT_TRUE(::SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_HIDDEN));
  }
}

// A run killed outright leaves its hidden file; the next run on the same destination deletes
// those that are an hour old, and nothing else. (Wine shows every name that begins with a dot
// as hidden, so a file of such a name that is not hidden cannot be made here.)
TEST_F(Windows_listing_file_test, HiddenFilesLeftOverAnHourAgoAreDeletedByTheNextRun) {
  struct Entry {
    const char* name;
    int minutes;
    bool hidden;
    bool folder;
    bool stays;
  };
  const Entry entries[] = {
      {".catalogue.txt.sorvane-k3x9qa", 120, true, false, false},
      {".CATALOGUE.TXT.sorvane-a1b2c3", 61, true, false, false},   // another case, the same file
      {".catalogue.txt.sorvane-zzzzzz", 20, true, false, true},    // a run still going
      {".catalogue.txt.sorvane-abcdefg", 120, true, false, true},  // not a name we give
      {".catalogue.txt.sorvane-Q_ZZ12", 120, true, false, true},   // nor this
      {".catalogue.txt.sorvane-folder", 120, true, true, true},    // a folder
      {".autre.txt.sorvane-k3x9qa", 120, true, false, true},       // another destination's
  };
  for (const auto& entry : entries) {
    Make_aged(folder_, entry.name, entry.minutes, entry.hidden, entry.folder);
  }
  auto file = Windows_listing_file::Create(Path("catalogue.txt"));
  file->Write_line("new");
  file->Close();
  std::vector<std::string> expected{"catalogue.txt"};
  for (const auto& entry : entries) {
    if (entry.stays) expected.push_back(entry.name);
  }
  std::sort(expected.begin(), expected.end());
  auto names = Names_in(folder_);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace sorvane
