#include "platform/JsonRead.h"

#include <cstddef>
#include <set>
#include <vector>

namespace vantorum::jsonread {

namespace {

using json = nlohmann::ordered_json;

// The library's own document builder, with the keys of the outer levels watched.
class Reader {
  public:
    using number_integer_t = json::number_integer_t;
    using number_unsigned_t = json::number_unsigned_t;
    using number_float_t = json::number_float_t;
    using string_t = json::string_t;
    using binary_t = json::binary_t;

    Reader(json& out, int uniqueLevels)
        : dom_(out, false), seen_(static_cast<std::size_t>(uniqueLevels > 0 ? uniqueLevels : 0)) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(number_float_t v, const string_t& s) { return dom_.number_float(v, s); }
    bool string(string_t& v) { return dom_.string(v); }
    bool binary(binary_t& v) { return dom_.binary(v); }
    bool start_object(std::size_t n) {
        if (depth_ < seen_.size()) seen_[depth_].clear();
        ++depth_;
        return dom_.start_object(n);
    }
    bool key(string_t& k) {
        if (depth_ <= seen_.size() && !seen_[depth_ - 1].insert(k).second) {
            duplicate_ = true;
            return false;
        }
        return dom_.key(k);
    }
    bool end_object() {
        --depth_;
        return dom_.end_object();
    }
    bool start_array(std::size_t n) {
        ++depth_;
        return dom_.start_array(n);
    }
    bool end_array() {
        --depth_;
        return dom_.end_array();
    }
    template <class Error>
    bool parse_error(std::size_t at, const std::string& token, const Error& error) {
        return dom_.parse_error(at, token, error);
    }
    bool failed() const { return duplicate_ || dom_.is_errored(); }

  private:
    nlohmann::detail::json_sax_dom_parser<json> dom_;
    std::vector<std::set<std::string>> seen_;
    std::size_t depth_ = 0;
    bool duplicate_ = false;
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
