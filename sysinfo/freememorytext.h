#pragma once

#include <cstdint>
#include <string>

class SystemResources;

// Free memory in megabytes as the panel shows it: the first four characters of the figure,
// or all its integer digits from 10000 MB up, then "Mb Free Memory" ("22.3Mb Free Memory",
// "100.Mb Free Memory", "23456Mb Free Memory").
std::string FreeMemoryText(std::int64_t freeBytes);
std::string FreeMemoryText(const SystemResources &resources);
