#include "engine/assets/json_file.h"

#include <nlohmann/json.hpp>
#include <utility>

namespace engine {

using nlohmann::json;

struct JsonFile::Impl {
  json root;
};

JsonFile::JsonFile() : impl_(std::make_unique<Impl>()) {}
JsonFile::~JsonFile() = default;

const void* JsonFile::root() const { return &impl_->root; }

namespace {

// Builds the tree from parser events and records keys given twice. A key is checked against the
// object being built (a map lookup), so the work stays linear in the text; the library's own
// callback parser rescans the enclosing container at every closing brace.
class StrictTreeBuilder {
 public:
  using number_integer_t = json::number_integer_t;
  using number_unsigned_t = json::number_unsigned_t;
  using number_float_t = json::number_float_t;
  using string_t = json::string_t;
  using binary_t = json::binary_t;

  StrictTreeBuilder(json& root, std::vector<JsonDuplicate>& duplicates)
      : root_(root), duplicates_(duplicates) {}

  bool null() { return Put(nullptr) != nullptr; }
  bool boolean(bool v) { return Put(v) != nullptr; }
  bool number_integer(number_integer_t v) { return Put(v) != nullptr; }
  bool number_unsigned(number_unsigned_t v) { return Put(v) != nullptr; }
  bool number_float(number_float_t v, const string_t&) { return Put(v) != nullptr; }
  bool string(string_t& v) { return Put(std::move(v)) != nullptr; }
  bool binary(binary_t& v) { return Put(json::binary(std::move(v))) != nullptr; }

  bool start_object(std::size_t) {
    open_.push_back({Put(json::object()), nullptr, {}});
    return true;
  }
  bool key(string_t& k) {
    Open& top = open_.back();
    json::object_t& members = *top.value->get_ptr<json::object_t*>();
    auto [it, inserted] = members.try_emplace(k);
    // The later value wins in the tree, as before; the reader decides what a duplicate means.
    if (!inserted) {
      duplicates_.push_back({Where(), k});
      it->second = nullptr;
    }
    top.member = &it->second;
    top.key = std::move(k);
    return true;
  }
  bool end_object() {
    open_.pop_back();
    return true;
  }
  bool start_array(std::size_t) {
    open_.push_back({Put(json::array()), nullptr, {}});
    return true;
  }
  bool end_array() {
    open_.pop_back();
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    error = e.what();
    return false;
  }

  std::string error;

 private:
  struct Open {
    json* value;
    json* member;  // objects: the value of the latest key
    std::string key;
  };

  json* Put(json v) {
    if (open_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    Open& top = open_.back();
    if (top.value->is_array()) {
      // A container on the stack is always its parent's last element, so growing the parent
      // never moves a container that is still open.
      top.value->push_back(std::move(v));
      return &top.value->back();
    }
    *top.member = std::move(v);
    return top.member;
  }

  // The path to the innermost open object.
  std::vector<JsonStep> Where() const {
    std::vector<JsonStep> steps;
    for (size_t i = 0; i + 1 < open_.size(); ++i) {
      if (open_[i].value->is_array()) {
        steps.push_back({"", static_cast<long>(open_[i].value->size()) - 1});
      } else {
        steps.push_back({open_[i].key, -1});
      }
    }
    return steps;
  }

  json& root_;
  std::vector<JsonDuplicate>& duplicates_;
  std::vector<Open> open_;
};

}  // namespace

std::unique_ptr<JsonFile> JsonFile::Read(const std::filesystem::path& file, const std::string& display,
                                         std::vector<std::string>& errors, std::uintmax_t limit) {
  std::string reason;
  std::optional<std::string> text = ReadRegularFile(file, limit, reason);
  if (!text) {
    errors.push_back(display + ": " + reason);
    return nullptr;
  }
  return Parse(*text, display, errors);
}

std::unique_ptr<JsonFile> JsonFile::Parse(std::string_view text, const std::string& display,
                                          std::vector<std::string>& errors) {
  std::unique_ptr<JsonFile> doc(new JsonFile());
  doc->display_ = display;
  StrictTreeBuilder builder(doc->impl_->root, doc->duplicates_);
  bool parsed = false;
  try {
    parsed = json::sax_parse(text.begin(), text.end(), &builder, json::input_format_t::json, /*strict=*/true,
                             /*ignore_comments=*/true);
  } catch (const json::exception& e) {
    builder.error = e.what();
  }
  if (!parsed) {
    std::string what = builder.error.empty() ? "cannot be parsed" : builder.error;
    // Drop the library's "[json.exception.parse_error.101] " prefix; keep its position and reason.
    if (size_t cut = what.find("] "); cut != std::string::npos) what = what.substr(cut + 2);
    errors.push_back(display + ": not valid JSON: " + what);
    return nullptr;
  }
  return doc;
}

std::string FormatJsonLocation(const std::vector<JsonStep>& where) {
  std::string out;
  for (const JsonStep& step : where) {
    if (step.index >= 0) {
      out += "[" + std::to_string(step.index) + "]";
    } else {
      if (!out.empty()) out += ".";
      out += step.key;
    }
  }
  return out.empty() ? "top level" : out;
}

}  // namespace engine
