/*
 * Turns a table of layout entries into live controls: the entry's parent is looked up by name
 * among what `self` owns so far, the matching class is made and adopted, and its event entries are
 * bound to `self`. A panel's entry must therefore come before those of the controls it holds.
 */
#include "ui/builder.h"

#include <memory>

#include "ui/button.h"
#include "ui/error.h"
#include "ui/image.h"
#include "ui/image_button.h"
#include "ui/label.h"
#include "ui/panel.h"
#include "ui/time_picker.h"
#include "ui/timer.h"

namespace ui {
namespace {

template <class T>
void Build(Container& self, Container& parent, const ControlLayout& desc) {
  T& control = self.Adopt(std::make_unique<T>(&self, &parent, desc));
  control.OnClick = desc.onClick.Bind(self);
  control.OnDblClick = desc.onDblClick.Bind(self);
}

}  // namespace

void BuildControls(Container& self, std::span<const ControlLayout> controls) {
  for (const ControlLayout& desc : controls) {
    Container* parent = &self;
    if (desc.parent) {
      // A control that is no container casts to null just as a failed lookup does, so both end in
      // the throw; controls built from earlier entries stay with `self`.
      parent = dynamic_cast<Container*>(self.FindOwned(desc.parent));
      if (!parent) {
        throw Error("layout: '" + Narrow(desc.name) + "' names a parent that is no panel", 0);
      }
    }
    switch (desc.kind) {
      case Kind::Panel:
        Build<Panel>(self, *parent, desc);
        break;
      case Kind::Image:
        Build<Image>(self, *parent, desc);
        break;
      case Kind::ImageButton:
        Build<ImageButton>(self, *parent, desc);
        break;
      case Kind::Button:
        Build<Button>(self, *parent, desc);
        break;
      case Kind::Label:
        Build<Label>(self, *parent, desc);
        break;
      case Kind::TimePicker:
        Build<TimePicker>(self, *parent, desc);
        break;
      case Kind::Timer:
        self.Adopt(std::make_unique<Timer>(&self, *parent, desc)).OnTimer = desc.onTimer.Bind(self);
        break;
    }
  }
  // One layout pass serves the whole table; without a window there is no client area to measure
  // yet.
  if (self.Handle()) self.LayOutChildren();
}

}  // namespace ui
