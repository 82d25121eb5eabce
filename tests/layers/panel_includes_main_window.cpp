// Never compiles: a panel reaching up for the main window's header. The
// layer test builds it and expects the compiler to find no such header.
#include "main_window.h"
