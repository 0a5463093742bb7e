// A list indexed from 1 to its count, the indexing every part of the
// library, the pattern files and the window code agree on. Index 0 is never a
// real element, so it is not stored at all.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

namespace drovana {

// `Storage` is any array with std::vector's interface.
template <class T, class Storage = std::vector<T>>
class List {
 public:
  List() = default;
  List(std::initializer_list<T> items) : items_(items) {}

  std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
  bool Contains(std::int32_t index) const { return index >= 1 && index <= Count(); }

  // Indices come from files, other programs and window selections: a bad
  // one is a program error reported as an exception, never a stray read.
  T& operator[](std::int32_t index) {
    Check(index);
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
    items_.push_back(std::move(item));
    return items_.back();
  }

  // Shifts the later elements down by one. Returns false, changing nothing,
  // when there is no such element.
  bool Remove(std::int32_t index) {
    if (!Contains(index)) return false;
    items_.erase(items_.begin() + (index - 1));  // shifts the rest down
    return true;
  }

  // Keeps the elements that stay; new ones are value-initialised records.
  void Resize(std::int32_t count) { items_.resize(count > 0 ? static_cast<std::size_t>(count) : 0U); }
  void Clear() { items_.clear(); }

  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  const T* Data() const { return items_.data(); }

  friend bool operator==(const List&, const List&) = default;

 private:
  void Check(std::int32_t index) const {
    if (!Contains(index)) throw std::out_of_range("list index out of range");
  }

  Storage items_;
};

}  // namespace drovana
