/*
 * Holds one process-wide ShipServices pointer in a function-local static; get throws
 * InternalException until install has set a non-null pointer.
 */
#include "world/ShipServices.h"

#include "core/Exceptions.h"

namespace {

ShipServices*& installed() {
    static ShipServices* services = nullptr;
    return services;
}

}  // namespace

ShipServices& ShipServices::get() {
    ShipServices* s = installed();
    if (!s) throw InternalException();
    return *s;
}

void ShipServices::install(ShipServices* services) { installed() = services; }
