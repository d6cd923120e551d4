/*
 * Provides searching and ordering for string views, a growable text that keeps a NUL after its
 * characters, and a block-based arena. Text is built through a single append routine, which the
 * number, joining and prepending helpers all use. Failed or oversized allocations end in
 * std::bad_alloc. Arena memory is released only when the arena itself is destroyed, so what it
 * hands out must not outlive it.
 */
#include "nullwipe/support.hpp"

namespace nw {

std::size_t Str::find(char c, std::size_t from) const {
  if (from >= size_) return npos;
  const void* hit = std::memchr(data_ + from, static_cast<unsigned char>(c), size_ - from);
  return hit != nullptr ? static_cast<std::size_t>(static_cast<const char*>(hit) - data_) : npos;
}

// Jumps between occurrences of the first character and compares the whole needle at each. An empty
// needle matches at `from`, even at the very end of the text.
std::size_t Str::find(Str needle, std::size_t from) const {
  if (needle.empty()) return from <= size_ ? from : npos;
  for (std::size_t at = find(needle[0], from); at != npos; at = find(needle[0], at + 1)) {
    if (substr(at, needle.size()) == needle) return at;
  }
  return npos;
}

bool operator<(Str a, Str b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  // Bytes compare as unsigned values. When the common part is equal the shorter string sorts
  // first, so "ab" comes before "abc".
  const int order = n == 0 ? 0 : std::memcmp(a.data(), b.data(), n);
  return order < 0 || (order == 0 && a.size() < b.size());
}

void out_of_memory() { throw std::bad_alloc(); }

namespace detail {

// Capacity 0 with 3 needed grows to 8, 8 with 9 needed to 16, and 16 with 100 needed to 100. If
// realloc fails, the old buffer and `capacity` are unchanged, so the caller still owns valid
// storage.
void* grow_buffer(void* data, std::size_t elem, std::size_t& capacity, std::size_t needed) {
  std::size_t grown = capacity < 8 ? 8 : capacity * 2;
  if (grown < needed) grown = needed;
  if (grown > static_cast<std::size_t>(-1) / elem) out_of_memory();
  void* moved = std::realloc(data, grown * elem);
  if (moved == nullptr) out_of_memory();
  capacity = grown;
  return moved;
}

}  // namespace detail

// ----------------------------------------------------------------------------
// Text

Text& Text::append(Str text) {
  if (text.empty()) return *this;
  // Where `text` starts in this text, if it is a view of it: growing may
  // move it.
  const auto from = reinterpret_cast<std::uintptr_t>(text.data());
  const auto own = reinterpret_cast<std::uintptr_t>(chars_.data());
  const bool inside = !chars_.empty() && from >= own && from < own + chars_.size();
  const std::size_t offset = inside ? from - own : 0;
  const std::size_t size = this->size();
  chars_.resize(size);  // the NUL goes after the new characters
  char* at = chars_.extend(text.size() + 1);
  // The source address is worked out again from the offset, because extending may have freed the
  // buffer `text` pointed into.
  std::memmove(at, inside ? chars_.data() + offset : text.data(), text.size());
  at[text.size()] = '\0';
  return *this;
}

Text& Text::append_number(std::uint64_t n) {
  // The largest 64-bit value has exactly 20 decimal digits.
  char digits[20];
  std::size_t count = 0;
  do {
    digits[sizeof digits - 1 - count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  return append(Str(digits + sizeof digits - count, count));
}

// The result is built separately, so `text` may be a view of this same text.
void Text::insert_front(Str text) {
  Text joined(text);
  joined.append(view());
  *this = static_cast<Text&&>(joined);
}

Text cat(std::initializer_list<Str> pieces) {
  Text out;
  for (Str piece : pieces) out.append(piece);
  return out;
}

Text number_text(std::uint64_t n) { return Text().append_number(n); }

// ----------------------------------------------------------------------------
// Arena

struct Arena::Block {
  Block* previous;
};

// Frees the newest block first, reading its link before the block goes. No destructors run for
// objects placed in the arena.
Arena::~Arena() {
  while (blocks_ != nullptr) {
    Block* previous = blocks_->previous;
    std::free(blocks_);
    blocks_ = previous;
  }
}

void* Arena::allocate(std::size_t size, std::size_t align) {
  auto at = reinterpret_cast<std::uintptr_t>(next_);
  // Rounds up to the alignment, which must be a power of two: address 13 with alignment 8 becomes
  // 16.
  at = (at + align - 1) & ~static_cast<std::uintptr_t>(align - 1);
  if (next_ != nullptr && at + size <= reinterpret_cast<std::uintptr_t>(end_)) {
    next_ = reinterpret_cast<char*>(at + size);
    return reinterpret_cast<void*>(at);
  }
  // A new block, doubling up to 1 MiB, or as large as one oversized request.
  const std::size_t header =
      (sizeof(Block) + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
  std::size_t capacity = next_block_;
  if (next_block_ < (std::size_t{1} << 20)) next_block_ *= 2;
  // The extra `align` bytes leave room for padding, so the repeated call at the end fits in the
  // new block. Space left in the previous block is abandoned.
  if (capacity < size + align) capacity = size + align;
  if (capacity > static_cast<std::size_t>(-1) - header) out_of_memory();
  auto* block = static_cast<Block*>(std::malloc(header + capacity));
  if (block == nullptr) out_of_memory();
  block->previous = blocks_;
  blocks_ = block;
  next_ = reinterpret_cast<char*>(block) + header;
  end_ = next_ + capacity;
  return allocate(size, align);
}

Str Arena::copy(Str text) {
  auto* data = static_cast<char*>(allocate(text.size() + 1, 1));
  if (!text.empty()) std::memcpy(data, text.data(), text.size());
  data[text.size()] = '\0';
  return {data, text.size()};
}

}  // namespace nw
