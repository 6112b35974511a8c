// Questions to the user: one function that every confirmation and "Save changes?" goes through,
// so that tests answer it without a modal box.

#include "window/voraroz_patcher_frame.h"

#include <wx/msgdlg.h>

#include <algorithm>

Voraroz_PatcherFrame::AskUserFunction Voraroz_PatcherFrame::AskUserHook;

int Voraroz_PatcherFrame::AskUser(const wxString& question, const std::vector<wxString>& answers,
                                  int defaultAnswer) {
  const int count = static_cast<int>(answers.size());
  if (count == 0) return -1;
  defaultAnswer = std::clamp(defaultAnswer, 0, count - 1);
  if (m_userAnswerer) return m_userAnswerer(question, answers, defaultAnswer);
  if (AskUserHook) return AskUserHook(question, answers, defaultAnswer);

  // A message box holds up to three answers: they take the places of Yes, No and Cancel.
  long style = wxICON_QUESTION | wxCENTRE | wxYES_NO;
  if (count >= 3) style |= wxCANCEL;
  if (defaultAnswer == 1) style |= wxNO_DEFAULT;
  if (defaultAnswer == 2) style |= wxCANCEL_DEFAULT;
  wxMessageDialog box(this, question, "Voraroz Patcher", style);
  if (count >= 3)
    box.SetYesNoCancelLabels(answers[0], answers[1], answers[2]);
  else
    box.SetYesNoLabels(answers[0], answers[1]);
  switch (box.ShowModal()) {
    case wxID_YES: return 0;
    case wxID_NO: return 1;
    case wxID_CANCEL: return count >= 3 ? 2 : defaultAnswer;
    default: return defaultAnswer;
  }
}
