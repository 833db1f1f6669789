/*
 * Stands between the program and the system's calls, through a table of function pointers whose
 * entries ask whether a fault applies before they pass the call on. Plain functions carry no
 * object, so the faults and their counters sit in the shared list `states`, which the constructor
 * fills and the destructor empties. That is why two objects can't be used at once, and nothing
 * here guards the list against use by several threads.
 */
#include "support/posix/faulty_system_calls.h"

#include <cerrno>
#include <cstring>
#include <vector>

namespace sorvane::testing {

namespace {

struct Fault_state {
  Fault fault;
  int succeeded = 0;
  // Used by Write alone, which measures `after` in bytes; the other calls count in `succeeded`.
  long bytes = 0;
  int failures = 0;
};
std::vector<Fault_state> states;

// The fault on `call`, if there is one.
Fault_state* Fault_on(Call call) {
  // The first match wins, so a second fault on the same call would never strike.
  for (Fault_state& state : states) {
    if (state.fault.call == call) return &state;
  }
  return nullptr;
}

// Whether this call about `name` fails; counts the ones that succeed.
bool Strikes(Call call, const char* name = nullptr) {
  Fault_state* const state = Fault_on(call);
  if (state == nullptr) return false;
  // Calls about another name pass without being counted. A call that gives no name never matches a
  // fault that has one.
  if (!state->fault.name.empty() && (name == nullptr || state->fault.name != name)) return false;
  // With `after` at 2, the first two matching calls pass, and the third and all later ones fail.
  if (state->succeeded < state->fault.after) {
    ++state->succeeded;
    return false;
  }
  ++state->failures;
  errno = state->fault.errnum;
  return true;
}

int Open_at(int folder, const char* name, int flags, mode_t mode) {
  if (Strikes(Call::Open_at, name)) return -1;
  return Real_system_calls().open_at(folder, name, flags, mode);
}
DIR* Open_folder_stream(int descriptor) {
  if (Strikes(Call::Open_folder_stream)) return nullptr;
  return Real_system_calls().open_folder_stream(descriptor);
}
dirent* Read_folder(DIR* stream) {
  // A null result also marks the end of a folder, so the errno set by Strikes is what tells the
  // two apart.
  if (Strikes(Call::Read_folder)) return nullptr;
  return Real_system_calls().read_folder(stream);
}
int Stat_at(int folder, const char* name, struct stat* status, int flags) {
  if (Strikes(Call::Stat_at, name)) return -1;
  return Real_system_calls().stat_at(folder, name, status, flags);
}
ssize_t Write(int descriptor, const void* bytes, size_t count) {
  if (Fault_state* const state = Fault_on(Call::Write)) {
    // With `after` at 10 and 6 bytes written, room is 4: a write of 9 is cut to 4, and the next
    // one fails.
    const long room = state->fault.after - state->bytes;
    if (room <= 0) {
      ++state->failures;
      errno = state->fault.errnum;
      return -1;
    }
    if (static_cast<long>(count) > room) count = static_cast<size_t>(room);
    const ssize_t written = Real_system_calls().write(descriptor, bytes, count);
    // The count follows what the system stored, which may be less than was asked.
    if (written > 0) state->bytes += written;
    return written;
  }
  return Real_system_calls().write(descriptor, bytes, count);
}
int Sync(int descriptor) {
  if (Strikes(Call::Sync)) return -1;
  return Real_system_calls().sync(descriptor);
}
int Close(int descriptor) {
  // The descriptor is released even when close reports a failure, as on Linux.
  const int result = Real_system_calls().close(descriptor);
  // Asked after the real close, so that the real call can't overwrite the errno set here.
  if (Strikes(Call::Close)) return -1;
  return result;
}
int Rename_at(int from_folder, const char* from, int to_folder, const char* to) {
  if (Strikes(Call::Rename_at, from)) return -1;
  return Real_system_calls().rename_at(from_folder, from, to_folder, to);
}
ssize_t Read_at(int descriptor, void* bytes, size_t count, off_t offset) {
  if (Strikes(Call::Read_at)) return -1;
  return Real_system_calls().read_at(descriptor, bytes, count, offset);
}

int Link_at(int from_folder, const char* from, int to_folder, const char* to, int flags) {
  if (Strikes(Call::Link_at, to)) return -1;
  return Real_system_calls().link_at(from_folder, from, to_folder, to, flags);
}
int Set_attribute(int descriptor, const char* name, const void* value, size_t size, int flags) {
  if (Strikes(Call::Set_attribute, name)) return -1;
  return Real_system_calls().set_attribute(descriptor, name, value, size, flags);
}

int Allocate(int descriptor, int mode, off_t offset, off_t length) {
  if (Strikes(Call::Allocate)) return -1;
  return Real_system_calls().allocate(descriptor, mode, offset, length);
}

}  // namespace

// The table starts as a copy of the real one, so an entry that is not replaced below still reaches
// the system.
Faulty_system_calls::Faulty_system_calls(std::vector<Fault> faults) : calls_(Real_system_calls()) {
  states.clear();
  for (Fault& fault : faults) states.push_back(Fault_state{std::move(fault)});
  calls_.open_at = &Open_at;
  calls_.open_folder_stream = &Open_folder_stream;
  calls_.read_folder = &Read_folder;
  calls_.stat_at = &Stat_at;
  calls_.write = &Write;
  calls_.sync = &Sync;
  calls_.close = &Close;
  calls_.rename_at = &Rename_at;
  calls_.link_at = &Link_at;
  calls_.set_attribute = &Set_attribute;
  calls_.allocate = &Allocate;
  calls_.read_at = &Read_at;
}

Faulty_system_calls::~Faulty_system_calls() {
  states.clear();
}

int Faulty_system_calls::Failures() const {
  int failures = 0;
  for (const Fault_state& state : states) failures += state.failures;
  return failures;
}

}  // namespace sorvane::testing
