// Every dialog the program opens, from its own dialog table, closed the
// ways a player closes one: a name typed and Return at once, the keypad's
// Enter, Escape, Return with nothing selected, and the default button.
// Each way gives what the same choice gives with the mouse: Escape is
// Cancel, at the first press; the Enter keys are the default button; and
// in the font dialogs an answer that names no font the program can draw
// changes nothing, so the player's fonts are never lost.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <string>

#include "dialog_table.h"
#include "menu_bar.h"
#include "menu_ids.h"
#include "program_session.h"
#include "saved_screen_log.h"

namespace
{
enum way
{
  TYPED_THEN_RETURN,
  KEYPAD_ENTER,
  ESCAPE,
  RETURN_NOTHING_SELECTED,
  DEFAULT_BUTTON,
  WAY_COUNT
};
const char *const way_names[WAY_COUNT] = {"a name typed and Return at once", "the keypad's Enter", "Escape",
                                          "Return with nothing selected", "the default button"};

// The keys that open a menu item of the program's own menu bar: its menu's
// Alt key and the steps down to it.
std::string keys_for_item(int id)
{
  int count = 0;
  const menu_row *rows = menu_bar_rows(&count);
  char menu_key = 0;
  int steps = 0, depth = 0;
  for (int i = 0; i < count; i++)
  {
    const menu_row &r = rows[i];
    if (r.kind == MENU_ROW_MENU)
    {
      const char *amp = strchr(r.label, '&');
      menu_key = amp ? (char)tolower((unsigned char)amp[1]) : 0;
      steps = 0;
      depth = 0;
      continue;
    }
    if (r.kind == MENU_ROW_SEPARATOR)
      continue;
    if (r.kind == MENU_ROW_END)
    {
      depth--;
      continue;
    }
    if (depth == 0 && r.id == id)
      return menu_keys(std::string("alt+") + menu_key, steps);
    if (depth == 0)
      steps++;
    if (r.kind == MENU_ROW_SUBMENU)
      depth++;
  }
  return "";
}

// Alt and the letter after the label's "&".
std::string mnemonic_keys(const char *label)
{
  const char *amp = strchr(label, '&');
  return amp ? std::string("alt+") + (char)tolower((unsigned char)amp[1]) : "";
}

// A game that logs Tarn in, then switches between creating a character and
// playing as the test types the words: "create-N" (the game's "newcreate"
// event) and "play-N" (a login), N counting from 1.
std::string switching_script()
{
  std::string script = "send ;slogin;Tarn;elogin;\\n\n";
  for (int n = 1; n <= 40; n++)
    script += "wait create-" + std::to_string(n) + "\nsend ;sevent;newcreate;eevent;\\n\nwait play-" +
              std::to_string(n) + "\nsend ;slogin;Tarn;elogin;\\n\n";
  return script + "wait never-sent\n";
}

// One program and game for the confirmation rows, started again when a
// row ended the program or the connection.
struct confirm_run
{
  program_session &s;
  int running = 0;
  int state = 2;  // the game state the program is in
  int step = 0;   // the script's switches made

  int start()
  {
    state = 2;
    step = 0;
    if (!s.start_server(switching_script()))
      return 0;
    if (!running && !s.start_program())
      return 0;
    if (running && !(s.type("connect") && s.key("Return")))
      return 0;
    running = 1;
    return s.wait_script_handled("create-1", session_seconds(30));
  }
  // Into state 1 (creating) or 2 (playing).
  int enter(int wanted)
  {
    if (wanted == state)
      return 1;
    std::string word = wanted == 1 ? "create-" + std::to_string(step + 1) : "play-" + std::to_string(step);
    std::string next = wanted == 1 ? "play-" + std::to_string(step + 1) : "create-" + std::to_string(step + 1);
    if (wanted == 1)
      step++;
    if (!s.type(word) || !s.key("Return") || !s.wait_script_handled(next, session_seconds(30)))
      return 0;
    state = wanted;
    return 1;
  }
};

// What a confirmation's OK button does, as the mouse gives it.
enum confirm_outcome
{
  ENDS_PROGRAM,
  LOGS_OFF_FOR_GOOD,  // "recall", "quit -f" twice
  LOGS_OFF,           // "recall", "quit" twice
  DISCONNECTS,
  CANCELLED
};

confirm_outcome ok_outcome(int id)
{
  switch (id)
  {
    case DIALOG_NEWBIE_QUIT:
      return ENDS_PROGRAM;
    case DIALOG_SAVE_QUIT:
    case DIALOG_PGM_EXIT:
      return LOGS_OFF_FOR_GOOD;
    case DIALOG_DISCONNECT:
      return LOGS_OFF;
    default:
      return DISCONNECTS;
  }
}

std::string way_keys(int w, const dialog_row &d)
{
  switch (w)
  {
    case TYPED_THEN_RETURN:
      return "";  // typed first, then Return
    case KEYPAD_ENTER:
      return "KP_Enter";
    case ESCAPE:
      return "Escape";
    case RETURN_NOTHING_SELECTED:
      return "Return";
    default:
      return mnemonic_keys(d.ok_label);
  }
}
}  // namespace

