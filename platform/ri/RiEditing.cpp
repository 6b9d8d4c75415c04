// Edits sent to a renderer that is re-rendering a frame: blocks that wrap the changed
// requests, in place of a world.
#include "RibStream.h"
#include "SimpleRequests.h"
#include "ri.h"

using namespace ri;

namespace {
// Opens an edit block and writes the request that starts it, with the name as its first argument
// and the caller's parameter list after it. The name is checked before the block is opened, so a
// null name changes nothing.
void beginEdit(const char* call, Block block, Request request, const char* name, RtInt n, RtToken tokens[],
               RtPointer values[]) {
    RibStream* stream = RibStream::current(call);
    if (!stream) return;
    if (!name) {
        report(call, "no name given; ignored");
        return;
    }
    // The block comes before the request: when beginBlock refuses, no opening request is left in
    // the stream without its block.
    if (!stream->beginBlock(call, block)) return;
    stream->request(request).string(name);
    stream->parameters(call, ClassCounts{}, n, tokens, values);
    stream->endRequest(call);
}

// Passes the same Block value as the matching begin call, so endBlock can tell which kind is being
// closed.
void endEdit(const char* call, Block block) {
    if (RibStream* stream = RibStream::current(call)) stream->endBlock(call, block);
}
}  // namespace

extern "C" {

RtVoid RiEditBeginV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) {
    beginEdit("RiEditBeginV", Block::Edit, Request::EditBegin, type, n, tokens, values);
}
RtVoid RiEditEnd(void) { endEdit("RiEditEnd", Block::Edit); }
RtVoid RiEditAttributeBegin(RtToken name) {
    beginEdit("RiEditAttributeBegin", Block::EditAttribute, Request::EditAttributeBegin, name, 0, nullptr, nullptr);
}
RtVoid RiEditAttributeEnd(void) { endEdit("RiEditAttributeEnd", Block::EditAttribute); }
RtVoid RiEditWorldBeginV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
    beginEdit("RiEditWorldBeginV", Block::EditWorld, Request::EditWorldBegin, name, n, tokens, values);
}
RtVoid RiEditWorldEnd(void) { endEdit("RiEditWorldEnd", Block::EditWorld); }
}
