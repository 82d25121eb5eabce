/*
 * Holds the table of configuration-folder names, one row per zorv_opened_path_id in the enum's
 * order, so a row is found by indexing the array with its id.
 */
#include "opened_paths.h"

static const zorv_opened_path rows[OPENED_PATH_COUNT] = {
    {"vclient_log.txt", ""},
    {"brenmoor.cfg", ""},
    {"client_settings.cfg", ""},
    {"char_configs/", ".cfg"},
    {"soundpack/download.lck", ""},
    {"soundpack/update_manifest.lst", ""},
    {"soundpack/update_exclude.lst", ""},
    {"soundpack/tmp/update.tmp", ""},
    {"soundpack/", ".ogg"},
};

const zorv_opened_path *zorv_opened_paths() { return rows; }

const char *zorv_opened_path_name(zorv_opened_path_id id)
{
  return id >= 0 && id < OPENED_PATH_COUNT ? rows[id].prefix : "";
}
