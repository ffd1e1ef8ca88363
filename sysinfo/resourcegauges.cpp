/*
 * Fills the three gauge percentages with one query each, asking for kinds 0, 1 and 2 in turn.
 */
#include "resourcegauges.h"

#include "platform/systemresources.h"

ResourceGauges RefreshResourceGauges(const SystemResources &resources)
{
    ResourceGauges gauges;
    gauges.system = resources.GetFreeSystemResources(0);
    gauges.gdi = resources.GetFreeSystemResources(1);
    gauges.user = resources.GetFreeSystemResources(2);
    return gauges;
}
