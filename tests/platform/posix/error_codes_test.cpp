/*
 * Checks how errno values become the numbers and French texts that a listing error reports. One
 * parameterized suite compares the result of Error_code_of_errno for single values, while a
 * table-driven test makes Throw_errno throw and inspects the Listing_error it raises. In both,
 * some errnos fold into a shared code and the others pass through unchanged.
 */
#include "platform/posix/error_codes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "listing/listing_error.h"

namespace sorvane {
namespace {

struct Errno_case {
  int errnum;
  int code;
};

class Error_code_test : public ::testing::TestWithParam<Errno_case> {};

TEST_P(Error_code_test, MapsErrnoOntoTheReportCodes) {
  EXPECT_EQ(Error_code_of_errno(GetParam().errnum), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Errnos, Error_code_test,
    ::testing::Values(Errno_case{ENOENT, 2}, Errno_case{ENOTDIR, 3}, Errno_case{ENAMETOOLONG, 3},
                      Errno_case{EINVAL, 3}, Errno_case{EISDIR, 3}, Errno_case{EMFILE, 4},
                      Errno_case{ENFILE, 4}, Errno_case{EACCES, 5}, Errno_case{EPERM, 5},
                      Errno_case{EROFS, 5}, Errno_case{ENOSPC, 101}, Errno_case{EDQUOT, 101},
                      // Every other errno keeps its own number.
                      Errno_case{EFBIG, EFBIG}, Errno_case{EPIPE, EPIPE}, Errno_case{ENXIO, ENXIO},
                      Errno_case{EBADF, EBADF}),
    [](const ::testing::TestParamInfo<Errno_case>& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so the symbol
      // (ENOENT) fits where the strerror sentence would not. An errno unknown to glibc gives null,
      // hence the decimal fallback.
      const char* name = ::strerrorname_np(info.param.errnum);
      return name != nullptr ? std::string(name) : std::to_string(info.param.errnum);
    });

TEST(Throw_errno_test, ThrowsListingErrorWithTheMappedCodeAndReportText) {
  struct Case {
    int errnum;
    int code;
    std::string text;
  };
  // The code alone cannot select the text: EIO is expected to keep 5, the code EACCES maps to, yet
  // must read "Erreur E/S 5.".
  for (const Case& c :
       {Case{ENOENT, 2, "Fichier introuvable."}, Case{ENOSPC, 101, "Disque plein."},
        Case{EFBIG, EFBIG, "Erreur E/S " + std::to_string(EFBIG) + "."},
        // The system's own texts, where Sorvane has one, for the numbers the table leaves out.
        Case{ENXIO, ENXIO, "Périphérique ou adresse inexistant."},
        Case{EBADF, EBADF, "Descripteur de fichier incorrect."},
        Case{EAGAIN, EAGAIN, "Ressource temporairement indisponible."},
        Case{EBUSY, EBUSY, "Périphérique ou ressource occupé."},
        Case{EEXIST, EEXIST, "Le fichier existe déjà."},
        Case{EXDEV, EXDEV, "Opération impossible d'un système de fichiers à un autre."},
        Case{EPIPE, EPIPE, "Tube brisé."}, Case{ELOOP, ELOOP, "Trop de liens symboliques."},
        // Unnamed errors whose numbers the table uses for other failures still
        // read as I/O errors: EIO is 5, but no refused access.
        Case{EIO, EIO, "Erreur E/S " + std::to_string(EIO) + "."},
        Case{ENETUNREACH, ENETUNREACH, "Erreur E/S " + std::to_string(ENETUNREACH) + "."}}) {
    try {
      Throw_errno(c.errnum);
      // Reached only if Throw_errno returns. The failure is non-fatal, so the remaining rows still
      // run.
      ADD_FAILURE() << "nothing thrown for errno " << c.errnum;
    } catch (const Listing_error& error) {
      EXPECT_EQ(error.Code(), c.code);
      EXPECT_EQ(std::string(error.what()), c.text);
    }
  }
}

}  // namespace
}  // namespace sorvane
