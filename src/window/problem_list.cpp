#include "window/problem_list.h"

namespace voraroz {
namespace {

/// At most this many problems are listed in one message; the rest are counted.
constexpr size_t kListedProblems = 15;

}  // namespace

wxString ListProblems(const wxString& heading, const std::vector<wxString>& problems) {
  wxString message = heading;
  for (size_t index = 0; index < problems.size() && index < kListedProblems; ++index)
    message += "\n" + problems[index];
  if (problems.size() > kListedProblems)
    message += wxString::Format("\n... and %lu more.",
                                static_cast<unsigned long>(problems.size() - kListedProblems));
  return message;
}

}  // namespace voraroz
