#pragma once

// The run time's DoEvents for work that keeps the user-interface thread for a
// long time: windows paint, timers and posted work run, and the operator's
// keys, clicks and wheel turns that arrived meanwhile are dropped, not kept
// for later. So nothing the operator does while the work runs can change the
// grids or the values it is working on, nor start it a second time.
#include <QEvent>

namespace ui {

// The operator's own input: keys, clicks, wheel turns, context menus, text
// from an input method, touch, tablet and drops. What DoEvents drops and a
// window busy with a run refuses; paint, timers and posted work are none of it.
bool IsOperatorInput(QEvent::Type type);

void DoEvents();

} // namespace ui
