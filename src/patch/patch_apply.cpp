// Writing a plan into the target file.

#include "patch/patch_plan.h"

#include <wx/ffile.h>
#include <wx/log.h>

namespace voraroz {
namespace {

// The system's reason for the error code taken right after a failed call.
wxString Reason(unsigned long code) {
  if (code == 0) return "no reason given by the system";
  return wxSysErrorMsgStr(code);
}

ApplyOutcome Failure(const wxString& what, const wxString& path, unsigned long code) {
  ApplyOutcome outcome;
  outcome.error = wxString::Format("%s '%s' (%s)", what, path, Reason(code));
  return outcome;
}

}  // namespace

ApplyOutcome ApplyPatch(const wxString& path, const PatchPlan& plan) {
  if (!plan.IsWritable()) {
    ApplyOutcome outcome;
    outcome.error = wxString::Format("file '%s' not patched: the plan has %lu problem%s", path,
                                     static_cast<unsigned long>(plan.problems.size()),
                                     plan.problems.size() == 1 ? "" : "s");
    return outcome;
  }

  // wx would log each failure on its own; the outcome carries the message instead.
  wxLogNull noLogging;

  wxFFile file;
  if (!file.Open(path, "r+b")) return Failure("can't open file", path, wxSysErrorCode());

  for (const PatchWrite& write : plan.writes) {
    if (!file.Seek(static_cast<wxFileOffset>(write.position), wxFromStart)) {
      return Failure("can't seek on file", path, wxSysErrorCode());
    }
    if (file.Write(write.bytes.data(), write.bytes.size()) != write.bytes.size()) {
      return Failure("Write error on file", path, wxSysErrorCode());
    }
  }

  if (!file.Flush()) return Failure("Write error on file", path, wxSysErrorCode());
  if (!file.Close()) {
    const unsigned long code = wxSysErrorCode();
    // The stream is gone even when closing fails; do not let the destructor close it again.
    file.Detach();
    return Failure("Write error on file", path, code);
  }

  ApplyOutcome outcome;
  outcome.ok = true;
  return outcome;
}

}  // namespace voraroz
