/*
 * Reveals a line in the label unit by unit. Type converts the text to UTF-16, so that one step is
 * one unit, appends a unit after each wait, and converts the part typed so far back to UTF-8 for
 * the label. Its progress lives in members, so one component can type only one line at a time. The
 * cursor is added to the label alone and remains there when the line ends.
 */
#include "mission/TypingText.h"

#include "platform/core/Engine.h"

namespace game {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// UTF-8 to UTF-16; a malformed byte becomes one replacement character.
std::u16string toUtf16(const std::string& s) {
  std::u16string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte tells how many bytes follow: 0xE2 shifted right by 4 is 0xE, so two. A stray
    // continuation byte matches no case and gives -1.
    int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c >> 6) != 0x2) ok = false;
      else cp = (cp << 6) | (c & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms, such as 0xC0 0x80, which decodes to 0 where two bytes must give at
    // least 0x80, as well as surrogates and values past the Unicode range. Testing ok first keeps
    // -1 from indexing the table.
    if (ok && (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (!ok) {
      out.push_back(static_cast<char16_t>(kReplacement));
      // Stepping a single byte lets decoding pick up again at once: 0xE2 followed by "A" gives a
      // replacement character and then "A".
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      // For 0x1F600 the remainder is 0xF600; its upper bits give 0xD83D and its lower ten bits
      // 0xDE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// UTF-16 to UTF-8 for the label. Half of a pair typed so far shows as the
// replacement character until its second half arrives.
std::string toUtf8(const std::u16string& s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char32_t u = s[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (s[i + 1] - 0xDC00));
      // The second half has been used up with the first, so it is skipped.
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      appendUtf8(out, kReplacement);
    } else {
      appendUtf8(out, u);
    }
  }
  return out;
}

}  // namespace

double TypingText::typingSeconds(const std::string& line) const {
  // The extra one is the final wait, after which Type finds the line finished: 10 units at 0.1
  // take 1.1 seconds.
  return (static_cast<double>(toUtf16(line).size()) + 1) * typingSpeed;
}

eng::Sequence TypingText::Type() {
  // The run belongs to the caller; it ends quietly should this component go first.
  const eng::Ref<TypingText> self(this);
  eng::Time& clock = engine().time();
  tempTypingText.clear();
  typingText_CharacterArray = toUtf16(InputText);
  typingLength = static_cast<int>(typingText_CharacterArray.size());
  isTyping = true;
  clock.timeScale = 1.0;
  int i = 0;
  while (isTyping) {
    // Set again before each wait, which counts game time, so that a scale changed meanwhile does
    // not carry over to the next unit.
    clock.timeScale = 1.0;
    co_await eng::wait(typingSpeed);
    // The component may be gone after any wait, so this check must precede any use of its members.
    if (!self) co_return;
    // An empty line comes here after its first wait and leaves the label's old text in place.
    if (i >= typingLength) {
      isTyping = false;
      co_await eng::nextFrame();
      if (!self) co_return;
    } else {
      tempTypingText.push_back(typingText_CharacterArray[static_cast<std::size_t>(i)]);
      if (eng::ui::Text* label = OutputText.get()) label->text = toUtf8(tempTypingText) + " _";
      ++i;
      // The count is already raised, so clicks fall on the third and sixth units, not the first.
      if (i % 3 == 0)
        if (eng::AudioSource* source = _audioSource.get()) source->playOneShot(typingSound);
    }
  }
}

const eng::MethodTable& TypingText::methodTable() {
  static const eng::MethodTable t{eng::method("Type", &TypingText::Type)};
  return t;
}

}  // namespace game
