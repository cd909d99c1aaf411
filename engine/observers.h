// A list of observers whose subscriptions end with their subscribers: Add gives a token that takes
// the observer off the list when it is dropped, so a view that goes first is never called again,
// whatever order its owner's members are declared in. A token that outlives the list does nothing.
// One thread only; an observer may drop its own token or another's while it is being told.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Subscription {
 public:
  Subscription() noexcept = default;
  Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      cancel_ = std::exchange(other.cancel_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  // Takes the observer off its list now.
  void Reset() noexcept {
    if (cancel_) std::exchange(cancel_, nullptr)();
  }

 private:
  template <class... Args>
  friend class Observers;
  explicit Subscription(std::function<void()> cancel) noexcept : cancel_(std::move(cancel)) {}

  std::function<void()> cancel_;
};

template <class... Args>
class Observers {
 public:
  Observers() = default;
  Observers(const Observers&) = delete;
  Observers& operator=(const Observers&) = delete;

  [[nodiscard]] Subscription Add(std::function<void(Args...)> observer) {
    const std::uint64_t id = list_->next++;
    list_->entries.push_back(
        {id, std::make_shared<std::function<void(Args...)>>(std::move(observer))});
    return Subscription([weak = std::weak_ptr<List>(list_), id] {
      if (const std::shared_ptr<List> list = weak.lock()) {
        std::erase_if(list->entries, [id](const Entry& e) { return e.id == id; });
      }
    });
  }

  // Tells every observer on the list now; one taken off meanwhile is not told.
  void Notify(Args... args) const {
    const std::vector<Entry> now = list_->entries;
    for (const Entry& e : now) {
      if (Listed(e.id)) (*e.observer)(args...);
    }
  }

  bool Empty() const noexcept { return list_->entries.empty(); }

 private:
  struct Entry {
    std::uint64_t id;
    std::shared_ptr<std::function<void(Args...)>> observer;
  };
  struct List {
    std::vector<Entry> entries;
    std::uint64_t next = 0;
  };

  bool Listed(std::uint64_t id) const {
    for (const Entry& e : list_->entries) {
      if (e.id == id) return true;
    }
    return false;
  }

  std::shared_ptr<List> list_ = std::make_shared<List>();
};

}  // namespace engine
