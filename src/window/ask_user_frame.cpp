// Questions to the user: one function that every confirmation and "Save changes?" goes through,
// so that tests answer it without a modal box.

#include "window/voraroz_patcher_frame.h"

#include "window/controls.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <algorithm>

Voraroz_PatcherFrame::AskUserFunction Voraroz_PatcherFrame::AskUserHook;

namespace {

// The identifier of the first answer's button; the others follow it.
constexpr int kFirstAnswerId = wxID_HIGHEST + 900;
// The widest the question's text grows before it wraps, at 96 DPI.
constexpr int kQuestionWidthDip = 440;

// A question with its answers as buttons in the order given, the way out (Cancel, the last
// answer of every question) at the right end, as desktops order them. A message box cannot be
// told the order of three answers of its own: each toolkit places Yes, No and Cancel its way.
class QuestionBox final : public wxDialog {
 public:
  QuestionBox(wxWindow* parent, const wxString& question, const std::vector<wxString>& answers,
              int defaultAnswer)
      : wxDialog(parent, wxID_ANY, "Voraroz Patcher", wxDefaultPosition, wxDefaultSize,
                 wxDEFAULT_DIALOG_STYLE, "QuestionBox") {
    const int border = FromDIP(voraroz::kBorderDip);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxStaticBitmap(this, wxID_ANY,
                                wxArtProvider::GetBitmapBundle(wxART_QUESTION, wxART_MESSAGE_BOX)),
             0, wxALL, 2 * border);
    auto* text = new wxStaticText(this, wxID_ANY, question, wxDefaultPosition, wxDefaultSize, 0,
                                  "QuestionText");
    text->Wrap(FromDIP(kQuestionWidthDip));
    top->Add(text, 1, wxTOP | wxRIGHT | wxBOTTOM | wxEXPAND, 2 * border);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    const int count = static_cast<int>(answers.size());
    for (int answer = 0; answer < count; ++answer) {
      auto* button = new wxButton(this, kFirstAnswerId + answer, answers[answer],
                                  wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                  wxString::Format("Answer%d", answer));
      buttons->Add(button, 0, wxALL, border);
      button->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) { EndModal(event.GetId()); });
      if (answer == defaultAnswer) {
        button->SetDefault();
        button->SetFocus();
      }
    }
    // Escape and the close box give the last answer: the way out.
    SetEscapeId(kFirstAnswerId + count - 1);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(top, 1, wxEXPAND);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, border);
    SetSizerAndFit(sizer);
    CentreOnParent();
  }
};

}  // namespace

int Voraroz_PatcherFrame::AskUser(const wxString& question, const std::vector<wxString>& answers,
                                  int defaultAnswer) {
  const int count = static_cast<int>(answers.size());
  if (count == 0) return -1;
  defaultAnswer = std::clamp(defaultAnswer, 0, count - 1);
  if (m_userAnswerer) return m_userAnswerer(question, answers, defaultAnswer);
  if (AskUserHook) return AskUserHook(question, answers, defaultAnswer);

  QuestionBox box(this, question, answers, defaultAnswer);
  const int answer = box.ShowModal() - kFirstAnswerId;
  return answer >= 0 && answer < count ? answer : count - 1;
}
