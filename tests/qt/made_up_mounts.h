#pragma once

#include <vector>

#include "platform/posix/mount_table.h"

namespace sorvane::testing {

// A mount table of the test's own.
class Made_up_mounts : public Mount_table_source {
 public:
  Made_up_mounts() = default;
  explicit Made_up_mounts(std::vector<Mount_entry> given) : entries(std::move(given)) {}
  std::vector<Mount_entry> Read() override { return entries; }
  std::vector<Mount_entry> entries;
};

}  // namespace sorvane::testing
