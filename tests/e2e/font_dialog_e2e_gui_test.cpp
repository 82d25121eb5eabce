// The real program against the loopback test game server, its two font
// dialogs (the toolkit's font chooser) driven by keys as a player drives
// them: Change Font to another family at 14 points lays the main output's
// rows and the input line on the new font's grid; Change Button/UI Font at
// 10 points makes the status bar's time text and the function-key labels
// taller and redraws the vitals bar; a Cancel after choosing another size
// changes nothing; the record written at "//quit" holds both fonts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_table.h"
#include "program_session.h"
#include "screen_measure.h"

namespace
{
const int output_row = 300;
// The dialogs' titles, from the program's dialog table.
const char *title_of(int menu_steps)
{
  return dialog_row_of(menu_steps == 8 ? DIALOG_CHANGE_FONT : DIALOG_CHANGE_BUTTON_FONT).title;
}

// Items of the Themes menu (Alt+T), as steps down from its first.
const int change_font = 8, change_button_font = 9;

// What the checks read from one screenshot: the main output's rows of
// green letters, the letters typed into the input line, the status bar's
// grey time text, the function-key labels under the status bar, and the
// vitals bar's frame.
struct view
{
  text_grid output, input, status, keys;
  output_box vitals;
  int panels = 0;
};

view look(const screen_shot &s)
{
  view v;
  output_box box = find_output_box(s, output_row);
  v.output = measure_text(s, box, is_green_ink);
  std::vector<output_box> below = find_panels_below(s, box);
  v.panels = (int)below.size();
  if (below.size() < 3)
    return v;
  const output_box &status = below.back();
  v.vitals = below[below.size() - 3];
  v.input = measure_text(s, below[below.size() - 2], is_light_ink);
  v.status = measure_text(s, status, is_grey_ink);
  output_box keys = status;
  keys.top = status.bottom;
  keys.bottom = s.height - 1;
  v.keys = measure_text(s, keys, is_light_ink);
  return v;
}

std::string describe(const view &v)
{
  return "output: " + v.output.text() + "\ninput: " + v.input.text() + "\nstatus: " + v.status.text() +
         "\nkeys: " + v.keys.text() + "\nvitals " + v.vitals.text() + ", panels " + std::to_string(v.panels);
}

// Three rows of ten letters in the main output, each row its own line and
// no letter touching the next; five letters (and the caret) in the input
// line; the time text and the key labels each one row.
int on_its_grid(const view &v)
{
  const text_grid &g = v.output;
  return g.rows == 3 && g.glyphs == 10 && g.pitch > g.ink_height && g.spacing > g.ink_width && v.input.rows == 1 &&
         v.input.glyphs >= 5 && v.status.rows == 1 && v.keys.rows == 1;
}

// Opens a font dialog from the Themes menu; its window, 0 when it did not
// appear.
unsigned long open_dialog(program_session &s, int menu_steps)
{
  if (!s.key(menu_keys("alt+t", menu_steps)))
    return 0;
  return s.wait_window(title_of(menu_steps), session_seconds(10));
}

int dialog_closed(program_session &s)
{
  return s.wait_window_gone(title_of(change_font), session_seconds(10)) &&
         s.wait_window_gone(title_of(change_button_font), session_seconds(10));
}

// The chooser filters its list of faces a moment after the search text
// last changed; a search that leaves one face leaves the list's lower part
// without dark ink.
int one_face_listed(program_session &s, unsigned long dialog)
{
  return wait_until(
      [&] {
        screen_shot d = s.shot(dialog);
        long dark = 0;
        for (int y = d.height * 30 / 100; y < d.height * 65 / 100; y++)
          for (int x = d.width / 10; x < d.width * 9 / 10; x++)
          {
            unsigned p = d.at(x, y);
            dark += (p >> 16 & 255) < 100 && (p >> 8 & 255) < 100 && (p & 255) < 100;
          }
        return d.valid() && dark == 0;
      },
      session_seconds(10));
}

// The chooser opens with the keyboard in its search field; Tab walks
// through the list of faces, the preview text and the size slider to the
// size field, whose text it selects. Enter there takes the size.
int choose_size(program_session &s, unsigned long dialog, const std::string &tabs, const std::string &size)
{
  return s.key(tabs, dialog) && s.type(size, dialog) && s.key("Return", dialog);
}
}  // namespace

