#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "support/temp_folder.h"

namespace sorvane::testing {

// A fresh folder on a file system that keeps any file time, as a tmpfs does (/dev/shm), or none
// where the machine has no such folder: ext4 keeps times from 1901 to 2446 only, and clamps the
// others without a word.
std::unique_ptr<Temp_folder> Folder_keeping_any_time();

// Sets the last-write time of an entry to `seconds` since 1970 (UTC); false when the file
// system keeps another time than the one asked for.
bool Set_far_time(const Temp_folder& folder, std::string_view relative, std::int64_t seconds);

}  // namespace sorvane::testing
