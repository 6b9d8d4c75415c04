// Streams, declarations and the blocks that nest.
#include <string>
#include <unordered_set>

#include "RibStream.h"
#include "SimpleRequests.h"
#include "ri.h"

using namespace ri;

namespace {
void beginBlock(const char* call, Block block, Request request) {
    RibStream* stream = RibStream::current(call);
    if (!stream || !stream->beginBlock(call, block)) return;
    stream->request(request);
    stream->endRequest(call);
}

void endBlock(const char* call, Block block) {
    if (RibStream* stream = RibStream::current(call)) stream->endBlock(call, block);
}
}  // namespace

extern "C" {

RtVoid RiBegin(RtToken name) { RibStream::begin(name); }
RtVoid RiEnd(void) { RibStream::end(); }

RtToken RiDeclare(const char* name, const char* declaration) {
    RibStream* stream = RibStream::current("RiDeclare");
    if (!stream || !stream->declare("RiDeclare", name, declaration)) return nullptr;
    // The token handed back must outlive the stream, as callers keep it.
    static std::unordered_set<std::string> names;
    return const_cast<RtToken>(names.insert(name).first->c_str());
}

RtVoid RiFrameBegin(RtInt frame) {
    RibStream* stream = RibStream::current("RiFrameBegin");
    if (!stream || !stream->beginBlock("RiFrameBegin", Block::Frame)) return;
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
    if (n < 1 || !times) {
        report("RiMotionBeginV", "a motion block needs at least one time; ignored");
        return;
    }
    if (!stream->beginBlock("RiMotionBeginV", Block::Motion)) return;
    stream->request(Request::MotionBegin).reals(times, static_cast<std::size_t>(n));
    stream->endRequest("RiMotionBeginV");
}
RtVoid RiMotionEnd(void) { endBlock("RiMotionEnd", Block::Motion); }
}
