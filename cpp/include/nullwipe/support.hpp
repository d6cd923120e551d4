// The few building blocks every part of the core uses: a view of text, an
// owning text, a growable array of plain values, and the arena that holds a
// call's syntax trees and the texts it makes.
//
// The core is compiled by every user of the plug-in, so this header stays
// light: the standard library's containers and strings cost more to read than
// most of the core's own files cost to compile, and they are not needed for
// what the core keeps, which is plain data owned by one call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <new>
#include <type_traits>

namespace nw {

// ----------------------------------------------------------------------------
// Str: a view of text (or bytes) that someone else owns.

class Str {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  constexpr Str() = default;
  constexpr Str(const char* data, std::size_t size) : data_(data), size_(size) {}
  constexpr Str(const char* text) : data_(text), size_(__builtin_strlen(text)) {}
  // Any contiguous text with data() and size(), such as a standard string or
  // string view, without this header reading theirs.
  template <class S, class = decltype(static_cast<const S*>(nullptr)->data() +
                                      static_cast<const S*>(nullptr)->size())>
  constexpr Str(const S& text) : data_(text.data()), size_(text.size()) {}

  constexpr const char* data() const { return data_; }
  constexpr std::size_t size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  constexpr char operator[](std::size_t i) const { return data_[i]; }
  constexpr char front() const { return data_[0]; }
  constexpr char back() const { return data_[size_ - 1]; }
  constexpr const char* begin() const { return data_; }
  constexpr const char* end() const { return data_ + size_; }

  // At most `n` characters from `pos` (clamped to the end).
  constexpr Str substr(std::size_t pos, std::size_t n = npos) const {
    if (pos > size_) pos = size_;
    if (n > size_ - pos) n = size_ - pos;
    return {data_ + pos, n};
  }
  constexpr bool starts_with(Str prefix) const {
    return prefix.size_ <= size_ && substr(0, prefix.size_) == prefix;
  }
  constexpr bool ends_with(Str suffix) const {
    return suffix.size_ <= size_ && substr(size_ - suffix.size_) == suffix;
  }
  // Offset of the first `c` at or after `from`, or npos.
  std::size_t find(char c, std::size_t from = 0) const;
  std::size_t find(Str needle, std::size_t from = 0) const;
  bool contains(char c) const { return find(c) != npos; }
  bool contains(Str needle) const { return find(needle) != npos; }

  friend constexpr bool operator==(Str a, Str b) {
    if (a.size_ != b.size_) return false;
    for (std::size_t i = 0; i < a.size_; ++i) {
      if (a.data_[i] != b.data_[i]) return false;
    }
    return true;
  }
  friend constexpr bool operator!=(Str a, Str b) { return !(a == b); }
  // Byte-wise order, for sorted tables.
  friend bool operator<(Str a, Str b);

 private:
  const char* data_ = "";
  std::size_t size_ = 0;
};

namespace detail {
// Grows a buffer of `elem` byte elements to hold at least `needed` of them;
// shared by every Vec so that each element type adds no copy of it.
void* grow_buffer(void* data, std::size_t elem, std::size_t& capacity, std::size_t needed);
}  // namespace detail

// ----------------------------------------------------------------------------
// Vec: a growable array of plain values (copied as bytes, never destroyed
// one by one).

template <class T>
class Vec {
  static_assert(std::is_trivially_copyable_v<T>, "Vec holds plain values only");

 public:
  Vec() = default;
  Vec(std::initializer_list<T> values) { append(values.begin(), values.size()); }
  Vec(const Vec& other) { append(other.data_, other.size_); }
  Vec(Vec&& other) noexcept : data_(other.data_), size_(other.size_), capacity_(other.capacity_) {
    other.data_ = nullptr;
    other.size_ = other.capacity_ = 0;
  }
  Vec& operator=(const Vec& other) {
    if (this != &other) {
      size_ = 0;
      append(other.data_, other.size_);
    }
    return *this;
  }
  Vec& operator=(Vec&& other) noexcept {
    if (this != &other) {
      std::free(data_);
      data_ = other.data_;
      size_ = other.size_;
      capacity_ = other.capacity_;
      other.data_ = nullptr;
      other.size_ = other.capacity_ = 0;
    }
    return *this;
  }
  ~Vec() { std::free(data_); }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }
  T& back() { return data_[size_ - 1]; }
  const T& back() const { return data_[size_ - 1]; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }

