#pragma once

#include <cstdint>

// The Windows memory and resource queries.
class SystemResources
{
public:
    virtual ~SystemResources() = default;

    // Free memory in bytes; 0 when it cannot be read.
    virtual std::int64_t GetFreeSpace() const = 0;
    // Percentage 0 to 100 of free resources: kind 0 system, 1 GDI, 2 user; 0 for any other
    // kind or when it cannot be read.
    virtual int GetFreeSystemResources(int kind) const = 0;
};
