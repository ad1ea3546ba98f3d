/*
 * Turns a map of values into one checksummed text record and back, and keeps such a record up to
 * date in a medium. Encoding and decoding mirror each other: what escape and the number writers
 * produce is what unescape and readNumber accept, so a change to one side needs the same change on
 * the other. openRecordSave reads and decodes the record, sets a faulty one aside, and hands out a
 * RecordSave that starts from the decoded values. From then on each put or putAll changes that
 * object's own map first and then encodes and writes the map whole.
 */
#include "platform/store/SaveRecord.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

namespace eng {
namespace {

constexpr std::string_view kFirstLine = "commando save 1";
constexpr std::string_view kLastWord = "end";
constexpr char kTypeLetters[] = {'i', 'f', 's'};  // in SaveValue's order

std::uint64_t checksum(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;  // 64-bit FNV-1a
  // Reading the bytes as unsigned keeps the sum the same where plain char is signed; the
  // multiplication wraps modulo 2^64.
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string hex(std::uint64_t value) {
  // Sixteen digits and the closing zero. The width is fixed, so 255 gives "00000000000000ff", and
  // decodeSave can compare sums as text.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

// The text stays printable ASCII, so that it passes unchanged through a medium that
// holds text as characters rather than bytes (the browser's local storage).
void escape(std::string_view text, std::string& out) {
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Tabs part the fields and newlines part the lines, so neither may appear raw inside a key or
    // a string; the backslash is doubled so that it can't be taken for the start of an escape.
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default:
        // Bytes outside printable ASCII are written one at a time, so a two-byte UTF-8 letter such
        // as c3 a9 becomes "\xc3\xa9" and is rejoined on reading.
        if (byte < 0x20 || byte >= 0x7f) {
          char code[5];
          std::snprintf(code, sizeof code, "\\x%02x", byte);
          out += code;
        } else {
          out += c;
        }
        break;
    }
  }
}

// Takes lower-case digits only, the form escape writes; -1 stands for anything else.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool unescape(std::string_view text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    // A backslash at the very end has nothing to escape.
    if (++i == text.size()) return false;
    switch (text[i]) {
      case '\\': out += '\\'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 'x': {
        // Both digits must lie inside the text: for "\x41" i is 1 at the 'x' and the size is 4, so
        // 3 < 4 holds, while "\x4" fails. The second digit is looked at only when the first was
        // good.
        const int high = i + 2 < text.size() ? hexDigit(text[i + 1]) : -1;
        const int low = high >= 0 ? hexDigit(text[i + 2]) : -1;
        if (low < 0) return false;
        out += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      default: return false;
    }
  }
  return true;
}

// Empty fields are kept, so the result has one field more than there are separators: "s\tname\t"
// gives "s", "name" and "", which is how an empty string value is read. The views point into
// `line`.
std::vector<std::string_view> split(std::string_view line, char separator) {
  std::vector<std::string_view> fields;
  std::size_t from = 0;
  for (std::size_t at; (at = line.find(separator, from)) != std::string_view::npos; from = at + 1) {
    fields.push_back(line.substr(from, at - from));
  }
  fields.push_back(line.substr(from));
  return fields;
}

template <class Number>
bool readNumber(std::string_view text, Number& value) {
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be the number: "12x" stops early, and 2147483648 is out of range for an
  // int32.
  return !text.empty() && ec == std::errc() && stop == end;
}

bool decodeValue(std::string_view type, std::string_view text, SaveValue& value, std::string& why) {
  if (type == "i") {
    std::int32_t number = 0;
    if (!readNumber(text, number)) {
      why = "an int that is not a 32-bit integer";
      return false;
    }
    value = number;
    return true;
  }
  if (type == "f") {
    float number = 0;
    if (!readNumber(text, number)) {
      why = "a float that is not a number";
      return false;
    }
    value = number;
    return true;
  }
  if (type == "s") {
    std::string unescaped;
    if (!unescape(text, unescaped)) {
      why = "a string with a broken escape";
      return false;
    }
    value = std::move(unescaped);
    return true;
  }
  why = "an unknown type";
  return false;
}

}  // namespace

std::string encodeSave(const SaveCache& values) {
  // Sorting pointers avoids copying the values, and makes the same values give the same text
  // whatever order the map yields them in.
  std::vector<const SaveCache::value_type*> sorted;
  sorted.reserve(values.size());
  for (const auto& entry : values) sorted.push_back(&entry);
  std::sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
  std::string text(kFirstLine);
  text += '\n';
  for (const auto* entry : sorted) {
    const SaveValue& value = entry->second;
    text += kTypeLetters[value.index()];
    text += '\t';
    escape(entry->first, text);
    text += '\t';
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
      text += std::to_string(*number);
    } else if (const auto* real = std::get_if<float>(&value)) {
      // The shortest form of a float is well under 32 characters, so the conversion can't run out
      // of room. It adds no closing zero, hence the append up to written.ptr.
      char digits[32];
      const auto written = std::to_chars(digits, digits + sizeof digits, *real);
      text.append(digits, written.ptr);
    } else {
      escape(std::get<std::string>(value), text);
    }
    text += '\n';
  }
  // The sum has to be taken before the last line is added, because decodeSave computes it over the
  // text up to that line.
  const std::uint64_t sum = checksum(text);
  text += std::string(kLastWord) + '\t' + std::to_string(values.size()) + '\t' + hex(sum) + '\n';
  return text;
}

