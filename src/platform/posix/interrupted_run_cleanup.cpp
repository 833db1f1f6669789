#include "platform/posix/interrupted_run_cleanup.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>
#include <utility>

namespace sorvane {

namespace {

// A slot is claimed (Filling), written, then published (Held). The signal handler takes a held
// slot (Removing) before it reads the name, so that the name cannot change under it; Release
// gives back only a slot that the handler has not taken.
enum Slot_state : int { Free, Filling, Held, Removing };

struct Slot {
  std::atomic<int> state{Free};
  int folder = -1;
  char name[NAME_MAX + 1] = {};
};

std::array<Slot, 8> slots;
static_assert(std::atomic<int>::is_always_lock_free, "used from a signal handler");

}  // namespace

Registered_temporary_file::Registered_temporary_file(int folder, const std::string& name) {
  if (name.size() > NAME_MAX) return;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    int expected = Free;
    if (!slots[i].state.compare_exchange_strong(expected, Filling)) continue;
    slots[i].folder = folder;
    std::memcpy(slots[i].name, name.c_str(), name.size() + 1);
    slots[i].state.store(Held);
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
  int expected = Held;
  // A slot that the handler holds stays its own: the process is ending.
  slots[static_cast<std::size_t>(std::exchange(slot_, -1))].state.compare_exchange_strong(expected,
                                                                                          Free);
}

void Remove_registered_files() noexcept {
  for (Slot& slot : slots) {
    int expected = Held;
    if (slot.state.compare_exchange_strong(expected, Removing)) {
      ::unlinkat(slot.folder, slot.name, 0);
    }
  }
}

}  // namespace sorvane
