// A list indexed from 1 to its count, the indexing every part of the
// library, the pattern files and the window code agree on. Index 0 is never a
// real element, so it is not stored at all.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace drovana {

// Told before a list hands out its elements for change, or changes them,
// so that a copy kept of what they hold can be written back and forgotten
// first. Reading an element through a const list tells nobody.
class ListWatch {
 public:
  virtual void BeforeChange() = 0;

 protected:
  ~ListWatch() = default;
};

// `Storage` is any array with std::vector's interface.
template <class T, class Storage = std::vector<T>>
class List {
  // Declared ahead of the members whose constraints name it.
  static constexpr bool kWatchable = std::is_same_v<Storage, std::vector<T>>;

 public:
  List() = default;
  List(std::initializer_list<T> items) : items_(items) {}

  // A watch belongs to the list object, never to its elements: copies and
  // moves leave it behind, and the watched side is told before it is read
  // from or changed.
  List(const List& other) : items_((other.Notify(), other.items_)) {}
  List(List&& other) noexcept : items_((other.Notify(), std::move(other.items_))) {}
  List& operator=(const List& other) {
    if (this != &other) {
      Notify();
      other.Notify();
      items_ = other.items_;
    }
    return *this;
  }
  List& operator=(List&& other) noexcept {
    if (this != &other) {
      Notify();
      other.Notify();
      items_ = std::move(other.items_);
    }
    return *this;
  }
  ~List() = default;

  // Only lists of records can be watched; a gesture's codes stay as small
  // as they are.
  void Watch(ListWatch* watch) requires kWatchable { watch_ = watch; }

  std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
  bool Contains(std::int32_t index) const { return index >= 1 && index <= Count(); }

  // Indices come from files, other programs and window selections: a bad
  // one is a program error reported as an exception, never a stray read.
  T& operator[](std::int32_t index) {
    Check(index);
    Notify();
    return items_[static_cast<std::size_t>(index - 1)];
  }
  const T& operator[](std::int32_t index) const {
    Check(index);
    return items_[static_cast<std::size_t>(index - 1)];
  }

  // For looking a record up again after anything that may have changed the
  // list (a popup menu, a message box): nullptr when it is gone.
  T* Find(std::int32_t index) { return Contains(index) ? &(*this)[index] : nullptr; }
  const T* Find(std::int32_t index) const { return Contains(index) ? &(*this)[index] : nullptr; }

  T& Append(T item = T{}) {
    Notify();
    items_.push_back(std::move(item));
    return items_.back();
  }

  // Shifts the later elements down by one. Returns false, changing nothing,
  // when there is no such element.
  bool Remove(std::int32_t index) {
    if (!Contains(index)) return false;
    Notify();
    items_.erase(items_.begin() + (index - 1));  // shifts the rest down
    return true;
  }

  // Keeps the elements that stay; new ones are value-initialised records.
  void Resize(std::int32_t count) {
    Notify();
    items_.resize(count > 0 ? static_cast<std::size_t>(count) : 0U);
  }
  void Clear() {
    Notify();
    items_.clear();
  }

  auto begin() {
    Notify();
    return items_.begin();
  }
  auto end() {
    Notify();
    return items_.end();
  }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  const T* Data() const { return items_.data(); }

  // The elements, without telling the watch: for the watch itself.
  Storage& Unwatched() { return items_; }
  const Storage& Unwatched() const { return items_; }

  // Copies and comparisons see what the watch holds, too.
  friend bool operator==(const List& a, const List& b) {
    a.Notify();
    b.Notify();
    return a.items_ == b.items_;
  }

 private:
  struct NoWatch {};

  void Check(std::int32_t index) const {
    if (!Contains(index)) throw std::out_of_range("list index out of range");
  }

  void Notify() const {
    if constexpr (kWatchable) {
      if (watch_ != nullptr) watch_->BeforeChange();
    }
  }

  Storage items_;
  [[no_unique_address]] std::conditional_t<kWatchable, ListWatch*, NoWatch> watch_{};
};

}  // namespace drovana
