#ifndef CLIENT_VCONFIG_H
#define CLIENT_VCONFIG_H

class wxFont;
class zorv_xml_reader;
class zorv_xml_writer;

#define POPUP_NAME_SIZE 100

// The saved place of one popup window, kept by name.
struct popup_geometry
{
  char name[POPUP_NAME_SIZE];
  int x, y;        // window position (48, 48 until known)
  int cols, rows;  // the size in characters the game asked for; never saved
  int width, height;  // window size in pixels, 0 = not yet known
  popup_geometry *next;
};

// The preferences of one game character. The system configuration owns
// every record and marks one of them current; the rest of the client reads
// and changes the current record only through the static accessors below.
class VConfig
{
 public:
  char *name;  // NULL or "" for the unnamed default record
  char *font;
  int font_size;
  char *button_font;
  int button_font_size;
  int keypad_walking;
  int url_hotlinking;
  int compact_mode;
  int cmd_pushthrough;
  int local_echo;
  int cmd_separator;
  int button_tooltips;
  int direction_button_enable;
  int hint_button_enable;
  int fkey_button_display;
  int status_bar;
  int sky_bar;
  int exp_display;
  int hp_display;
  int hpbar_enable;
  int enemy_hp_display;
  int enemy_hpbar_enable;
  int popup_display;
  int mw_scrollbar_enable;
  int locking_scrollback_enable;
  int group_status_display;
  int group_status_inverted_bars;
  int current_layout;
  int current_theme;
  int current_background_theme;
  int font_colors_setting;
  int theme_bg_setting;
  int automap_docked;
  int automap_display;
  int automap_size;
  int input_height;
  int channel_window_enable;
  int channel_window_height;
  int channel_window_dupe;
  int colorflash_enable;
  popup_geometry *popups;  // newest first
  VConfig *next;           // the system configuration's list

  VConfig();
  ~VConfig();
  VConfig(const VConfig &) = delete;
  VConfig &operator=(const VConfig &) = delete;

  // ---- the record (vconfig.cpp) ----
  // A fresh record: no name, the fonts in use, no popups, default settings.
  void init();
  // Every flag and number to its default; name, fonts and popups stay.
  void set_defaults();
  void copy_from(const VConfig *other);
  void release();
  void set_name(const char *text);
  int has_name(const char *text) const;
  void take_text_font(const wxFont &font);
  void take_button_font(const wxFont &font);
  // Puts every value into its valid range.
  void validate();
  void write_xml(zorv_xml_writer *writer) const;
  // Reads the children of an opened single_config element, then validates.
  void read_xml(zorv_xml_reader *reader);
  // Writes "char_configs/<name>.cfg" in the configuration directory: 1 on
  // success. Names that cannot be file names are never written.
  int save_char_file() const;

  // ---- the list of records (system_config.cpp) ----
  static VConfig *find(const char *name);
  static VConfig *find_or_load(const char *name);
  static VConfig *get_or_load(const char *name);
  static VConfig *add(const VConfig *record);
  static VConfig *create_new_config(const char *name, VConfig *current);
  static void setup_default_config(const char *name);
  static void load_xml_single_system_config(zorv_xml_reader *reader, const char *expected_name);
  // Writes the system file and every named record's file; 1 when all of
  // them were written.
  static int save_system_config_file();

  // ---- accessors on the current record (setting_accessors.cpp) ----
  static const char *GetFont();
  static const char *GetButtonFont();
  static int GetFontSize();
  static int GetButtonFontSize();
  static void SetFontFrom(const wxFont &font);
  static void SetButtonFontFrom(const wxFont &font);
  // Makes the live fonts follow the current record.
  static void apply_font();

  static int GetKeypadWalking();
  static void SetKeypadWalking(int value);
  static int GetUrlHotlinking();
  static void SetUrlHotlinking(int value);
  static int GetCompactMode();
  static void SetCompactMode(int value);
  static int GetSystemAudio();
  static void SetSystemAudio(int value);
  static int GetCmdPushthrough();
  static void SetCmdPushthrough(int value);
  static int GetLocalEcho();
  static void SetLocalEcho(int value);
  static int GetCmdSeparator();
  static void SetCmdSeparator(int value);
  static int GetButtonTooltips();
  static void SetButtonTooltips(int value);
  static int GetDirectionButtonEnable();
  static void SetDirectionButtonEnable(int value);
  static int GetHintButtonEnable();
  static void SetHintButtonEnable(int value);
  static int GetFkeyButtonDisplay();
  static void SetFkeyButtonDisplay(int value);
  static int GetStatusBar();
  static void SetStatusBar(int value);
  static int GetSkyBar();
  static void SetSkyBar(int value);
  static int GetExpDisplay();
  static void SetExpDisplay(int value);
  static int GetHpbarEnable();
  static void SetHpbarEnable(int value);
  static int GetEnemyHpbarEnable();
  static void SetEnemyHpbarEnable(int value);
  static int GetPopupDisplay();
  static void SetPopupDisplay(int value);
  static int GetMwScrollbarEnable();
  static void SetMwScrollbarEnable(int value);
  static int GetLockingScrollbackEnable();
  static void SetLockingScrollbackEnable(int value);
  static int GetGroupStatusDisplay();
  static void SetGroupStatusDisplay(int value);
  static int GetGroupStatusInvertedBars();
  static void SetGroupStatusInvertedBars(int value);
  static int GetCurrentLayout();
  static void SetCurrentLayout(int value);
  static int GetCurrentTheme();
  static void SetCurrentTheme(int value);
  static int GetCurrentBackgroundTheme();
  static void SetCurrentBackgroundTheme(int value);
  static int GetFontColorsSetting();
  static void SetFontColorsSetting(int value);
  static int GetThemeBgSetting();
  static void SetThemeBgSetting(int value);
  static int GetAutomapDocked();
  static void SetAutomapDocked(int value);
  static int GetAutomapDisplay();
  static void SetAutomapDisplay(int value);
  static int GetAutomapSize();
  static void SetAutomapSize(int value);
  static int GetInputHeight();
  static void SetInputHeight(int value);
  static int GetChannelWindowEnable();
  static void SetChannelWindowEnable(int value);
  static int GetChannelWindowHeight();
  static void SetChannelWindowHeight(int value);
  static int GetChannelWindowDupe();
  static void SetChannelWindowDupe(int value);
  static int GetColorflashEnable();
  static void SetColorflashEnable(int value);

 private:
  void clear_popups();
  void read_popup_list(zorv_xml_reader *reader);
  int read_field(zorv_xml_reader *reader, const char *tag);
};

// Popup geometry of the current record, by name (names are cut to 99
// characters for both lookup and store).
popup_geometry get_popup_geometry(const char *name);
void set_popup_geometry(const popup_geometry &value);

// Menu marks after a character switch and after a reset.
void sync_theme_menus();
void sync_setting_menus();
// "Use Default Preferences".
void reset_settings();

#endif
