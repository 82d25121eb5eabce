// Starts the real toolkit once for the client's display tests.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/init.h>

namespace
{
class client_wx_environment : public ::testing::Environment
{
 public:
  void SetUp() override
  {
    static char name[] = "test_client_gui";
    static char *argv[] = {name, NULL};
    static int argc = 1;
    wxApp::SetInstance(new wxApp);
    ASSERT_TRUE(wxEntryStart(argc, argv)) << "no display: run under xvfb-run";
    wxImage::AddHandler(new wxPNGHandler);
  }
  void TearDown() override { wxEntryCleanup(); }
};

::testing::Environment *const environment = ::testing::AddGlobalTestEnvironment(new client_wx_environment);
}  // namespace
