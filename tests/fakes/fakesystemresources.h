#pragma once

#include "platform/systemresources.h"

#include <array>
#include <vector>

// Free memory and resource percentages set by the test; remembers the kinds asked for.
class FakeSystemResources : public SystemResources
{
public:
    std::int64_t GetFreeSpace() const override { return freeSpace; }
    int GetFreeSystemResources(int kind) const override
    {
        askedKinds.push_back(kind);
        return kind >= 0 && kind < 3 ? percentages[static_cast<std::size_t>(kind)] : 0;
    }

    std::int64_t freeSpace = 0;
    std::array<int, 3> percentages {}; // system, GDI, user
    mutable std::vector<int> askedKinds;
};