TEST(EveryDialogEndToEnd, EachConfirmationClosesAsTheMouseWouldCloseIt)
{
  program_session s;
  ASSERT_TRUE(s.start_window_manager());
  confirm_run run{s};
  ASSERT_TRUE(run.start()) << s.context();
  int count = 0;
  const dialog_row *rows = dialog_rows(&count);
  for (int i = 0; i < count; i++)
  {
    const dialog_row &d = rows[i];
    if (d.kind != DIALOG_CONFIRM)
      continue;
    for (int w = 0; w < WAY_COUNT; w++)
    {
      SCOPED_TRACE(std::string(d.title) + " (" + std::to_string(d.id) + "), " + way_names[w]);
      if (!run.running || !s.count_sent_starting("vclstatus"))
      {
        ASSERT_TRUE(run.start()) << s.context();
      }
      ASSERT_TRUE(run.enter(d.game_state)) << s.context();
      int checks = s.count_sent("quit -check"), quits = s.count_sent("quit"), forced = s.count_sent("quit -f");
      int recalls = s.count_sent("recall");
      if (d.opened_by == DIALOG_BY_CLOSE_REQUEST)
      {
        ASSERT_TRUE(s.close_request());
      }
      else
      {
        ASSERT_TRUE(s.key(keys_for_item(d.opened_by)));
      }
      unsigned long dialog = s.wait_window(d.title, session_seconds(15));
      ASSERT_NE(0ul, dialog) << s.context();
      ASSERT_TRUE(s.wait_idle(session_seconds(30))) << s.context();
      if (w == TYPED_THEN_RETURN)
      {
        ASSERT_TRUE(s.type("zz", dialog) && s.key("Return", dialog));
      }
      else
      {
        ASSERT_TRUE(s.key(way_keys(w, d), dialog));
      }
      confirm_outcome expected = w == ESCAPE ? CANCELLED : ok_outcome(d.id);
      if (expected == ENDS_PROGRAM)
      {
        EXPECT_EQ(0, s.wait_exit(session_seconds(20))) << s.context();
        EXPECT_EQ(0, s.count_sent_starting("recall")) << s.context();
        run.running = 0;
        s.start_server("wait never-sent\n");  // the old record goes with it
        continue;
      }
      ASSERT_TRUE(s.wait_window_gone(d.title, session_seconds(15))) << s.context();
      if (expected == DISCONNECTS)
      {
        EXPECT_TRUE(wait_until([&] { return s.title() == "Brenmoor"; }, session_seconds(15), "the disconnect"))
            << s.context();
        EXPECT_EQ(recalls, s.count_sent("recall"));
        // The next row connects again, to a new game.
        ASSERT_TRUE(s.start_server(switching_script()));
        ASSERT_TRUE(s.type("connect") && s.key("Return"));
        ASSERT_TRUE(s.wait_script_handled("create-1", session_seconds(30))) << s.context();
        run.state = 2;
        run.step = 0;
        continue;
      }
      // A line typed now reaches the game after whatever the dialog sent.
      std::string marker = "after-" + std::to_string(d.id) + "-" + std::to_string(w);
      ASSERT_TRUE(s.type(marker) && s.key("Return"));
      ASSERT_TRUE(s.wait_sent_starting(marker, 1, session_seconds(15))) << s.context();
      int added = expected == CANCELLED ? 0 : 2;
      EXPECT_EQ(recalls + added, s.count_sent("recall")) << s.context();
      EXPECT_EQ(forced + (expected == LOGS_OFF_FOR_GOOD ? 2 : 0), s.count_sent("quit -f")) << s.context();
      EXPECT_EQ(quits + (expected == LOGS_OFF ? 2 : 0), s.count_sent("quit")) << s.context();
      EXPECT_EQ(checks + (d.opened_by == DIALOG_BY_CLOSE_REQUEST ? 1 : 0), s.count_sent("quit -check"));
    }
  }
  if (run.running)
  {
    EXPECT_EQ(0, s.quit_by_typing(session_seconds(30))) << s.context();
  }
}

// The record Tarn starts with: fonts the dialogs start from.
const char *const tarn_record =
    "<single_config>\n  <name>Tarn</name>\n  <font>DejaVu Sans Mono 11</font>\n  <font_size>11</font_size>\n"
    "  <button_font>DejaVu Sans 9</button_font>\n  <button_font_size>9</button_font_size>\n</single_config>\n";

