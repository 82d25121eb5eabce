#ifndef TESTS_SUPPORT_BAR_PANEL_FIXTURE_H
#define TESTS_SUPPORT_BAR_PANEL_FIXTURE_H

// The bars' tests on the real toolkit: a frame for the panels, their host
// and the vitals figures, as a window without a current record has them.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>

#include "panel_host_defaults.h"
#include "record_panel_settings.h"
#include "typing_fonts.h"
#include "vitals_bar.h"
#include "vitals_values.h"

// A fresh record's settings, but the group display and the status bar as a
// window without a current record draws them (group display off, the name
// over the bars, bars not inverted, the Embedded layout, no sky view): the
// pictures these tests compare were made so.
inline panel_settings bar_panel_settings()
{
  panel_settings s = fresh_panel_settings();
  s.group_display = 0;
  s.group_inverted_bars = 0;
  s.current_layout = 0;
  s.sky_bar = 0;
  return s;
}

// The panels' host: a frame goes at the toolkit's next idle time, so the
// host outlives every fixture.
inline panel_host_defaults &bar_panel_host()
{
  static panel_host_defaults host{bar_panel_settings()};
  return host;
}

// The vitals bar's figures (the game session's in the program), as long-lived.
inline zorv_vitals_values &bar_panel_figures()
{
  static zorv_vitals_values figures;
  return figures;
}

// A frame of the given title and width for the panels of one test; the
// figures are reset and the frame's end is let run after it.
class BarPanelFixture : public ::testing::Test
{
 protected:
  BarPanelFixture(const char *title, int width) : title(title), width(width) {}
  const char *title;
  int width;
  wxFrame *frame = nullptr;
  panel_host_defaults &host = bar_panel_host();
  zorv_vitals_values &figures = bar_panel_figures();

  void SetUp() override
  {
    make_typing_fonts_and_theme();
    frame = new wxFrame(nullptr, wxID_ANY, title, wxPoint(0, 0), wxSize(width, 300));
  }
  void TearDown() override
  {
    vitals_bar_reset_values(&figures);
    frame->Destroy();
    for (int i = 0; i < 5; i++)
      wxTheApp->Yield(true);
  }
};

#endif
