/*
 * Gives the RIB spelling of a request by indexing a name table expanded from the same RI_REQUESTS
 * list as the enum, so both share one order.
 */
#include "Requests.h"

namespace ri {

namespace {
constexpr const char* kRequestNames[] = {
#define RI_REQUEST_NAME(id, name) name,
    RI_REQUESTS(RI_REQUEST_NAME)
#undef RI_REQUEST_NAME
};
static_assert(sizeof(kRequestNames) / sizeof(kRequestNames[0]) == static_cast<unsigned>(Request::Count));
static_assert(static_cast<unsigned>(Request::Count) <= 256, "binary request numbers are one byte");
}  // namespace

const char* requestName(Request request) { return kRequestNames[static_cast<unsigned>(request)]; }

}  // namespace ri
