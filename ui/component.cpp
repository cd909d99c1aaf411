#include "ui/component.h"

#include <algorithm>

namespace ui {

Component::~Component() {
  FreeOwned();
}

void Component::FreeOwned() noexcept {
  // Last adopted, first freed: controls go before the panels that hold them.
  while (!owned_.empty()) owned_.pop_back();
}

std::unique_ptr<Component> Component::Disown(const Component& child) {
  auto it = std::find_if(owned_.begin(), owned_.end(),
                         [&](const std::unique_ptr<Component>& c) { return c.get() == &child; });
  if (it == owned_.end()) return nullptr;
  std::unique_ptr<Component> result = std::move(*it);
  owned_.erase(it);
  return result;
}

}  // namespace ui
