// Streams, declarations and the blocks that nest.
#include <cstring>

#include "HandlesAsRead.h"
#include "KeptName.h"
#include "RibStream.h"
#include "SimpleRequests.h"
#include "ri.h"

using namespace ri;

namespace {
// Opens a block whose request takes no arguments. The stream is asked first and may refuse the
// block; then nothing is written, so the output holds no opening request for a block the stream
// did not accept.
void beginBlock(const char* call, Block block, Request request) {
    RibStream* stream = RibStream::current(call);
    if (!stream || !stream->beginBlock(call, block)) return;
    stream->request(request);
    stream->endRequest(call);
}

// Only passes the kind of block on. Unlike beginBlock it writes no request itself, so both the
// matching of the end to its begin and whatever has to be written are left to the stream.
void endBlock(const char* call, Block block) {
    if (RibStream* stream = RibStream::current(call)) stream->endBlock(call, block);
}

// An object with a handle made by the stream (never null), or given as a file spelled it.
RtObjectHandle beginObject(const char* call, const HandleAsRead* asRead) {
    RibStream* stream = RibStream::current(call);
    // Null is the mark of failure here, for no current stream as well as for a refused block. A
    // caller can rely on that because a handle that was made is not null.
    if (!stream || !stream->beginBlock(call, Block::Object)) return nullptr;
    HandleBook& objects = stream->objects();
    // The book picks the handle: asRead is null when RiObjectBegin calls and points to the file's
    // spelling when objectBeginAsRead does. The same value then goes to the stream, into the
    // request and back to the caller, so RiObjectInstance can later be given it.
    void* const handle = objects.handleFor(asRead);
    stream->openObject(handle);
    objects.write(stream->request(Request::ObjectBegin), handle);
    stream->endRequest(call);
    return handle;
}

// Else and ElseIf belong to the innermost IfBegin.
RibStream* insideIf(const char* call) {
    // Returns the stream to write on, or null when the caller should write nothing. The If block
    // has to be the innermost one: with an attribute block still open inside it, an Else counts as
    // misplaced.
    RibStream* stream = RibStream::current(call);
    if (stream && !stream->innermostIs(Block::If)) {
        // While blocks are taken as read, a misplaced Else is reported but still written, so the
        // stream is returned all the same. Otherwise the report goes with a null return and the
        // request is dropped.
        const bool asRead = BlocksAsRead::active();
        report(call, asRead ? "not directly inside an IfBegin block; written as read"
                            : "not directly inside an IfBegin block; ignored");
        if (!asRead) return nullptr;
    }
    return stream;
}
}  // namespace

