#pragma once

#include <string>

// The decimal separator of the user's regional settings, taken once at start; "." until set.
const std::string &decimalSeparator();
void setDecimalSeparator(std::string separator);
