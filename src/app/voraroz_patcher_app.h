#pragma once

#include <wx/app.h>

/// The application: creates and shows the one main window, or explains why it cannot start.
class Voraroz_PatcherApp final : public wxApp {
 public:
  bool OnInit() override;
  int OnExit() override;
};