extern "C" {

RtVoid RiBegin(RtToken name) { RibStream::begin(name); }
RtVoid RiEnd(void) { RibStream::end(); }

// The handle is the very value RibStream::active() returns, which is why RiContext can check one
// by plain comparison.
RtContextHandle RiGetContext(void) { return RibStream::active(); }
RtVoid RiContext(RtContextHandle handle) {
    // A second RiBegin is refused, so the open stream is the only context to go back to.
    if (handle != RibStream::active())
        report("RiContext", "not the handle of the open stream, the only one this library keeps; ignored");
}

// Gives back the name as keptName holds it rather than the pointer passed in. Null means that
// there is no stream or that it refused the declaration. The cast is there because RtToken is not
// a pointer to const.
RtToken RiDeclare(const char* name, const char* declaration) {
    RibStream* stream = RibStream::current("RiDeclare");
    if (!stream || !stream->declare("RiDeclare", name, declaration)) return nullptr;
    return const_cast<RtToken>(keptName(name));
}

RtVoid RiFrameBegin(RtInt frame) {
    RibStream* stream = RibStream::current("RiFrameBegin");
    if (!stream || !stream->beginBlock("RiFrameBegin", Block::Frame)) return;
    // The number is stored only after the block has been accepted, so a refused RiFrameBegin
    // leaves the frame in the options as it was.
    stream->options().frame = frame;
    stream->request(Request::FrameBegin).integer(frame);
    stream->endRequest("RiFrameBegin");
}
RtVoid RiFrameEnd(void) { endBlock("RiFrameEnd", Block::Frame); }
RtVoid RiWorldBegin(void) { beginBlock("RiWorldBegin", Block::World, Request::WorldBegin); }
RtVoid RiWorldEnd(void) { endBlock("RiWorldEnd", Block::World); }
RtVoid RiAttributeBegin(void) { beginBlock("RiAttributeBegin", Block::Attribute, Request::AttributeBegin); }
RtVoid RiAttributeEnd(void) { endBlock("RiAttributeEnd", Block::Attribute); }
RtVoid RiTransformBegin(void) { beginBlock("RiTransformBegin", Block::Transform, Request::TransformBegin); }
RtVoid RiTransformEnd(void) { endBlock("RiTransformEnd", Block::Transform); }

RtVoid RiMotionBeginV(RtInt n, RtFloat times[]) {
    RibStream* stream = RibStream::current("RiMotionBeginV");
    if (!stream) return;
    // Checked before the block is opened, so a bad call leaves no motion block waiting for its
    // end. It also guards the cast below, where a count of -1 would turn into an enormous size.
    if (n < 1 || !times) {
        report("RiMotionBeginV", "a motion block needs at least one time; ignored");
        return;
    }
    if (!stream->beginBlock("RiMotionBeginV", Block::Motion)) return;
    stream->request(Request::MotionBegin).reals(times, static_cast<std::size_t>(n));
    stream->endRequest("RiMotionBeginV");
}
RtVoid RiMotionEnd(void) { endBlock("RiMotionEnd", Block::Motion); }

RtVoid RiSolidBegin(RtToken operation) {
    RibStream* stream = RibStream::current("RiSolidBegin");
    if (!stream) return;
    static const char* const kOperations[] = {"primitive", "intersection", "union", "difference"};
    bool known = false;
    // The comparison is exact, so "Union" is not known. A null operation is kept away from strcmp
    // by the test before it and ends up in the same report as an unknown word.
    for (const char* op : kOperations) known = known || (operation && std::strcmp(op, operation) == 0);
    if (!known) {
        report("RiSolidBegin", "the operation must be primitive, intersection, union or difference; ignored");
        return;
    }
    if (!stream->beginBlock("RiSolidBegin", Block::Solid)) return;
    stream->request(Request::SolidBegin).string(operation);
    stream->endRequest("RiSolidBegin");
}
RtVoid RiSolidEnd(void) { endBlock("RiSolidEnd", Block::Solid); }

RtObjectHandle RiObjectBegin(void) { return beginObject("RiObjectBegin", nullptr); }
RtVoid RiObjectEnd(void) { endBlock("RiObjectEnd", Block::Object); }

RtVoid RiObjectInstance(RtObjectHandle handle) {
    RibStream* stream = RibStream::current("RiObjectInstance");
    if (!stream) return;
    // The handle is tested before the request is opened, since a request once begun would have to
    // be completed with some handle.
    if (!stream->isObject(handle)) {
        report("RiObjectInstance", "not an object defined in this stream; ignored");
        return;
    }
    stream->objects().write(stream->request(Request::ObjectInstance), handle);
    stream->endRequest("RiObjectInstance");
}

// The name serves as the archive's handle: a successful RiArchiveBegin("tree") returns "tree" as
// keptName holds it. A null return means no stream, no name or a refused block, and in those cases
// nothing is written.
RtArchiveHandle RiArchiveBeginV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
    RibStream* stream = RibStream::current("RiArchiveBeginV");
    if (!stream) return nullptr;
    if (!name) {
        report("RiArchiveBeginV", "no name given; ignored");
        return nullptr;
    }
    if (!stream->beginBlock("RiArchiveBeginV", Block::Archive)) return nullptr;
    stream->request(Request::ArchiveBegin).string(name);
    stream->parameters("RiArchiveBeginV", ClassCounts{}, n, tokens, values);
    stream->endRequest("RiArchiveBeginV");
    return const_cast<char*>(keptName(name));
}
RtVoid RiArchiveEnd(void) { endBlock("RiArchiveEnd", Block::Archive); }

RtVoid RiResourceBegin(void) { beginBlock("RiResourceBegin", Block::Resource, Request::ResourceBegin); }
RtVoid RiResourceEnd(void) { endBlock("RiResourceEnd", Block::Resource); }

RtVoid RiIfBegin(RtString expression) {
    RibStream* stream = RibStream::current("RiIfBegin");
    if (!stream) return;
    if (!expression) {
        report("RiIfBegin", "no condition given; ignored");
        return;
    }
    if (!stream->beginBlock("RiIfBegin", Block::If)) return;
    stream->request(Request::IfBegin).string(expression);
    stream->endRequest("RiIfBegin");
}
RtVoid RiElseIf(RtString expression) {
    // Tested ahead of insideIf, so an ElseIf without a condition is dropped even while blocks are
    // taken as read: there would be no string to write for it.
    if (!expression) {
        report("RiElseIf", "no condition given; ignored");
        return;
    }
    if (RibStream* stream = insideIf("RiElseIf")) {
        stream->request(Request::ElseIf).string(expression);
        stream->endRequest("RiElseIf");
    }
}
RtVoid RiElse(void) {
    if (RibStream* stream = insideIf("RiElse")) {
        stream->request(Request::Else);
        stream->endRequest("RiElse");
    }
}
RtVoid RiIfEnd(void) { endBlock("RiIfEnd", Block::If); }

RtVoid RiSystem(RtString command) { writeName("RiSystem", Request::System, command); }
}

// Stands outside the extern "C" block because it belongs to namespace ri and takes a reference.
// Its messages name the request as a file spells it, ObjectBegin without the Ri.
RtObjectHandle ri::objectBeginAsRead(const HandleAsRead& handle) { return beginObject("ObjectBegin", &handle); }
