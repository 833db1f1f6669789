// The POSIX layer in the contract suite.
#include "platform/contract/contract_system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

#include "platform/posix/posix_directory_search.h"
#include "platform/posix/posix_listing_file.h"
#include "support/posix/faulty_system_calls.h"
#include "support/posix/unprivileged_user.h"

namespace sorvane::testing {

namespace {

// A listing file over system calls with a fault in them, which live as long as it does.
class Listing_file_with_fault final : public Listing_file {
 public:
  Listing_file_with_fault(const std::string& path, const Fault& fault)
      : calls_(fault), file_(Posix_listing_file::Create(path, calls_.Calls())) {}

  void Write_line(std::string_view line) override { file_->Write_line(line); }
  void Close() override { file_->Close(); }

 private:
  Faulty_system_calls calls_;
  std::unique_ptr<Listing_file> file_;
};

void Change_mode(const std::filesystem::path& path, mode_t mode) {
  if (::chmod(path.c_str(), mode) != 0) throw std::runtime_error("chmod " + path.string());
}

class Posix_system final : public Contract_system {
 public:
  std::unique_ptr<Directory_search> Search() const override {
    return std::make_unique<Posix_directory_search>();
  }
  std::unique_ptr<Listing_file> Create_listing_file(const std::string& path) const override {
    return Posix_listing_file::Create(path);
  }
  std::unique_ptr<Listing_file> Create_listing_file_filling_the_disk_after(
      const std::string& path, std::size_t bytes) const override {
    return std::make_unique<Listing_file_with_fault>(
        path, Fault{Call::Write, ENOSPC, static_cast<int>(bytes)});
  }

  std::string Joined(const std::string& folder, const std::string& name) const override {
    return folder + "/" + name;
  }
  // A name that begins with a dot is hidden.
  std::string Make_hidden(Temp_folder& folder, const std::string& name,
                          bool is_folder) const override {
    if (is_folder) {
      folder.Make_folder("." + name);
    } else {
      folder.Write_file("." + name);
    }
    return "." + name;
  }
  // A byte that begins no UTF-8 sequence: Latin-1's "é".
  std::optional<std::string> Make_file_with_unrepresentable_name(
      Temp_folder& folder, const std::string& before, const std::string& after) const override {
    const std::string name = before + "\xE9" + after;
    folder.Write_file(name);
    return name;
  }
  bool Make_unreadable_folder(Temp_folder& folder, const std::string& name) const override {
    if (::geteuid() == 0) return false;
    Change_mode(folder.Make_folder(name), 0);
    return true;
  }
  // The runner's own read-only file in a folder open to everyone; as the super-user the runner
  // is nobody, whose file it then is.
  void Make_read_only(Temp_folder& folder, const std::string& name) const override {
    const auto path = folder.Path() / name;
    if (::geteuid() == 0 && ::chown(path.c_str(), Unprivileged_uid, Unprivileged_gid) != 0) {
      throw std::runtime_error("chown " + path.string());
    }
    Change_mode(path, 0444);
    Change_mode(folder.Path(), 0777);
  }
  int Without_privileges(const std::function<int()>& action) const override {
    return testing::Without_privileges(action);
  }

  std::string Missing_folder_report() const override { return "Fichier introuvable."; }
  std::optional<std::string> File_as_folder_report() const override {
    return "Nom de fichier incorrect.";
  }
};

}  // namespace

const Contract_system& This_system() {
  static const Posix_system system;
  return system;
}

}  // namespace sorvane::testing
