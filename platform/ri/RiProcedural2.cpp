// Procedurals of the path-tracing releases. Their generator and bound function are
// names and their data a parameter list, so unlike Procedural every one of them can be
// written as it was made; whoever reads the stream expands it.
#include "SimpleRequests.h"
#include "ri.h"

using namespace ri;

extern "C" RtVoid RiProcedural2V(RtToken generator, RtToken boundfunction, RtInt n, RtToken tokens[],
                                 RtPointer values[]) {
    writeNamesAndList("RiProcedural2V", Request::Procedural2, {generator, boundfunction}, n, tokens, values,
                      ParameterScope{"Procedural2", ""});
}
