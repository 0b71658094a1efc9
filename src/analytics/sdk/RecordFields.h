#pragma once
#include <string>
#include <string_view>

namespace telemetry {

// The record's event name, or its type for records without one (profiles), as
// written in the record text; empty when the text has neither. Only the
// record's own keys count, not those of the objects inside it.
std::string RecordName(std::string_view recordText);

}  // namespace telemetry
