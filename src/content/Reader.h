// Reading the game's JSON content files. Every check knows the file and the
// field path it is looking at, so a fault is reported as one line such as
//   content/ads.json: interstitial[2]: expected a string, found a number
//
// Adding a content file takes a plain struct, a read function written with
// `Value` and `Fields`, and one `readFile` line in GameContent.cpp:
//
//   Weapon readWeapon(const Value& v) {
//     return v.asObject([](Fields& f) {
//       Weapon w;
//       w.name = f.string("name");
//       w.price = f.integer("price", {0, 1000000});
//       w.zoom = f.optionalNumber("zoom", {1.0, 8.0}).value_or(1.0);
//       return w;
//     });
//   }
//
// An object read with `asObject` rejects every key its read function did not
// ask for, so a misspelt key is an error that names it.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "content/Error.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace content {

using Json = nlohmann::ordered_json;

// Inclusive bounds for the typed reads.
struct IntRange {
  int min;
  int max;
};
struct FloatRange {
  double min;
  double max;
};
struct SizeRange {
  std::size_t min;
  std::size_t max;
};

enum class Empty { Rejected, Allowed };
enum class Duplicates { Rejected, Allowed };

// Text for an error message: the value in double quotes with control
// characters escaped, shortened when long.
std::string inQuotes(std::string_view text);

class Fields;

// One value of a parsed document with its file and field path, so that every
// check made on it can say where a fault is. It points into its Document,
// which must outlive it.
class Value {
 public:
  Value(const Json& node, const std::string& file, std::string path);

  const std::string& file() const noexcept { return *file_; }
  const std::string& path() const noexcept { return path_; }

  // Throws an Error at this value's path.
  [[noreturn]] void fail(const std::string& problem) const;

  // Accepts integer literals only: 2.0 and 2.5 are rejected.
  int asInt(IntRange range) const;
  // Accepts integer and decimal literals.
  double asNumber(FloatRange range) const;
  bool asBool() const;
  std::string asString(Empty empty = Empty::Rejected) const;
  std::vector<Value> asArray(SizeRange length) const;
  std::vector<std::string> asStrings(SizeRange length, Empty empty = Empty::Rejected,
                                     Duplicates duplicates = Duplicates::Allowed) const;

  // The members of an object whose keys are data rather than field names
  // (languages, text keys), in file order; no key is rejected.
  std::vector<std::pair<std::string, Value>> asEntries(SizeRange count) const;

  // Reads an object with fixed fields through read(Fields&), then rejects
  // every key that read did not ask for. Returns what read returns.
  template <class Read>
  auto asObject(Read&& read) const;

  // Each element of an array read with readItem(const Value&).
  template <class Read>
  auto asArrayOf(SizeRange length, Read&& readItem) const;

 private:
  friend class Fields;
  void expectObject() const;
  Value child(std::string_view key, const Json& node) const;

  const Json* node_;
  const std::string* file_;
  std::string path_;
};

// The fields of one object as its read function asks for them. The keys asked
// for (present or not) are remembered so that any other key is reported as
// unknown, with the known keys listed.
class Fields {
 public:
  explicit Fields(const Value& object);

  const Value& self() const noexcept { return self_; }
  [[noreturn]] void fail(const std::string& problem) const { self_.fail(problem); }

  // A missing required field is an error; when the object holds a key that
  // looks like a misspelling of it, the message names that key.
  Value required(std::string_view key);
  std::optional<Value> optional(std::string_view key);

  int integer(std::string_view key, IntRange range);
  std::optional<int> optionalInteger(std::string_view key, IntRange range);
  double number(std::string_view key, FloatRange range);
  std::optional<double> optionalNumber(std::string_view key, FloatRange range);
  bool boolean(std::string_view key);
  std::optional<bool> optionalBoolean(std::string_view key);
  std::string string(std::string_view key, Empty empty = Empty::Rejected);
  std::optional<std::string> optionalString(std::string_view key, Empty empty = Empty::Rejected);
  std::vector<Value> array(std::string_view key, SizeRange length);
  std::vector<std::string> strings(std::string_view key, SizeRange length,
                                   Empty empty = Empty::Rejected,
                                   Duplicates duplicates = Duplicates::Allowed);
  std::vector<std::pair<std::string, Value>> entries(std::string_view key, SizeRange count);

  template <class Read>
  auto object(std::string_view key, Read&& read) {
    return required(key).asObject(std::forward<Read>(read));
  }
  template <class Read>
  auto arrayOf(std::string_view key, SizeRange length, Read&& readItem) {
    return required(key).asArrayOf(length, std::forward<Read>(readItem));
  }

  // Throws for the first key (in file order) that was never asked for.
  void rejectUnknown() const;

 private:
  void remember(std::string_view key);
  std::string misspelling(std::string_view key) const;

  Value self_;
  std::vector<std::string> asked_;
};

// A parsed content file. Syntax errors are reported with line and column, and
// a key written twice in one object is an error (JSON would keep the last).
class Document {
 public:
  static Document parse(std::string file, std::string_view text);
  // Content files are a few kilobytes; anything near this is not a content file.
  static constexpr std::size_t kLongestFile = 16 << 20;
  // Reads dir/name, a regular file of at most kLongestFile bytes (a pipe, a device or a
  // folder is refused without reading); the file is named in errors as dir joined with name.
  static Document open(const std::string& dir, std::string_view name);

  Document(Document&&) noexcept;
  Document& operator=(Document&&) noexcept;
  ~Document();

  Value root() const;

 private:
  Document(std::string file, std::unique_ptr<Json> json);

  std::unique_ptr<std::string> file_;
  std::unique_ptr<Json> json_;
};

// A colour as three numbers from 0 to 1.
std::array<float, 3> readRgb(const Value& v);

// A word out of a fixed set; anything else is an error that lists the set.
// With a fallback the key may be left out.
std::string oneOf(Fields& f, std::string_view key, std::initializer_list<const char*> words,
                  std::optional<std::string> fallback = std::nullopt);

// Opens dir/name and returns read(root value).
template <class Read>
auto readFile(const std::string& dir, std::string_view name, Read&& read) {
  Document document = Document::open(dir, name);
  return std::forward<Read>(read)(document.root());
}

template <class Read>
auto Value::asObject(Read&& read) const {
  Fields fields(*this);
  if constexpr (std::is_void_v<std::invoke_result_t<Read&, Fields&>>) {
    read(fields);
    fields.rejectUnknown();
  } else {
    auto result = read(fields);
    fields.rejectUnknown();
    return result;
  }
}

template <class Read>
auto Value::asArrayOf(SizeRange length, Read&& readItem) const {
  using Item = std::decay_t<std::invoke_result_t<Read&, const Value&>>;
  std::vector<Item> items;
  for (const Value& element : asArray(length)) items.push_back(readItem(element));
  return items;
}

}  // namespace content
