#include <wx/app.h>

#include "app.h"

// The toolkit's entry: it checks build compatibility, makes the zorv_app and
// runs its start-up and event loop; its result is the exit status.
wxIMPLEMENT_APP(zorv_app);
