#include "shortstring.h"

std::string cutToShort(std::string text, std::size_t maximum)
{
    if (text.size() > maximum)
        text.resize(maximum);
    return text;
}