// On failure `values` may still hold the lines read before the fault, so a caller that goes on has
// to clear it.
bool decodeSave(std::string_view text, SaveCache& values, std::string& error) {
  values.clear();
  if (!text.starts_with(kFirstLine) || text.size() == kFirstLine.size() || text[kFirstLine.size()] != '\n') {
    error = "not a save of this game (it does not begin with \"" + std::string(kFirstLine) + "\")";
    return false;
  }
  // The last line closes the record: without it the record was cut short.
  if (!text.ends_with('\n')) {
    error = "cut short (no last line)";
    return false;
  }
  // The search starts before the final newline and so finds the one that ends the line before.
  // With only the first line present nothing is found, and npos + 1 wraps to 0, which the check on
  // lastStart below rejects.
  const std::size_t lastStart = text.rfind('\n', text.size() - 2) + 1;
  const std::vector<std::string_view> last = split(text.substr(lastStart, text.size() - 1 - lastStart), '\t');
  std::size_t count = 0;
  if (lastStart <= kFirstLine.size() || last.size() != 3 || last[0] != kLastWord || !readNumber(last[1], count)) {
    error = "cut short (no last line)";
    return false;
  }
  const std::string_view body = text.substr(0, lastStart);
  if (hex(checksum(body)) != last[2]) {
    error = "changed or damaged (its checksum does not match)";
    return false;
  }
  // The value lines lie between the first line and the last, each ending in '\n'.
  std::string_view lines = body.substr(kFirstLine.size() + 1);
  std::size_t lineNumber = 1;
  while (!lines.empty()) {
    // The body ends in a newline, so one is found as long as anything is left, and end + 1 stays
    // within the text.
    const std::size_t end = lines.find('\n');
    const std::vector<std::string_view> fields = split(lines.substr(0, end), '\t');
    lines.remove_prefix(end + 1);
    ++lineNumber;
    std::string key;
    SaveValue value;
    std::string why;
    if (fields.size() != 3) {
      why = "not three fields";
    } else if (!unescape(fields[1], key)) {
      why = "a key with a broken escape";
    } else if (decodeValue(fields[0], fields[2], value, why)) {
      // A repeated key is a fault, not an overwrite; encodeSave writes each key once.
      if (!values.emplace(std::move(key), std::move(value)).second) why = "a key that an earlier line has";
    }
    if (!why.empty()) {
      error = "line " + std::to_string(lineNumber) + " holds " + why;
      return false;
    }
  }
  // The checksum doesn't cover the last line, so its count is compared separately.
  if (values.size() != count) {
    error = "holds " + std::to_string(values.size()) + " values where its last line says " + std::to_string(count);
    return false;
  }
  return true;
}

// The medium is held by reference and must outlive this object.
RecordSave::RecordSave(RecordMedium& medium, std::string name, SaveCache values)
    : medium_(medium), name_(std::move(name)), values_(std::move(values)) {}

bool RecordSave::put(std::string_view key, const SaveValue& value) {
  // The map changes even when the write then fails. The record then lacks the change until a later
  // write succeeds, since that one carries the whole map.
  values_.insert_or_assign(std::string(key), value);
  return store();
}

bool RecordSave::putAll(const SaveCache& values, bool clearFirst) {
  if (clearFirst) values_.clear();
  // Given values replace those under the same keys; without clearFirst the other keys stay.
  for (const auto& [key, value] : values) values_.insert_or_assign(key, value);
  return store();
}

bool RecordSave::store() {
  if (writesFail_) {
    lastError_ = "writes are made to fail";
    return false;
  }
  return medium_.write(name_, encodeSave(values_), lastError_);
}

OpenedSave openRecordSave(RecordMedium& medium, const std::string& name, bool inUse, const SaveLog& say) {
  OpenedSave opened;
  const std::optional<std::string> text = medium.read(name);
  std::string error;
  // An absent record counts as whole and leaves the values empty.
  const bool whole = !text || decodeSave(*text, opened.values, error);
  if (inUse) {
    if (whole) {
      say("save store: \"" + name + "\" is in use by the game in another tab; playing from what it holds," +
          " progress is kept in memory only");
    } else {
      // Drops what decodeSave read before it met the fault.
      opened.values.clear();
      say("save store: \"" + name + "\" is in use by the game in another tab and cannot be read (" + error +
          "); it is left as it is and progress is kept in memory only");
    }
    // No backend is set, so the caller has nothing to write through.
    return opened;
  }
  if (!whole) {
    opened.values.clear();
    // The first free "<name>.broken-N" gets the record; nothing that exists is replaced.
    std::string aside;
    // The empty name forces the first round. If "<name>.broken-1" exists, read returns a record
    // and the loop goes on to "-2".
    for (int n = 1; aside.empty() || medium.read(aside); ++n) aside = name + ".broken-" + std::to_string(n);
    std::string moveError;
    if (!medium.write(aside, *text, moveError)) {
      say("save store: \"" + name + "\" cannot be used (" + error + ") nor moved aside (" + moveError +
          "); it is left as it is and progress is kept in memory only");
      return opened;
    }
    // Removed only once the copy has been written, so a refused write leaves the original in
    // place.
    medium.remove(name);
    say("save store: \"" + name + "\" cannot be used (" + error + "); moved it to \"" + aside +
        "\" and started with an empty save");
  }
  // The backend gets its own copy of the values, because opened.values goes to the caller as well.
  opened.backend = std::make_unique<RecordSave>(medium, name, opened.values);
  return opened;
}

}  // namespace eng
