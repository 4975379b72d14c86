// The program's forms kept where the display shows them in the window
// order, against a lift of another program's window on a late report.
//
// Wine keeps its window order in step with the display by lifting a window
// over whatever window covers a part the display reports exposed: when the
// window's own program reads the report. A form of this program that moves
// goes in two steps (the form, then its border window), and the display
// reports the part the first step uncovered to the windows under it; a
// program that reads that report after the second step (a poker client,
// a millisecond late or, on a busy machine, seconds) gets its window lifted
// over the form's border window and the form, though the display still
// shows the form over it. The order then says the table lies above the
// form: the form's frame is cut where the table lies, and the table's
// panel goes over the form.
//
// So, for a while after a form of the program moved, showed, changed its
// shape or its place in the order, the order is looked at often. A window
// of another program found right above the form (only its own panels
// between them), one that lay under it at the last look, has not been
// activated since (a table the user clicks, or the turn brings forward, is
// activated) and was last raised on the display before the form was, is
// taken as lifted: the form goes back right above it, where the display
// still has it. Only on Wine: elsewhere the system never lifts a window by
// itself, and a window another program puts over a form stays there.
#pragma once

#include <windows.h>

namespace kova {

// A form of the program changed (from its WM_WINDOWPOSCHANGED, with the
// flags it carried; a border window's change counts as its form's): the
// form is watched for a while, and the order looked at often meanwhile.
void NoteFormPlaced(HWND form, UINT swpFlags);

// One look: every form watched that has a window of another program lifted
// over it is put back above that window. Run before anything that follows
// the window order (cuts of frames and panels) and by its own timer.
void PutBackFormsOverStaleLifts();

}  // namespace kova
