/*
 * Holds the one hook table, created empty on first use.
 */
#include "sdm/FormKancalari.h"

FormKancalari &formKancalari()
{
    static FormKancalari hooks;
    return hooks;
}
