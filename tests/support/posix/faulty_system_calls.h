#pragma once

#include <string>
#include <vector>

#include "platform/posix/system_calls.h"

namespace sorvane::testing {

// Which system call a test makes fail.
enum class Call {
  Open_at,
  Open_folder_stream,
  Read_folder,
  Stat_at,
  Write,
  Sync,
  Close,
  Rename_at,
  Link_at,
  Set_attribute,
  Allocate,
  Read_at
};

// One failure, as a disk, a share or a full file system gives it: `call` fails with `errnum`
// once it has succeeded `after` times (for Write, once `after` bytes have been written: the
// write that crosses that mark stores the bytes up to it, the next one fails). With `name`, only
// the calls about that name count (Open_at, Stat_at, Rename_at's source, Link_at's new name and
// the attribute that Set_attribute sets).
struct Fault {
  Call call;
  int errnum;
  int after = 0;
  std::string name = {};
};

// The system's calls with one fault in them (or a few, each on a call of its own), for as long
// as the object lives. Only one may live at a time.
class Faulty_system_calls {
 public:
  explicit Faulty_system_calls(Fault fault) : Faulty_system_calls(std::vector<Fault>{fault}) {}
  explicit Faulty_system_calls(std::vector<Fault> faults);
  ~Faulty_system_calls();
  Faulty_system_calls(const Faulty_system_calls&) = delete;
  Faulty_system_calls& operator=(const Faulty_system_calls&) = delete;

  const System_calls& Calls() const { return calls_; }
  // How many times the faults struck.
  int Failures() const;

 private:
  System_calls calls_;
};

}  // namespace sorvane::testing
