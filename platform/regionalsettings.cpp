/*
 * Keeps the decimal separator in one function-local static that setDecimalSeparator overwrites and
 * decimalSeparator returns by reference.
 */
#include "regionalsettings.h"

namespace {
std::string &separatorStorage()
{
    static std::string separator = ".";
    return separator;
}
} // namespace

const std::string &decimalSeparator()
{
    return separatorStorage();
}

void setDecimalSeparator(std::string separator)
{
    separatorStorage() = std::move(separator);
}
