#include "app/voraroz_patcher_app.h"

wxIMPLEMENT_APP(Voraroz_PatcherApp);
