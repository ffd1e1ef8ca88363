#pragma once

class SystemResources;

// The free system, GDI and user resources in percent, for Gauge1, Gauge2 and Gauge3.
struct ResourceGauges
{
    int system = 0;
    int gdi = 0;
    int user = 0;
};

// Asks for the three percentages in that order.
ResourceGauges RefreshResourceGauges(const SystemResources &resources);
