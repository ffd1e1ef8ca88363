#pragma once

#include <cstdint>
#include <string_view>

// The run time's strict whole-number reading, raising its conversion error
// "'<text>' is not a valid integer value" as a KestraError when the text is no whole number.
std::int32_t convertWholeNumber(std::string_view text);
