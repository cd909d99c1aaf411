// The owner tree: who frees whom. A component owns the components handed to it and frees them
// with itself, last adopted first; a form or frame finds the controls its layout built by name.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "ui/error.h"

namespace ui {

class Component {
 public:
  explicit Component(Component* owner = nullptr) noexcept : owner_(owner) {}
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Component* Owner() const noexcept { return owner_; }
  const std::wstring& Name() const noexcept { return name_; }
  void SetName(std::wstring name) { name_ = std::move(name); }

  // This component takes `child` and frees it with itself (last adopted, first freed).
  template <class T>
  T& Adopt(std::unique_ptr<T> child) {
    T& ref = *child;
    owned_.push_back(std::move(child));
    return ref;
  }
  // Hands an adopted component back (nullptr if this one does not own it).
  std::unique_ptr<Component> Disown(const Component& child);

  // The component of that name and kind among those this one owns. Throws ui::Error when there
  // is none.
  template <class T>
  T& Find(std::wstring_view name) const {
    T* found = dynamic_cast<T*>(FindOwned(name));
    if (!found) throw Error("no control '" + Narrow(name) + "' of kind " + typeid(T).name(), 0);
    return *found;
  }
  Component* FindOwned(std::wstring_view name) const noexcept;

 private:
  Component* owner_;
  std::wstring name_;
  std::vector<std::unique_ptr<Component>> owned_;
};

// Creates a T with `owner` as its owner (T's constructor takes `Component* AOwner` first) and hands
// it to the owner, which frees it.
template <class T, class... Args>
T& CreateOwned(Component& owner, Args&&... args) {
  return owner.Adopt(std::make_unique<T>(&owner, std::forward<Args>(args)...));
}

using NotifyEvent = std::function<void(Component& Sender)>;

}  // namespace ui