  void reserve(std::size_t n) {
    if (n > capacity_) data_ = static_cast<T*>(detail::grow_buffer(data_, sizeof(T), capacity_, n));
  }
  void push_back(const T& value) {
    if (size_ == capacity_) {
      // `value` may live in this very buffer.
      const T copy = value;
      reserve(size_ + 1);
      data_[size_++] = copy;
      return;
    }
    data_[size_++] = value;
  }
  // Appends `n` values; `values` must not point into this array.
  void append(const T* values, std::size_t n) {
    if (n == 0) return;
    reserve(size_ + n);
    std::memcpy(static_cast<void*>(data_ + size_), values, n * sizeof(T));
    size_ += n;
  }
  // Grows by `n` elements left for the caller to fill; returns the first.
  T* extend(std::size_t n) {
    reserve(size_ + n);
    T* first = data_ + size_;
    size_ += n;
    return first;
  }
  void pop_back() { --size_; }
  void clear() { size_ = 0; }
  // Shrinks, or grows with value-initialised elements.
  void resize(std::size_t n) {
    if (n > size_) {
      reserve(n);
      for (std::size_t i = size_; i < n; ++i) data_[i] = T();
    }
    size_ = n;
  }

 private:
  T* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// ----------------------------------------------------------------------------
// Text: an owned, growable text, always followed by a NUL in memory.

class Text {
 public:
  Text() = default;
  Text(Str text) { append(text); }
  Text(const char* text) : Text(Str(text)) {}

  const char* data() const { return chars_.empty() ? "" : chars_.data(); }
  const char* c_str() const { return data(); }
  std::size_t size() const { return chars_.empty() ? 0 : chars_.size() - 1; }
  bool empty() const { return chars_.empty(); }
  char operator[](std::size_t i) const { return chars_[i]; }
  Str view() const { return {data(), size()}; }
  const char* begin() const { return data(); }
  const char* end() const { return data() + size(); }

  // `text` may be a view of this very text.
  Text& append(Str text);
  Text& push(char c) { return append(Str(&c, 1)); }
  // The decimal digits of `n`.
  Text& append_number(std::uint64_t n);
  Text& operator+=(Str text) { return append(text); }
  Text& operator+=(char c) { return push(c); }
  void clear() { chars_.clear(); }
  void insert_front(Str text);

  friend Text operator+(Text lhs, Str rhs) { return static_cast<Text&&>(lhs.append(rhs)); }
  friend Text operator+(Text lhs, char rhs) { return static_cast<Text&&>(lhs.push(rhs)); }
  friend bool operator==(const Text& a, Str b) { return a.view() == b; }
  friend bool operator==(const Text& a, const Text& b) { return a.view() == b.view(); }
  friend bool operator==(const Text& a, const char* b) { return a.view() == Str(b); }
  friend bool operator!=(const Text& a, Str b) { return !(a.view() == b); }
  friend bool operator!=(const Text& a, const Text& b) { return !(a.view() == b.view()); }

 private:
  // The characters and their NUL, or nothing for the empty text.
  Vec<char> chars_;
};

// The pieces one after the other: cat({"expected `", word, "`"}).
Text cat(std::initializer_list<Str> pieces);
// `n` in decimal.
Text number_text(std::uint64_t n);

// ----------------------------------------------------------------------------
// Errors

// A fault of the core itself (a template that does not lex, an output the
// host would refuse): never the user's input.
class InternalError : public std::exception {
 public:
  explicit InternalError(Text message) : message_(static_cast<Text&&>(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  Text message_;
};

// Throws std::bad_alloc: the one way the core reports running out of memory.
[[noreturn]] void out_of_memory();

// ----------------------------------------------------------------------------
// Arena: memory for one call's trees and made-up texts, released at once.

// Everything made in an arena is plain data: nothing in it needs destroying,
// so a tree of any depth is freed without a walk.
class Arena {
 public:
  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  ~Arena();

  void* allocate(std::size_t size, std::size_t align);

  // A value-initialised T.
  template <class T>
  T* make() {
    static_assert(std::is_trivially_destructible_v<T>, "arena values are never destroyed");
    return new (allocate(sizeof(T), alignof(T))) T();
  }
  template <class T>
  T* make(const T& value) {
    static_assert(std::is_trivially_destructible_v<T>, "arena values are never destroyed");
    return new (allocate(sizeof(T), alignof(T))) T(value);
  }
  // A copy of `text`, NUL-terminated in memory.
  Str copy(Str text);

 private:
  struct Block;
  Block* blocks_ = nullptr;
  char* next_ = nullptr;
  char* end_ = nullptr;
  std::size_t next_block_ = 4096;
};

}  // namespace nw
