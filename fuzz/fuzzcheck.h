#pragma once

#include <cstdlib>

// A broken property: libFuzzer keeps the input of an abort as a crash.
inline void check(bool condition)
{
    if (!condition)
        std::abort();
}
