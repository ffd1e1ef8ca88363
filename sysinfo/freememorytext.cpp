#include "freememorytext.h"

#include "platform/numbertext.h"
#include "platform/regionalsettings.h"
#include "platform/shortstring.h"
#include "platform/systemresources.h"

#include <algorithm>

namespace {

constexpr std::size_t ShownCharacters = 4;

} // namespace

std::string FreeMemoryText(std::int64_t freeBytes)
{
    const std::string figure = FloatText(freeBytes / 1048576.0);
    // Four characters would cut the integer part of 10000 MB and more. The integer part is
    // ASCII, so its bytes are its characters; the separator may take more than one byte.
    const std::size_t separator = figure.find(decimalSeparator());
    const std::size_t integerLength = separator == std::string::npos ? figure.size() : separator;
    return cutToShort(figure, std::max(integerLength, ShownCharacters)) + "Mb Free Memory";
}

std::string FreeMemoryText(const SystemResources &resources)
{
    return FreeMemoryText(resources.GetFreeSpace());
}
