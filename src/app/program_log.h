#pragma once
// How the program's messages reach the user: message boxes titled with the program's name.

#include <wx/log.h>

namespace voraroz {

/// Gives the application its names: "voraroz-patcher" for files (its settings) and
/// "Voraroz Patcher" for people (the titles of its message boxes).
void NameApplication();

/// The toolkit's message-box log, with boxes titled "Voraroz Patcher" whatever the messages'
/// level (the toolkit would add " Error" or " Warning"; the box's icon already says which).
class ProgramLog : public wxLogGui {
 protected:
  /// Shows one box; tests replace it to see what would be shown.
  virtual void ShowMessageBox(const wxString& message, const wxString& title, int style);

 private:
  void DoShowSingleLogMessage(const wxString& message, const wxString& title,
                              int style) override;
  void DoShowMultipleLogMessages(const wxArrayString& messages, const wxArrayInt& severities,
                                 const wxArrayLong& times, const wxString& title,
                                 int style) override;
};

}  // namespace voraroz
