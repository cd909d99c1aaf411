// The one place that turns layout entries into controls, and so the one file that knows every
// control kind.
#pragma once

#include <span>

#include "ui/layout.h"
#include "ui/window.h"

namespace ui {

// Creates the controls that `controls` describe, in their order (the z-order): each owned by
// `self` (the form or frame the layout belongs to, which also receives their events) and placed in
// `self` or in the panel its entry names. Throws ui::Error for an entry whose parent is no panel.
void BuildControls(Container& self, std::span<const ControlLayout> controls);

}  // namespace ui