TEST(FontDialogEndToEnd, ChosenFontsReachThePanelsAndTheRecordAndCancelChangesNothing)
{
  program_session s;
  std::string row = "send \\e[1m\\e[32mX X X X X X X X X X\\e[0m\\n\n";
  ASSERT_TRUE(s.start_server("send ;slogin;Tarn;elogin;\\n\n"
                             "send ;sskystate;11 5 720 12:00 pm;eskystate;\n" +
                             row + row + row + "wait never-sent\n"));
  ASSERT_TRUE(s.start_program()) << s.context();

  // Logged in with the start fonts, five letters typed into the input line
  // (a space after them keeps the caret apart from the last one).
  const std::string letters = "X X X X X ";
  ASSERT_TRUE(s.type(letters));
  view before;
  ASSERT_TRUE(s.wait_shot(
      [&](const screen_shot &now) {
        before = look(now);
        return on_its_grid(before);
      },
      session_seconds(30)))
      << describe(before) << "\n" << s.context();

  // Change Font: the serif face of the test font family, 14 points.
  unsigned long dialog = open_dialog(s, change_font);
  ASSERT_NE(0u, dialog) << s.context();
  ASSERT_TRUE(s.type("Serif Book", dialog));
  ASSERT_TRUE(one_face_listed(s, dialog)) << s.context();
  // Down moves from the search field onto the one face it leaves.
  ASSERT_TRUE(s.key("Down", dialog));
  ASSERT_TRUE(choose_size(s, dialog, "Tab Tab Tab", "14"));
  ASSERT_TRUE(s.key("alt+s", dialog));
  ASSERT_TRUE(dialog_closed(s)) << s.context();
  view text_font;
  EXPECT_TRUE(s.wait_shot(
      [&](const screen_shot &now) {
        text_font = look(now);
        return on_its_grid(text_font) && text_font.output.pitch > before.output.pitch + 4 &&
               text_font.output.spacing > before.output.spacing &&
               text_font.input.ink_width > before.input.ink_width + 2;
      },
      session_seconds(10)))
      << "before:\n" << describe(before) << "\nafter Change Font:\n" << describe(text_font);
  // The button font is not the text font.
  EXPECT_EQ(before.status.ink_height, text_font.status.ink_height);
  EXPECT_EQ(before.keys.ink_height, text_font.keys.ink_height);

  // Change Button/UI Font: 10 points for the small font, so 12 for the
  // large one.
  screen_shot plain;
  ASSERT_TRUE(s.wait_shot([&](const screen_shot &now) { return on_its_grid(look(now)); }, session_seconds(5), &plain));
  dialog = open_dialog(s, change_button_font);
  ASSERT_NE(0u, dialog) << s.context();
  ASSERT_TRUE(choose_size(s, dialog, "Tab Tab Tab Tab", "10"));
  ASSERT_TRUE(s.key("alt+s", dialog));
  ASSERT_TRUE(dialog_closed(s)) << s.context();
  view button_font;
  screen_shot shot;
  EXPECT_TRUE(s.wait_shot(
      [&](const screen_shot &now) {
        button_font = look(now);
        return on_its_grid(button_font) && button_font.status.ink_height >= text_font.status.ink_height + 2 &&
               button_font.keys.ink_height >= text_font.keys.ink_height + 2 &&
               button_font.keys.ink_width > text_font.keys.ink_width;
      },
      session_seconds(10), &shot))
      << "before:\n" << describe(text_font) << "\nafter Change Button/UI Font:\n" << describe(button_font);
  const output_box &v = button_font.vitals;
  EXPECT_GT(shot.changed(plain, v.left + 2, v.top + 2, v.right - 1, v.bottom - 1), 50) << v.text();
  // The text font stays.
  EXPECT_EQ(text_font.output.pitch, button_font.output.pitch);

  // Change Font again, 20 points chosen, then Cancel.
  dialog = open_dialog(s, change_font);
  ASSERT_NE(0u, dialog) << s.context();
  ASSERT_TRUE(choose_size(s, dialog, "Tab Tab Tab Tab", "20"));
  ASSERT_TRUE(s.key("alt+c", dialog));
  ASSERT_TRUE(dialog_closed(s)) << s.context();
  // The letters sent after the dialog closed reach the game once the
  // program has handled what the dialog returned; typed again, they and the
  // main output's rows keep the grid they had.
  ASSERT_TRUE(s.key("Return"));
  ASSERT_TRUE(s.wait_sent_starting("X X X X X", 1, session_seconds(10))) << s.context();
  ASSERT_TRUE(s.type(letters));
  view cancelled;
  EXPECT_TRUE(s.wait_shot(
      [&](const screen_shot &now) {
        cancelled = look(now);
        return on_its_grid(cancelled);
      },
      session_seconds(10)))
      << describe(cancelled);
  EXPECT_EQ(button_font.output.pitch, cancelled.output.pitch) << describe(cancelled);
  EXPECT_EQ(button_font.output.spacing, cancelled.output.spacing) << describe(cancelled);
  EXPECT_EQ(button_font.input.ink_width, cancelled.input.ink_width) << describe(cancelled);
  EXPECT_EQ(button_font.keys.ink_height, cancelled.keys.ink_height) << describe(cancelled);

  // The letters go to the game, then "//quit" saves the record.
  ASSERT_TRUE(s.key("Return"));
  ASSERT_TRUE(s.wait_sent_starting("X X X X X", 2, session_seconds(10))) << s.context();
  EXPECT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
  std::string record = read_file(s.config_file("char_configs/Tarn.cfg"));
  EXPECT_EQ("14", config_value(record, "font_size")) << record;
  EXPECT_EQ("DejaVu Serif 14", config_value(record, "font")) << record;
  EXPECT_EQ("10", config_value(record, "button_font_size")) << record;
  EXPECT_EQ("Monospace 10", config_value(record, "button_font")) << record;
}
