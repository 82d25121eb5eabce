#ifndef DISPLAY_TOOLKIT_PRIMARY_SELECTION_EXPORT_H
#define DISPLAY_TOOLKIT_PRIMARY_SELECTION_EXPORT_H

class wxTextCtrl;

// GTK offers whatever is selected in a multi-line text control to the X
// primary selection by itself, without any copy command: a mouse drag over
// hidden text would hand it to the next middle click. These switch that
// offer off and on again for one control (a realized multi-line control;
// anything else is left alone). Every switch-off must be matched by a
// switch-on before the control goes away. Return 1 on success, 0 when the
// control or the toolkit does not allow it.
int stop_primary_selection_export(wxTextCtrl *control);
int restore_primary_selection_export(wxTextCtrl *control);

#endif