TEST(EveryDialogEndToEnd, EachChooserClosesAsTheMouseWouldCloseIt)
{
  program_session s;
  ASSERT_TRUE(s.start_window_manager());
  ASSERT_TRUE(s.start_server("send ;slogin;Tarn;elogin;\\n\nsend The market is busy.\\n\nwait never-sent\n"));
  s.write_config_file("char_configs/Tarn.cfg", tarn_record);
  ASSERT_TRUE(s.start_program()) << s.context();
  ASSERT_TRUE(s.wait_script_handled("never-sent", session_seconds(30))) << s.context();
  int count = 0;
  const dialog_row *rows = dialog_rows(&count);
  int choosers = 0;
  for (int i = 0; i < count; i++)
  {
    const dialog_row &d = rows[i];
    if (d.kind == DIALOG_CONFIRM)
      continue;
    choosers++;
    // What a font dialog starts from: a name typed there is that face.
    const char *face = d.id == DIALOG_CHANGE_BUTTON_FONT ? "DejaVu Sans" : "DejaVu Sans Mono";
    for (int w = 0; w < WAY_COUNT; w++)
    {
      SCOPED_TRACE(std::string(d.title) + ", " + way_names[w]);
      ASSERT_TRUE(s.wait_idle(session_seconds(30))) << s.context();
      ASSERT_TRUE(s.key(keys_for_item(d.opened_by)));
      unsigned long dialog = s.wait_window(d.title, session_seconds(15));
      ASSERT_NE(0ul, dialog) << s.context();
      ASSERT_TRUE(s.wait_idle(session_seconds(30))) << s.context();
      std::string file = "way-" + std::to_string(w) + ".html";
      if (d.kind == DIALOG_FILE)
      {
        // The name field has the keyboard; Return with it empty names
        // nothing, as the Save button does then.
        ASSERT_TRUE(s.key("ctrl+a BackSpace", dialog));
        if (w != RETURN_NOTHING_SELECTED)
        {
          ASSERT_TRUE(s.type(file, dialog));
        }
        if (w == DEFAULT_BUTTON)
        {
          // The mouse's Save once the name shows: alt+s is that button.
          ASSERT_TRUE(s.wait_idle(session_seconds(30)));
        }
      }
      else if (w == TYPED_THEN_RETURN || w == ESCAPE)
      {
        // Escape after a search too: the first press is Cancel.
        ASSERT_TRUE(s.type(face, dialog));
      }
      else if (w == RETURN_NOTHING_SELECTED)
      {
        // A search that lists no face: nothing is selected.
        ASSERT_TRUE(s.type("zzzz", dialog));
      }
      std::string keys = w == TYPED_THEN_RETURN || w == RETURN_NOTHING_SELECTED ? "Return"
                         : w == KEYPAD_ENTER                                    ? "KP_Enter"
                         : w == ESCAPE                                          ? "Escape"
                                                                                : "alt+s";
      ASSERT_TRUE(s.key(keys, dialog));
      int saves = d.kind == DIALOG_FILE && w != ESCAPE && w != RETURN_NOTHING_SELECTED;
      if (d.kind == DIALOG_FILE && w == RETURN_NOTHING_SELECTED)
      {
        // Nothing named, nothing saved; the chooser waits for a name,
        // and Escape is its Cancel.
        ASSERT_TRUE(s.wait_idle(session_seconds(30)));
        if (s.find_window(d.title))
        {
          ASSERT_TRUE(s.key("Escape", dialog));
        }
      }
      // One press closes it, whichever way.
      ASSERT_TRUE(s.wait_window_gone(d.title, session_seconds(15))) << s.context();
      ASSERT_TRUE(s.wait_idle(session_seconds(30))) << s.context();
      if (d.kind == DIALOG_FILE)
      {
        std::string html = read_file(s.config_file(file));
        EXPECT_EQ(saves, html.find("</html>") != std::string::npos) << file;
        if (saves)
        {
          EXPECT_NE(std::string::npos, screen_text(s).find("HTML log saved to file '" + s.config_file(file) + "'."));
        }
      }
    }
  }
  EXPECT_EQ(3, choosers);
  // Not one of those answers named a font: the record keeps the fonts it
  // had, and the main output still draws its text at that size.
  EXPECT_EQ(0, s.quit_by_typing(session_seconds(30))) << s.context();
  std::string record = read_file(s.config_file("char_configs/Tarn.cfg"));
  EXPECT_EQ("11", config_value(record, "font_size")) << record;
  EXPECT_EQ("DejaVu Sans Mono 11", config_value(record, "font")) << record;
  EXPECT_EQ("9", config_value(record, "button_font_size")) << record;
  EXPECT_EQ("DejaVu Sans 9", config_value(record, "button_font")) << record;
}
