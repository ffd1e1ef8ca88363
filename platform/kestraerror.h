#pragma once

#include <stdexcept>
#include <string>

// An error that a handler raises on purpose. The handler guard shows its message,
// followed by ".", in the error box; the program then goes on.
class KestraError : public std::runtime_error
{
public:
    explicit KestraError(const std::string &message)
        : std::runtime_error(message)
    {
    }
};
