#include "analytics/sdk/RecordFields.h"

#include <optional>

namespace telemetry {

namespace {

// The end of the string that opens at text[at] (just past its closing quote),
// or npos when it never closes.
size_t StringEnd(std::string_view text, size_t at) {
    for (size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == '"') {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

// The string value of a key of the outermost object, without its quotes and
// with its escapes as written.
std::optional<std::string_view> TopLevelString(std::string_view text, std::string_view key) {
    int depth = 0;
    bool expectKey = false;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '"') {
            const size_t end = StringEnd(text, i);
            if (end == std::string_view::npos) return std::nullopt;
            const bool isKey = depth == 1 && expectKey;
            expectKey = false;
            if (isKey && text.substr(i + 1, end - i - 2) == key && end < text.size() &&
                text[end] == ':' && end + 1 < text.size() && text[end + 1] == '"') {
                const size_t valueEnd = StringEnd(text, end + 1);
                if (valueEnd == std::string_view::npos) return std::nullopt;
                return text.substr(end + 2, valueEnd - end - 3);
            }
            i = end;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c == '{' || c == '[') ++depth;
        if (c == '}' || c == ']') --depth;
        expectKey = (c == '{' || c == ',') && depth == 1;
        ++i;
    }
    return std::nullopt;
}

}  // namespace

std::string RecordName(std::string_view recordText) {
    if (auto event = TopLevelString(recordText, "event")) return std::string(*event);
    return std::string(TopLevelString(recordText, "type").value_or(""));
}

}  // namespace telemetry
