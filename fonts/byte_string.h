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

/// Text of at most 255 bytes, each a character code; longer text is cut.
class ByteString {
 public:
  /// Most characters a ByteString holds.
  static constexpr size_t kMaxLength = 255;

  /// The empty text.
  ByteString() = default;
  /// Implicit, so that font.DrawText(x, y, "text") reads naturally.
  ByteString(const char* text) { Assign(text, text ? std::strlen(text) : 0); }
  /// The bytes of text (at most 255).
  ByteString(std::string_view text) { Assign(text.data(), text.size()); }
  /// The bytes of text (at most 255).
  ByteString(const std::string& text) { Assign(text.data(), text.size()); }
  /// count bytes (at most 255), NUL bytes included.
  ByteString(const uint8_t* bytes, size_t count) { Assign(bytes, count); }

  /// Characters held, 0 to 255.
  uint8_t length() const { return length_; }
  /// True without characters.
  bool empty() const { return length_ == 0; }
  /// The first character.
  const uint8_t* begin() const { return chars_; }
  /// Past the last character.
  const uint8_t* end() const { return chars_ + length_; }
  /// Character i (i below length()).
  uint8_t operator[](size_t i) const { return chars_[i]; }
  /// The characters as a string view.
  std::string_view view() const {
    return std::string_view(reinterpret_cast<const char*>(chars_), length_);
  }
  /// The characters as a string.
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
