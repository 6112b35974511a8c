// Questions to the user and reports after a run.

#include "app/voraroz_patcher_frame.h"

#include <wx/infobar.h>
#include <wx/msgdlg.h>

#include <stdexcept>

// Puts a question with one to three answers to the user and returns the zero-based index of the
// one chosen. When m_userAnswerer is set, it answers in place of the dialog, but only after the
// same argument check. safeAnswer serves twice: it picks the default button, and it is the result
// when the dialog's return value matches no answer.
int Voraroz_PatcherFrame::AskUser(const wxString& question, const std::vector<wxString>& answers,
                                  int safeAnswer) {
  if (answers.empty() || answers.size() > 3 || safeAnswer < 0 ||
      safeAnswer >= static_cast<int>(answers.size()))
    throw std::logic_error("a question needs one to three answers and a safe one among them");
  if (m_userAnswerer) return m_userAnswerer(question, answers, safeAnswer);

  // The answers sit on the dialog's Yes, No and Cancel buttons, in that order.
  long style = wxCENTRE | wxICON_QUESTION;
  style |= answers.size() == 1 ? wxOK : wxYES_NO;
  if (answers.size() == 3) style |= wxCANCEL;
  const int buttonIds[] = {wxID_YES, wxID_NO, wxID_CANCEL};
  if (safeAnswer == 1) style |= wxNO_DEFAULT;
  if (safeAnswer == 2) style |= wxCANCEL_DEFAULT;
  wxMessageDialog dialog(this, question, GetTitle(), style);
  if (answers.size() == 1) dialog.SetOKLabel(answers[0]);
  if (answers.size() == 2) dialog.SetYesNoLabels(answers[0], answers[1]);
  if (answers.size() == 3) dialog.SetYesNoCancelLabels(answers[0], answers[1], answers[2]);
  const int result = dialog.ShowModal();
  // With one answer the check above leaves 0 as the only valid safeAnswer, so pressing OK and
  // closing the dialog mean the same.
  if (answers.size() == 1) return 0;
  // With two answers the loop ends before wxID_CANCEL, so that result falls through to safeAnswer.
  for (int index = 0; index < static_cast<int>(answers.size()); ++index)
    if (result == buttonIds[index]) return index;
  return safeAnswer;  // closed without an answer
}

void Voraroz_PatcherFrame::ShowReport(const wxString& text, bool offerComparison) {
  m_infoBarText = text;
  // Removing the button first keeps a second report from adding it twice, and clears it when no
  // comparison is offered.
  if (m_infoBar->HasButtonId(ID_INFOBARCOMPARE)) m_infoBar->RemoveButton(ID_INFOBARCOMPARE);
  if (offerComparison) m_infoBar->AddButton(ID_INFOBARCOMPARE, "Compare with Game");
  m_infoBar->ShowMessage(text, wxICON_INFORMATION);
}
