// ByteString: the text argument of the font operations, a length byte followed by at most
// 255 character bytes. Every byte value is a character code (0 included); the length byte
// is not a character. Longer text is cut at 255 characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace glyf {

class ByteString {
 public:
  static constexpr size_t kMaxLength = 255;

  ByteString() = default;
  // Implicit, so that font.DrawText(x, y, "text") reads naturally.
  ByteString(const char* text) { Assign(text, text ? std::strlen(text) : 0); }
  ByteString(std::string_view text) { Assign(text.data(), text.size()); }
  ByteString(const std::string& text) { Assign(text.data(), text.size()); }
  ByteString(const uint8_t* bytes, size_t count) { Assign(bytes, count); }

  uint8_t length() const { return length_; }
  bool empty() const { return length_ == 0; }
  const uint8_t* begin() const { return chars_; }
  const uint8_t* end() const { return chars_ + length_; }
  uint8_t operator[](size_t i) const { return chars_[i]; }
  std::string_view view() const {
    return std::string_view(reinterpret_cast<const char*>(chars_), length_);
  }
  std::string str() const { return std::string(view()); }

 private:
  void Assign(const void* text, size_t count) {
    length_ = uint8_t(count > kMaxLength ? kMaxLength : count);
    if (length_) std::memcpy(chars_, text, length_);
  }

  uint8_t length_ = 0;
  uint8_t chars_[kMaxLength];
};

}  // namespace glyf
