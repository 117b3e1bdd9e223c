#pragma once
// JSON text read into a document by one parser for every caller, so the page's download
// holds a single copy of it, with an optional watch for keys given twice.

#include <nlohmann/json.hpp>
#include <string>

namespace vantorum::jsonread {

/// Parses the whole of `text` into `out`. False (and `out` discarded) on a syntax error,
/// on text after the value, and, when `uniqueLevels` > 0, on a key given twice in one
/// object within the first `uniqueLevels` levels of nesting (where the parser alone would
/// silently keep the last).
bool read(const std::string& text, nlohmann::ordered_json& out, int uniqueLevels = 0);

}  // namespace vantorum::jsonread
