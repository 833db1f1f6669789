#include "platform/windows/interrupted_run_cleanup.h"

#include <windows.h>

#include <array>
#include <utility>

namespace sorvane {

namespace {

// The slots are guarded by one lock, which the console event's thread takes and keeps while the
// process ends: a run that goes on meanwhile cannot give a path back, nor take a new one.
struct Slot {
  bool held = false;
  std::wstring path;
};

SRWLOCK lock = SRWLOCK_INIT;
std::array<Slot, 8> slots;

class Exclusive {
 public:
  Exclusive() { ::AcquireSRWLockExclusive(&lock); }
  ~Exclusive() { ::ReleaseSRWLockExclusive(&lock); }
  Exclusive(const Exclusive&) = delete;
  Exclusive& operator=(const Exclusive&) = delete;
};

}  // namespace

Registered_temporary_file::Registered_temporary_file(const std::wstring& path) {
  const Exclusive guard;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].held) continue;
    try {
      slots[i].path = path;
    } catch (...) {
      return;  // no memory for the path: it is not held
    }
    slots[i].held = true;
    slot_ = static_cast<int>(i);
    return;
  }
}

Registered_temporary_file::Registered_temporary_file(Registered_temporary_file&& other) noexcept
    : slot_(std::exchange(other.slot_, -1)) {}

Registered_temporary_file& Registered_temporary_file::operator=(
    Registered_temporary_file&& other) noexcept {
  if (this != &other) {
    Release();
    slot_ = std::exchange(other.slot_, -1);
  }
  return *this;
}

void Registered_temporary_file::Release() {
  if (slot_ < 0) return;
  const Exclusive guard;
  slots[static_cast<std::size_t>(std::exchange(slot_, -1))].held = false;
}

void Remove_registered_files() noexcept {
  ::AcquireSRWLockExclusive(&lock);  // kept: the process is ending
  for (const Slot& slot : slots) {
    if (slot.held) ::DeleteFileW(slot.path.c_str());
  }
}

}  // namespace sorvane
