/*
 * Wraps parseWholeNumber so that text it rejects throws a KestraError quoting that text instead of
 * yielding nothing.
 */
#include "wholenumberconversion.h"

#include "platform/kestraerror.h"
#include "platform/numbertext.h"

#include <optional>
#include <string>

std::int32_t convertWholeNumber(std::string_view text)
{
    const std::optional<std::int32_t> number = parseWholeNumber(text);
    if (!number)
        throw KestraError("'" + std::string(text) + "' is not a valid integer value");
    return *number;
}
