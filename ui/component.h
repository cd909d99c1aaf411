// The owner tree: who frees whom. A component owns the components handed to it and frees them
// with itself, last adopted first. Controls are members of their form instead, freed with it. At
// the root is the application, which every component of the tree reaches.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ui {

class AppContext;  // ui/app_context.h

class Component {
 public:
  explicit Component(Component* owner = nullptr) noexcept
      : owner_(owner), app_(owner ? owner->app_ : nullptr) {}
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Component* Owner() const noexcept { return owner_; }
  // The application this component belongs to: its owner's, or a control's parent's (window.h).
  // Every form belongs to one; nullptr only for a component made outside any application.
  AppContext* App() const noexcept { return app_; }

  // This component takes `child` and frees it with itself (last adopted, first freed).
  template <class T>
  T& Adopt(std::unique_ptr<T> child) {
    T& ref = *child;
    owned_.push_back(std::move(child));
    return ref;
  }
  // Hands an adopted component back (nullptr if this one does not own it).
  std::unique_ptr<Component> Disown(const Component& child);

 protected:
  void SetApp(AppContext* app) noexcept { app_ = app; }
  // Frees the owned components now (last adopted, first freed), as the destructor would: for an
  // owner whose own part they still use while they go.
  void FreeOwned() noexcept;

 private:
  Component* owner_;
  AppContext* app_;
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
