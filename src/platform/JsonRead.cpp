#include "platform/JsonRead.h"

#include <cstddef>
#include <set>
#include <utility>
#include <vector>

namespace vantorum::jsonread {

namespace {

using json = nlohmann::ordered_json;

// Builds the document from the parser's events. Each open object keeps the set of its keys,
// so a new key is appended without the ordered object's own search through its keys (which
// made a file of a few hundred values quadratic); a key met again is an error in the watched
// levels and elsewhere replaces the earlier value, as the library's own reader does.
class Reader {
  public:
    using number_integer_t = json::number_integer_t;
    using number_unsigned_t = json::number_unsigned_t;
    using number_float_t = json::number_float_t;
    using string_t = json::string_t;
    using binary_t = json::binary_t;

    Reader(json& out, int uniqueLevels)
        : root_(out),
          uniqueLevels_(static_cast<std::size_t>(uniqueLevels > 0 ? uniqueLevels : 0)) {}

    bool null() { return place(json(nullptr)); }
    bool boolean(bool v) { return place(json(v)); }
    bool number_integer(number_integer_t v) { return place(json(v)); }
    bool number_unsigned(number_unsigned_t v) { return place(json(v)); }
    bool number_float(number_float_t v, const string_t&) { return place(json(v)); }
    bool string(string_t& v) { return place(json(v)); }
    bool binary(binary_t& v) { return place(json::binary(v)); }
    bool start_object(std::size_t) { return open(json::object()); }
    bool start_array(std::size_t) { return open(json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(string_t& k) {
        json& object = *open_.back();
        if (!keys_.back().insert(k).second) {
            if (open_.size() <= uniqueLevels_) {
                failed_ = true;
                return false;
            }
            slot_ = &object[k];
            return true;
        }
        auto& items = object.get_ref<json::object_t&>();
        items.emplace_back(k, nullptr);
        slot_ = &items.back().second;
        return true;
    }
    template <class Error>
    bool parse_error(std::size_t, const std::string&, const Error&) {
        failed_ = true;
        return false;
    }
    bool failed() const { return failed_; }

  private:
    // Puts a value where the parser is: the document itself, an array's end or the slot of
    // the object's last key.
    json* put(json&& v) {
        if (open_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        json& top = *open_.back();
        if (top.is_array()) {
            auto& items = top.get_ref<json::array_t&>();
            items.push_back(std::move(v));
            return &items.back();
        }
        *slot_ = std::move(v);
        return slot_;
    }
    bool place(json&& v) {
        put(std::move(v));
        return true;
    }
    bool open(json&& container) {
        open_.push_back(put(std::move(container)));
        keys_.emplace_back();
        return true;
    }
    bool close() {
        open_.pop_back();
        keys_.pop_back();
        return true;
    }

    json& root_;
    std::size_t uniqueLevels_;
    std::vector<json*> open_;                  // the objects and arrays not yet closed
    std::vector<std::set<std::string>> keys_;  // the keys of each (none for an array)
    json* slot_ = nullptr;
    bool failed_ = false;
};

}  // namespace

bool read(const std::string& text, json& out, int uniqueLevels) {
    out = json();
    Reader reader(out, uniqueLevels);
    if (json::sax_parse(text, &reader) && !reader.failed()) return true;
    out = json(json::value_t::discarded);
    return false;
}

}  // namespace vantorum::jsonread
