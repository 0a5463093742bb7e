// A growable array that keeps up to N elements inside itself. A gesture's
// codes are a handful of bytes: kept inline they sit in the same cache line
// as the gesture's progress, which is all the matcher reads of a gesture.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <type_traits>

namespace drovana {

template <class T, std::size_t N>
class InlineBuffer {
  static_assert(std::is_trivially_copyable_v<T>, "elements are copied as bytes");

 public:
  InlineBuffer() = default;
  InlineBuffer(std::initializer_list<T> items) { Assign(items.begin(), items.size()); }
  InlineBuffer(const InlineBuffer& other) { Assign(other.data(), other.size_); }
  InlineBuffer(InlineBuffer&& other) noexcept { Take(other); }
  InlineBuffer& operator=(const InlineBuffer& other) {
    if (this != &other) Assign(other.data(), other.size_);
    return *this;
  }
  InlineBuffer& operator=(InlineBuffer&& other) noexcept {
    if (this != &other) {
      heap_.reset();
      Take(other);
    }
    return *this;
  }

  std::size_t size() const { return size_; }
  T* data() { return heap_ ? heap_.get() : inline_; }
  const T* data() const { return heap_ ? heap_.get() : inline_; }
  T& operator[](std::size_t i) { return data()[i]; }
  const T& operator[](std::size_t i) const { return data()[i]; }
  T* begin() { return data(); }
  T* end() { return data() + size_; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size_; }
  T& back() { return data()[size_ - 1]; }

  void push_back(const T& item) {
    Reserve(size_ + 1);
    data()[size_++] = item;
  }
  T* erase(T* position) {
    std::copy(position + 1, end(), position);
    --size_;
    return position;
  }
  void resize(std::size_t count) {
    Reserve(count);
    if (count > size_) std::fill(data() + size_, data() + count, T{});
    size_ = count;
  }
  void clear() { size_ = 0; }

  friend bool operator==(const InlineBuffer& a, const InlineBuffer& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  void Reserve(std::size_t count) {
    if (count <= Capacity()) return;
    const std::size_t capacity = std::max(count, 2 * Capacity());
    std::unique_ptr<T[]> grown(new T[capacity]);
    std::copy(begin(), end(), grown.get());
    heap_ = std::move(grown);
    heapCapacity_ = capacity;
  }
  std::size_t Capacity() const { return heap_ ? heapCapacity_ : N; }
  void Assign(const T* items, std::size_t count) {
    size_ = 0;
    Reserve(count);
    std::copy(items, items + count, data());
    size_ = count;
  }
  void Take(InlineBuffer& other) {
    size_ = other.size_;
    if (other.heap_) {
      heap_ = std::move(other.heap_);
      heapCapacity_ = other.heapCapacity_;
    } else {
      std::copy(other.inline_, other.inline_ + other.size_, inline_);
    }
    other.size_ = 0;
  }

  std::unique_ptr<T[]> heap_;
  std::size_t heapCapacity_ = 0;
  std::size_t size_ = 0;
  T inline_[N] = {};
};

}  // namespace drovana
