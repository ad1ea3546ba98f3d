// The reader of the content files, the only code that parses JSON: every
// value is read as the type and range its field asks for, and every fault
// is one line naming the file, the field's path and the problem.
//
// Index of this file:
//   [SECTION] Messages: a fault's line, paths of fields, numbers as shown, sizes, misspellings
//   [SECTION] Parsing: syntax faults and their place, keys written twice
//   [SECTION] Errors: the exception every fault is, texts quoted in it
//   [SECTION] Value: one node read as an int, number, bool, text, array or object
//   [SECTION] Fields: an object's keys, required or optional, misspelt or unknown
//   [SECTION] Document: a file opened, parsed and handed out as its root value
#include "content/Reader.h"

#include <nlohmann/json.hpp>

#include "content/Files.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <limits>
#include <set>
#include <system_error>

namespace content {

// [SECTION] Messages ------------------------------------------------------------------------------

namespace {

// The path is empty for the root value and for syntax faults, and its part is then left out. With
// one, a line reads "menu.json: wheelSpeed: " and the problem.
std::string oneLine(const std::string& file, const std::string& path, const std::string& problem) {
  std::string line = file + ": ";
  if (!path.empty()) line += path + ": ";
  return line + problem;
}

// Compares character ranges instead of calling isalnum, so the answer does not depend on the
// locale. An empty key is not plain, which makes keyPath show it as [""] and not as nothing.
bool isPlainKey(std::string_view key) {
  if (key.empty()) return false;
  return std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
}

// Under "arena", the key size gives arena.size, while a key with a space, such as "a b", gives
// arena["a b"]. At the root a plain key stands alone, without a leading dot.
std::string keyPath(const std::string& parent, std::string_view key) {
  if (!isPlainKey(key)) return parent + "[" + inQuotes(key) + "]";
  if (parent.empty()) return std::string(key);
  return parent + "." + std::string(key);
}

std::string indexPath(const std::string& parent, std::size_t index) {
  return parent + "[" + std::to_string(index) + "]";
}

// to_chars without a precision writes the shortest text that reads back as the same double, so a
// bound of 0.1 appears as 0.1 and not with trailing digits.
std::string formatNumber(double value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return "a number";
  return std::string(buffer, end);
}

std::string describe(const Json& node) {
  switch (node.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    default: return "an unexpected value";
  }
}

std::string countText(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Words the fault by the bound that was broken: 15 elements for {16, 16} gives "expected 16
// elements, found 15", and none for {1, 20} gives "expected at least 1 element, found 0".
void checkSize(const Value& value, std::size_t size, SizeRange range, const char* one, const char* many) {
  if (size >= range.min && size <= range.max) return;
  std::string wanted;
  if (range.min == range.max) {
    wanted = countText(range.min, one, many);
  } else if (size < range.min) {
    wanted = "at least " + countText(range.min, one, many);
  } else {
    wanted = "at most " + countText(range.max, one, many);
  }
  value.fail("expected " + wanted + ", found " + std::to_string(size));
}

// Counts the insertions, deletions and substitutions between two keys, ignoring case: "musik" and
// "music" are 1 apart, "Yaw" and "yaw" 0. A single row is enough, since each step needs just the
// cell above, the cell to the left and the diagonal one.
std::size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // The cell above becomes the next column's diagonal, so it must be saved before row[j] is
      // overwritten.
      std::size_t above = row[j];
      // tolower is undefined for negative values other than EOF, and a byte of a non-ASCII key can
      // be negative as a plain char, hence the cast to unsigned char first.
      char ca = static_cast<char>(std::tolower(static_cast<unsigned char>(a[i - 1])));
      char cb = static_cast<char>(std::tolower(static_cast<unsigned char>(b[j - 1])));
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (ca == cb ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// [SECTION] Parsing -------------------------------------------------------------------------------

// The parser's message without its exception prefix, its position (which is
// given separately) and the raw text it last read, which may hold any bytes.
std::string syntaxProblem(const std::string& what) {
  std::string text = what;
  // A message with a position is cut after the colon that follows the column; one without it loses
  // its bracketed prefix up to "] ".
  if (auto column = text.find(", column "); column != std::string::npos) {
    if (auto colon = text.find(": ", column); colon != std::string::npos) text = text.substr(colon + 2);
  } else if (auto bracket = text.find("] "); bracket != std::string::npos) {
    text = text.substr(bracket + 2);
  }
  // Drops the raw text but keeps what was expected: "unexpected end; last read: '{'; expected
  // string" becomes "unexpected end; expected string". rfind takes the last match because the raw
  // text could itself contain the same words, and the + 1 skips its closing quote.
  if (auto lastRead = text.find("; last read: '"); lastRead != std::string::npos) {
    auto expected = text.rfind("'; expected");
    if (expected != std::string::npos && expected >= lastRead) {
      text = text.substr(0, lastRead) + text.substr(expected + 1);
    } else {
      text = text.substr(0, lastRead);
    }
  }
  // Each control or non-ASCII byte becomes one '?', so the message stays on one line of plain
  // ASCII.
  std::string clean;
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    clean += (u < 0x20 || u >= 0x7f) ? '?' : c;
  }
  return clean;
}

std::pair<std::size_t, std::size_t> lineAndColumn(std::string_view text, std::size_t byte) {
  // byte counts the characters read, so the offending one is at byte - 1.
  std::size_t end = std::min(byte == 0 ? 0 : byte - 1, text.size());
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}

// Watches the parser's events to find a key written twice in one object and
// to name where that object is.
class DuplicateKeyFinder {
 public:
  // Keeps one frame for each object or array still open, so the stack spells out the current
  // position. Returning true tells the parser to keep the value; false would drop it from the
  // result.
  bool onEvent(Json::parse_event_t event, const Json& parsed) {
    using E = Json::parse_event_t;
    switch (event) {
      case E::object_start:
      case E::array_start: frames_.push_back(Frame{event == E::object_start, {}, {}, 0}); break;
      case E::object_end:
      case E::array_end:
        // The closed container is itself a value of its parent, so the frame is popped first and
        // the parent's index then moves on.
        frames_.pop_back();
        elementDone();
        break;
      case E::key: {
        Frame& frame = frames_.back();
        frame.key = parsed.get<std::string>();
        // insert reports false for a key already in this object. The path is built at once, while
        // the stack still leads here, and later repeats leave the first one's path in place.
        if (!frame.keys.insert(frame.key).second && !found_) {
          found_ = true;
          path_ = pathToTop();
        }
        break;
      }
      case E::value: elementDone(); break;
    }
    return true;
  }

  bool found() const { return found_; }
  const std::string& path() const { return path_; }

 private:
  struct Frame {
    bool object;
    std::set<std::string> keys;
    std::string key;
    std::size_t index;
  };

  // The index counts finished elements, so it is also the position of the element being read.
  // Objects are skipped, as their place is given by the key, and the stack is empty once the root
  // container has closed.
  void elementDone() {
    if (!frames_.empty() && !frames_.back().object) ++frames_.back().index;
  }

  // Joins the open frames from the outermost inwards: an object at missions, an array at index 2
  // and an object at start give missions[2].start.
  std::string pathToTop() const {
    std::string path;
    for (std::size_t i = 0; i < frames_.size(); ++i) {
      const Frame& f = frames_[i];
      path = f.object ? keyPath(path, f.key) : indexPath(path, f.index);
    }
    return path;
  }

  std::vector<Frame> frames_;
  bool found_ = false;
  std::string path_;
};

}  // namespace

// [SECTION] Errors --------------------------------------------------------------------------------

Error::Error(std::string file, std::string path, std::string problem)
    : std::runtime_error(oneLine(file, path, problem)),
      file_(std::move(file)),
      path_(std::move(path)),
      problem_(std::move(problem)) {}

// Takes exactly three numbers from 0 to 1; a colour written on a 0 to 255 scale fails at its first
// part above 1.
std::array<float, 3> readRgb(const Value& v) {
  const std::vector<Value> parts = v.asArray(SizeRange{3, 3});
  constexpr FloatRange kUnit{0.0, 1.0};
  return {static_cast<float>(parts[0].asNumber(kUnit)), static_cast<float>(parts[1].asNumber(kUnit)),
          static_cast<float>(parts[2].asNumber(kUnit))};
}

std::string oneOf(Fields& f, std::string_view key, std::initializer_list<const char*> words,
                  std::optional<std::string> fallback) {
  // Without a fallback, f.string throws for a missing field, so word can be empty only when there
  // is a fallback to return. The fallback itself is not compared with the words.
  const std::optional<std::string> word = fallback ? f.optionalString(key) : std::optional(f.string(key));
  if (!word) return *fallback;
  for (const char* w : words)
    if (*word == w) return *word;
  std::string list;
  for (const char* w : words) list += (list.empty() ? "" : ", ") + inQuotes(w);
  // The field is known to be present here, so required hands back its Value for the fault. fail
  // throws, which is why no return follows.
  f.required(key).fail("expected one of " + list + ", found " + inQuotes(*word));
}

// Shows text from a file on one line, with quotes, backslashes and control characters escaped, and
// "..." after 80 characters.
std::string inQuotes(std::string_view text) {
  constexpr std::size_t kLongest = 80;
  std::string out = "\"";
  std::size_t shown = 0;
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    // In UTF-8 the bytes after a character's first have the form 10xxxxxx. Leaving them out of the
    // count makes the limit one of characters, not bytes, and keeps the cut from splitting a
    // character.
    const bool continuation = (u & 0xc0) == 0x80;  // counts with the character it belongs to
    if (!continuation) {
      if (shown == kLongest) {
        out += "...";
        break;
      }
      ++shown;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (u < 0x20 || u == 0x7f) {
      static const char* hex = "0123456789abcdef";
      out += "\\u00";
      out += hex[u >> 4];
      out += hex[u & 0xf];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// [SECTION] Value ---------------------------------------------------------------------------------

Value::Value(const Json& node, const std::string& file, std::string path)
    : node_(&node), file_(&file), path_(std::move(path)) {}

void Value::fail(const std::string& problem) const { throw Error(*file_, path_, problem); }

// The new Value points at the node and at the shared file name without owning them, so both must
// outlive it; its path is its own.
Value Value::child(std::string_view key, const Json& node) const {
  return Value(node, *file_, keyPath(path_, key));
}

void Value::expectObject() const {
  if (!node_->is_object()) fail("expected an object, found " + describe(*node_));
}

// Refuses anything written as a float, even 3.0. The range is checked on a long long before
// narrowing, so a large number is reported instead of being cut down to an int.
int Value::asInt(IntRange range) const {
  long long value = 0;
  // Must come before the integer test, which is true for unsigned numbers too. Values beyond long
  // long are held at its maximum, so they fail the range check; a plain cast would turn
  // 18446744073709551615 into -1.
  if (node_->is_number_unsigned()) {
    auto u = node_->get<std::uint64_t>();
    value = u > static_cast<std::uint64_t>(std::numeric_limits<long long>::max())
                ? std::numeric_limits<long long>::max()
                : static_cast<long long>(u);
  } else if (node_->is_number_integer()) {
    value = node_->get<long long>();
  } else if (node_->is_number_float()) {
    fail("expected an integer, found " + formatNumber(node_->get<double>()));
  } else {
    fail("expected an integer, found " + describe(*node_));
  }
  if (value < range.min || value > range.max) {
    // dump shows the number as parsed, not the value held at the maximum above.
    fail("expected an integer from " + std::to_string(range.min) + " to " + std::to_string(range.max) +
         ", found " + node_->dump());
  }
  return static_cast<int>(value);
}

double Value::asNumber(FloatRange range) const {
  if (!node_->is_number()) fail("expected a number, found " + describe(*node_));
  double value = node_->get<double>();
  // Written as a negated "inside" test so that NaN, for which every comparison is false, would be
  // refused as well.
  if (!(value >= range.min && value <= range.max)) {
    fail("expected a number from " + formatNumber(range.min) + " to " + formatNumber(range.max) +
         ", found " + formatNumber(value));
  }
  return value;
}

bool Value::asBool() const {
  if (!node_->is_boolean()) fail("expected true or false, found " + describe(*node_));
  return node_->get<bool>();
}

std::string Value::asString(Empty empty) const {
  if (!node_->is_string()) fail("expected a string, found " + describe(*node_));
  std::string value = node_->get<std::string>();
  if (value.empty() && empty == Empty::Rejected) fail("expected a non-empty string");
  return value;
}

std::vector<Value> Value::asArray(SizeRange length) const {
  if (!node_->is_array()) fail("expected an array, found " + describe(*node_));
  checkSize(*this, node_->size(), length, "element", "elements");
  std::vector<Value> elements;
  elements.reserve(node_->size());
  for (std::size_t i = 0; i < node_->size(); ++i) {
    // Each element carries its own indexed path, so a fault found later still names its place, as
    // in blocks[4].
    elements.emplace_back((*node_)[i], *file_, indexPath(path_, i));
  }
  return elements;
}

std::vector<std::string> Value::asStrings(SizeRange length, Empty empty, Duplicates duplicates) const {
  std::vector<std::string> strings;
  std::vector<Value> elements = asArray(length);
  for (std::size_t i = 0; i < elements.size(); ++i) {
    std::string s = elements[i].asString(empty);
    if (duplicates == Duplicates::Rejected) {
      // One string is stored per element, so a match's position in strings is also its index in
      // the array, and the fault can name both places.
      auto same = std::find(strings.begin(), strings.end(), s);
      if (same != strings.end()) {
        elements[i].fail(inQuotes(s) + " appears twice (also at " +
                         indexPath(path_, static_cast<std::size_t>(same - strings.begin())) + ")");
      }
    }
    strings.push_back(std::move(s));
  }
  return strings;
}

// Gives every key with its value, for objects whose keys are data instead of fixed field names. No
// key can be unknown here; only the count is checked.
std::vector<std::pair<std::string, Value>> Value::asEntries(SizeRange count) const {
  expectObject();
  checkSize(*this, node_->size(), count, "entry", "entries");
  std::vector<std::pair<std::string, Value>> entries;
  for (auto it = node_->begin(); it != node_->end(); ++it) entries.emplace_back(it.key(), child(it.key(), *it));
  return entries;
}

// [SECTION] Fields --------------------------------------------------------------------------------

Fields::Fields(const Value& object) : self_(object) { self_.expectObject(); }

// asked_ holds each key once, in the order first asked for. misspelling and rejectUnknown both
// rely on it to tell known keys from the rest.
void Fields::remember(std::string_view key) {
  if (std::find(asked_.begin(), asked_.end(), key) == asked_.end()) asked_.emplace_back(key);
}

// The key is remembered even when absent, so it counts as a known field. A key written with null
// is present: it gives a Value, and reading that as a number or string then fails.
std::optional<Value> Fields::optional(std::string_view key) {
  remember(key);
  auto it = self_.node_->find(key);
  if (it == self_.node_->end()) return std::nullopt;
  return self_.child(key, *it);
}

// Returns the first close key that no one has asked for yet, not the closest. Keys of up to 4
// characters allow one edit and longer ones two: "yew" is offered for "yaw", but "yes", two edits
// away, is not.
std::string Fields::misspelling(std::string_view key) const {
  for (auto it = self_.node_->begin(); it != self_.node_->end(); ++it) {
    const std::string& candidate = it.key();
    if (std::find(asked_.begin(), asked_.end(), candidate) != asked_.end()) continue;
    std::size_t limit = key.size() <= 4 ? 1 : 2;
    if (editDistance(candidate, key) <= limit) return candidate;
  }
  return {};
}

Value Fields::required(std::string_view key) {
  if (auto value = optional(key)) return *value;
  std::string problem = "missing field " + inQuotes(key);
  if (std::string near = misspelling(key); !near.empty()) problem += " (is " + inQuotes(near) + " a misspelling?)";
  self_.fail(problem);
}

int Fields::integer(std::string_view key, IntRange range) { return required(key).asInt(range); }

// Absent gives nullopt, but a present value must still have the right type and range, so a
// caller's value_or does not hide a bad one. The other optional readers work the same way.
std::optional<int> Fields::optionalInteger(std::string_view key, IntRange range) {
  if (auto value = optional(key)) return value->asInt(range);
  return std::nullopt;
}

double Fields::number(std::string_view key, FloatRange range) { return required(key).asNumber(range); }

std::optional<double> Fields::optionalNumber(std::string_view key, FloatRange range) {
  if (auto value = optional(key)) return value->asNumber(range);
  return std::nullopt;
}

bool Fields::boolean(std::string_view key) { return required(key).asBool(); }

std::optional<bool> Fields::optionalBoolean(std::string_view key) {
  if (auto value = optional(key)) return value->asBool();
  return std::nullopt;
}

std::string Fields::string(std::string_view key, Empty empty) { return required(key).asString(empty); }

std::optional<std::string> Fields::optionalString(std::string_view key, Empty empty) {
  if (auto value = optional(key)) return value->asString(empty);
  return std::nullopt;
}

std::vector<Value> Fields::array(std::string_view key, SizeRange length) {
  return required(key).asArray(length);
}

std::vector<std::string> Fields::strings(std::string_view key, SizeRange length, Empty empty,
                                         Duplicates duplicates) {
  return required(key).asStrings(length, empty, duplicates);
}

std::vector<std::pair<std::string, Value>> Fields::entries(std::string_view key, SizeRange count) {
  return required(key).asEntries(count);
}

// Everything not asked for so far counts as unknown, so this has to run after the last field is
// read. It throws at the first such key, naming its path and listing the known fields.
void Fields::rejectUnknown() const {
  for (auto it = self_.node_->begin(); it != self_.node_->end(); ++it) {
    if (std::find(asked_.begin(), asked_.end(), it.key()) != asked_.end()) continue;
    std::string known;
    for (const std::string& key : asked_) known += (known.empty() ? "" : ", ") + key;
    self_.child(it.key(), *it).fail("unknown field (known fields: " + (known.empty() ? "none" : known) + ")");
  }
}

// [SECTION] Document ------------------------------------------------------------------------------

Document::Document(std::string file, std::unique_ptr<Json> json)
    : file_(std::make_unique<std::string>(std::move(file))), json_(std::move(json)) {}

// The file name and the JSON tree live on the heap, so moving a Document leaves their addresses
// unchanged and Values made from it stay valid under the new owner. Destroying the tree needs the
// full Json type, which nlohmann/json.hpp brings in here.
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;
Document::~Document() = default;

// The returned Value points into this Document and must not outlive it.
Value Document::root() const { return Value(*json_, *file_, ""); }

// Parses the text while the finder watches, and turns each library exception into an Error. Syntax
// faults come first, then repeated keys; types and ranges are checked later, as values are read.
Document Document::parse(std::string file, std::string_view text) {
  DuplicateKeyFinder duplicates;
  auto json = std::make_unique<Json>();
  try {
    *json = Json::parse(
        text.begin(), text.end(),
        [&duplicates](int, Json::parse_event_t event, Json& parsed) { return duplicates.onEvent(event, parsed); },
        /*allow_exceptions=*/true, /*ignore_comments=*/false);
  } catch (const Json::parse_error& e) {
    auto [line, column] = lineAndColumn(text, e.byte);
    throw Error(std::move(file), "",
                "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                    syntaxProblem(e.what()));
  } catch (const Json::exception& e) {
    // Covers failures without a position, such as a number too large for a double, so this message
    // has no line and column.
    throw Error(std::move(file), "", syntaxProblem(e.what()));
  }
  // The parser accepts repeated keys, so they are refused here. where points at the local tree and
  // file name, which is enough because the Error takes its own copies before they go.
  if (duplicates.found()) {
    Value where(*json, file, duplicates.path());
    where.fail("field written twice");
  }
  return Document(std::move(file), std::move(json));
}

// The joined path becomes the document's file name, so every fault names the file as it was
// opened. A failed read is reported with the reader's own message, before any parsing.
Document Document::open(const std::string& dir, std::string_view name) {
  std::string file = (std::filesystem::path(dir) / std::string(name)).string();
  std::string text;
  if (const FileRead read = readRegularFile(file, kLongestFile, text); read.problem != FileRead::Problem::None) {
    throw Error(file, "", read.error);
  }
  return parse(std::move(file), text);
}

}  // namespace content
