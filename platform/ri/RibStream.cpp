/*
 * Holds the one RIB stream of the process and turns interface calls into encoded requests. A
 * caller starts a request, sends its values to the encoder it gets back, then ends the request;
 * the encoder is text, binary, or a consumer in the process. Block begins push onto a stack and
 * save sizing, attributes and options, and block ends restore them, so the saved stacks must move
 * in step with the block stack. Those restored states in turn decide how many values a parameter
 * carries and what later lookups find. Ending the stream closes open blocks before the sink.
 */
#include "RibStream.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>

#include "Report.h"
#include "os/Platform.h"
#include "SearchPath.h"
#include "reader/ReadLimits.h"
#include "reader/ReadSession.h"
#include "UndeclaredParameters.h"
#include "WriterThreads.h"

namespace ri {

namespace {
// Non-null from a begin that installs a stream until end() resets it. Both forms of begin refuse
// to replace a stream that is open.
std::unique_ptr<RibStream> gStream;

// The begin name is text because it only appears in messages here, while the end is a Request
// because closing a block writes it.
struct BlockNames {
    const char* begin;
    Request end;
};

// Block::If is served by the default branch, so a new kind added without its own case would be
// closed with IfEnd.
BlockNames namesOf(Block block) {
    switch (block) {
        case Block::Frame:
            return {"FrameBegin", Request::FrameEnd};
        case Block::World:
            return {"WorldBegin", Request::WorldEnd};
        case Block::Attribute:
            return {"AttributeBegin", Request::AttributeEnd};
        case Block::Transform:
            return {"TransformBegin", Request::TransformEnd};
        case Block::Motion:
            return {"MotionBegin", Request::MotionEnd};
        case Block::Solid:
            return {"SolidBegin", Request::SolidEnd};
        case Block::Object:
            return {"ObjectBegin", Request::ObjectEnd};
        case Block::Archive:
            return {"ArchiveBegin", Request::ArchiveEnd};
        case Block::Resource:
            return {"ResourceBegin", Request::ResourceEnd};
        case Block::Edit:
            return {"EditBegin", Request::EditEnd};
        case Block::EditAttribute:
            return {"EditAttributeBegin", Request::EditAttributeEnd};
        case Block::EditWorld:
            return {"EditWorldBegin", Request::EditWorldEnd};
        default:
            return {"IfBegin", Request::IfEnd};
    }
}

// beginBlock looks past these kinds when it asks what a new frame or world would sit in.
bool onlyWraps(Block block) {
    return block == Block::If || block == Block::Archive || block == Block::Resource || block == Block::Edit ||
           block == Block::EditAttribute || block == Block::EditWorld;
}

// Takes the requests a consumer is not handed.
class UnusedRequests final : public RibEncoder {
  public:
    // Callers send values to whatever encoder request() returned, so a dropped request still needs
    // a target that takes the same calls.
    void request(Request) override {}
    void request(std::string_view) override {}
    void endRequest() override {}
    void integer(RtInt) override {}
    void real(RtFloat) override {}
    void string(std::string_view) override {}
    void token(std::string_view) override {}
    void integers(const RtInt*, std::size_t) override {}
    void reals(const RtFloat*, std::size_t) override {}
    void strings(const char* const*, std::size_t) override {}
    void realShowingType(RtFloat) override {}
    void realsShowingType(const RtFloat*, std::size_t) override {}
};

// Requests the reader has acted on for the consumer: the conditions it evaluated, and
// the ends of an inline archive's definition, which it expands where it is read.
bool actedOnByTheReader(Request request) {
    return request == Request::IfBegin || request == Request::ElseIf || request == Request::Else ||
           request == Request::IfEnd || request == Request::ArchiveBegin || request == Request::ArchiveEnd;
}

// Both flags belong to a thread: a guard alive on one thread changes nothing for calls made on
// another.
thread_local bool tBlocksAsRead = false;
thread_local bool tValuesNotKept = false;

// Opening one of these kinds pushes one entry on savedSizing_ and opens one attribute scope. The
// opening and both closing paths ask this same function, which keeps the two stacks matched to
// blocks_.
bool savesSizing(Block block) { return block == Block::Frame || block == Block::World || block == Block::Attribute; }

// The value points to an array of strings, of which only the first is read. A null array and a
// null first element both give null.
const char* stringValue(RtPointer value) {
    const auto* text = static_cast<const char* const*>(value);
    return text ? *text : nullptr;
}

// Copies n values out of the caller's array, so the result does not depend on that array
// afterwards. The value must point to at least n elements of the type that the storage names.
OptionValue valueOf(ParameterType type, ValueStorage storage, std::size_t n, RtPointer value) {
    OptionValue kept;
    kept.type = type;
    switch (storage) {
        case ValueStorage::Float: {
            const auto* floats = static_cast<const RtFloat*>(value);
            kept.floats.assign(floats, floats + n);
            break;
        }
        case ValueStorage::Integer: {
            const auto* ints = static_cast<const RtInt*>(value);
            kept.integers.assign(ints, ints + n);
            break;
        }
        case ValueStorage::String: {
            const auto* strings = static_cast<const char* const*>(value);
            // A null element is kept as an empty string, since a std::string cannot be built from
            // a null pointer, and the count stays n.
            for (std::size_t i = 0; i < n; ++i) kept.strings.emplace_back(strings[i] ? strings[i] : "");
            break;
        }
    }
    return kept;
}

void keepOption(const char* call, OptionStore& store, std::string_view category, std::string_view name,
                OptionValue kept) {
    // Category "searchpath" and name "shader" give the key "searchpath:shader".
    const std::string key = std::string(category) + ":" + std::string(name);
    // A search path given as a single string is combined with the one stored before, or with "@"
    // if there is none, before it replaces it. A failed combination returns without calling set(),
    // so the stored path stays.
    if (category == "searchpath" && kept.strings.size() == 1) {
        const OptionValue* previous = store.find(key);
        std::optional<std::string> path = withPreviousPath(
            kept.strings.front(), previous && !previous->strings.empty() ? previous->strings.front() : "@");
        if (!path) {
            report(call, "search path \"%s\" would hold more than %zu bytes or %zu folders; the path before is kept",
                   std::string(name).c_str(), ReadLimits::maxSearchPathBytes, ReadLimits::maxSearchPathEntries);
            return;
        }
        kept.strings.front() = std::move(*path);
    }
    store.set(key, std::move(kept));
}
}  // namespace

// The former value is remembered rather than assumed false, so an inner guard that ends leaves an
// outer one in force.
ValuesNotKept::ValuesNotKept() : previous_(tValuesNotKept) { tValuesNotKept = true; }
ValuesNotKept::~ValuesNotKept() { tValuesNotKept = previous_; }
bool ValuesNotKept::active() { return tValuesNotKept; }

BlocksAsRead::BlocksAsRead() : previous_(tBlocksAsRead) { tBlocksAsRead = true; }
BlocksAsRead::~BlocksAsRead() { tBlocksAsRead = previous_; }
bool BlocksAsRead::active() { return tBlocksAsRead; }

RibStream* RibStream::current(const char* call) {
    if (!gStream) reportError(RIE_NOTSTARTED, RIE_ERROR, call, "called outside RiBegin/RiEnd; ignored");
    return gStream.get();
}

RibStream* RibStream::active() { return gStream.get(); }

// The pointer leads into the stream itself and must not be used after end() has destroyed it.
const OptionStore* currentOptions() { return gStream ? &gStream->options() : nullptr; }

const AttributeStore* currentAttributes() { return gStream ? &gStream->attributes() : nullptr; }

void RibStream::begin(const char* name) {
    if (gStream) {
        report("RiBegin", "a stream to %s is already open; ignored", gStream->sink_->name().c_str());
        return;
    }
    std::string why;
    auto sink = OutputSink::open(name, &why);
    if (!sink) {
        // Reported here, once; the calls up to RiEnd go nowhere without further notice.
        reportError(RIE_NOFILE, RIE_SEVERE, "RiBegin", "%s; nothing will be written", why.c_str());
        sink = OutputSink::discarding();
    }
    gStream.reset(new RibStream(std::move(sink), nullptr));
}

bool RibStream::begin(RibEncoder& consumer) {
    if (gStream) {
        report("RiBegin", "a stream to %s is already open; no second one", gStream->sink_->name().c_str());
        return false;
    }
    // The stream still gets a sink, one that discards, because both encoders are built on one and
    // end() closes one whatever the destination.
    gStream.reset(new RibStream(OutputSink::discarding(), &consumer));
    return true;
}

// Order matters here: the open blocks need a live encoder for their end requests, and the sink can
// be closed only after the last of those bytes.
void RibStream::end() {
    if (!gStream) {
        report("RiEnd", "no RiBegin to end; ignored");
        return;
    }
    // One line for them all: a stream may end thousands of blocks deep.
    if (const std::size_t open = gStream->blocks_.size())
        report("RiEnd", "%zu block(s) left open, the innermost %s; closed", open,
               namesOf(gStream->blocks_.back()).begin);
    while (!gStream->blocks_.empty()) gStream->closeBlockOnTop("RiEnd");
    // Text files end with a line end; a binary stream's last request then does too.
    if (gStream->binaryRequestLast_) gStream->sink_->put('\n');
    std::string why;
    // The stream is gone before the handler hears of the failure, so that a handler that
    // ends the program finds nothing left to finish.
    const bool written = gStream->sink_->close(&why);
    // Read before the reset below, which destroys the sink that holds it.
    const int cause = gStream->sink_->failureErrno();
    gStream.reset();
    if (!written)
        reportError(os::isDiskFull(cause) ? RIE_DISKFULL : RIE_SYSTEM, RIE_SEVERE, "RiEnd", "%s",
                    why.c_str());
}

// The encoders are built from *sink_, not from the parameter, which has been moved from by then.
// That relies on sink_ being declared before them in the class.
RibStream::RibStream(std::unique_ptr<OutputSink> sink, RibEncoder* consumer)
    : sink_(std::move(sink)),
      ascii_(*sink_),
      binary_(*sink_),
      encoder_(consumer ? consumer : &ascii_),
      consumer_(consumer),
      unused_(consumer ? std::make_unique<UnusedRequests>() : nullptr) {
    std::string problem;
    // Also the upper limit for any later "rib" "threads" option.
    maxThreads_ = writerThreads(&problem);
    if (!problem.empty()) report("RiBegin", "%s", problem.c_str());
    setThreads(maxThreads_);
    // A consumer receives neither the header nor the version request.
    if (consumer_) return;
    static const char kHeader[] = "##RenderMan RIB\n";
    sink_->write(kHeader, sizeof kHeader - 1);
    // Goes straight to the text encoder instead of through request(), which would set bodyStarted_
    // and make every later choice of compression come too late.
    ascii_.request(Request::Version);
    ascii_.real(3.04f);
    ascii_.endRequest();
}

RibStream::~RibStream() = default;

void RibStream::routeRequest(bool actedOn) {
    // A consumer sees what a renderer acts on: nothing of a branch not taken, and an
    // inline archive's requests only where the archive is read.
    if (!consumer_) return;
    // beginBlock counts the archive before the caller writes its begin request, so whatever is
    // requested inside the definition is turned away, nested blocks included.
    const bool defining = openBlocks_[static_cast<std::size_t>(Block::Archive)] > 0;
    encoder_ = actedOn || defining || !reader::inTakenBranch() ? unused_.get() : consumer_;
}

// Routing comes first because the name, the values and endRequest() must all reach the same
// encoder. Use the returned reference for this request only, as the next one may be routed
// elsewhere. The three requests excepted here leave bodyStarted_ alone, so compression can still
// be chosen after them.
RibEncoder& RibStream::request(Request request) {
    if (request != Request::Option && request != Request::Declare && request != Request::ErrorHandler)
        bodyStarted_ = true;
    routeRequest(actedOnByTheReader(request));
    encoder_->request(request);
    return *encoder_;
}

// A request known only by name counts as part of the body, and never as one the reader has acted
// on.
RibEncoder& RibStream::request(std::string_view name) {
    bodyStarted_ = true;
    routeRequest(false);
    encoder_->request(name);
    return *encoder_;
}

void RibStream::endRequest(const char* call) {
    encoder_->endRequest();
    // end() uses this to decide whether a closing line end is still needed.
    binaryRequestLast_ = encoder_ == &binary_;
    if (const std::size_t n = ascii_.takeNonFiniteCount())
        report(call,
               "%zu infinite or NaN float values cannot be written as text; wrote the largest float of their "
               "sign (0 for NaN)",
               n);
}

// Entries are judged one at a time: a bad one is reported and skipped while the rest are written.
// Only missing arrays drop the whole list. An n of zero or less writes nothing.
void RibStream::parameters(const char* call, const ClassCounts& counts, RtInt n, const RtToken tokens[],
                           const RtPointer values[], const ParameterScope& scope) {
    if (n > 0 && (!tokens || !values)) {
        report(call, "parameter list of %d entries without token or value array; left out", n);
        return;
    }
    std::string why;
    for (RtInt i = 0; i < n; ++i) {
        if (!tokens[i]) {
            report(call, "parameter %d has no token; left out", i);
            continue;
        }
        if (!values[i]) {
            report(call, "parameter \"%s\" has no value; left out", tokens[i]);
            continue;
        }
        // Looked up before the declarations, so a carried parameter's own storage and count win
        // over any declaration of the same token. The token is written without a declaration, and
        // its floats go through realsShowingType instead of reals.
        if (const UndeclaredParameter* carried = findUndeclared(tokens[i])) {
            encoder_->token(tokens[i]);
            switch (carried->storage) {
                case ValueStorage::Float:
                    encoder_->realsShowingType(static_cast<const RtFloat*>(values[i]), carried->count);
                    break;
                case ValueStorage::Integer:
                    encoder_->integers(static_cast<const RtInt*>(values[i]), carried->count);
                    break;
                case ValueStorage::String:
                    encoder_->strings(static_cast<const char* const*>(values[i]), carried->count);
                    break;
            }
            // Storage is all that is known of the type, so any parameter carried as floats is kept
            // as plain Float.
            const ParameterType type = carried->storage == ValueStorage::Float     ? ParameterType::Float
                                       : carried->storage == ValueStorage::Integer ? ParameterType::Integer
                                                                                   : ParameterType::String;
            keepValue(call, scope, tokens[i], type, carried->storage, carried->count, values[i]);
            continue;
        }
        // The number of values depends on the current colorSamples as well as the class counts, so
        // the same token can carry a different count after a block restores the sizing state.
        const auto parameter = declarations_.resolve(tokens[i], counts, sizing_.colorSamples, &why, scope);
        if (!parameter) {
            report(call, "parameter %s; left out", why.c_str());
            continue;
        }
        // Ensures that the narrowing to size_t below loses nothing and that the count times
        // sizeof(RtFloat) does not overflow. With a 32-bit size_t and 4-byte floats, the most
        // allowed is 1073741823 values.
        if (parameter->valueCount > std::numeric_limits<std::size_t>::max() / sizeof(RtFloat)) {
            report(call, "parameter \"%s\" has more values than memory can hold; left out", tokens[i]);
            continue;
        }
        const auto count = static_cast<std::size_t>(parameter->valueCount);
        // The last argument is the number of values in one element: three components with an
        // arraySize of 2 give 6.
        encoder_->declaredToken(
            tokens[i], parameter->declaration,
            componentsOf(parameter->declaration, sizing_.colorSamples) * parameter->declaration.arraySize);
        switch (parameter->storage) {
            case ValueStorage::Float:
                encoder_->reals(static_cast<const RtFloat*>(values[i]), count);
                break;
            case ValueStorage::Integer:
                encoder_->integers(static_cast<const RtInt*>(values[i]), count);
                break;
            case ValueStorage::String:
                encoder_->strings(static_cast<const char* const*>(values[i]), count);
                break;
        }
        // Stored under the name from the declaration, not the token text; the carried branch above
        // has only the token to go by.
        keepValue(call, scope, parameter->declaration.name, parameter->declaration.type, parameter->storage, count,
                  values[i]);
    }
}

// Runs after the values are encoded, so returning early affects later lookups but not what is
// written. Requests other than Option and Attribute keep nothing. Only options pass through
// keepOption and its search path handling; attributes are stored as given, in the scope now open.
void RibStream::keepValue(const char* call, const ParameterScope& scope, std::string_view name, ParameterType type,
                          ValueStorage storage, std::size_t n, RtPointer value) {
    const bool option = scope.request == "Option";
    if ((!option && scope.request != "Attribute") || ValuesNotKept::active()) return;
    OptionValue kept = valueOf(type, storage, n, value);
    if (option)
        keepOption(call, options_, scope.category, name, std::move(kept));
    else
        attributes_.set(std::string(scope.category) + ":" + std::string(name), std::move(kept));
}

// On false the caller must not write the begin request, because nothing was pushed and an end
// would find no match. On true the block is already on the stack and its state saved.
bool RibStream::beginBlock(const char* call, Block block) {
    // Counted by kind, so that the checks cost the same at any depth.
    const auto isOpen = [this](Block b) { return openBlocks_[static_cast<std::size_t>(b)] > 0; };
    // The innermost block that is more than a wrapper, if any.
    const Block* holder = nullptr;
    // Stops at the first block that is not a wrapper, seen from the inside. With Frame and
    // Resource open, a new World finds Frame and is allowed; with Attribute and Resource open, it
    // finds Attribute and is refused.
    for (auto b = blocks_.rbegin(); b != blocks_.rend() && !holder; ++b)
        if (!onlyWraps(*b)) holder = &*b;
    const char* refusal = nullptr;
    // Tested ahead of the kinds because an open motion block refuses every one of them, even a
    // wrapper.
    if (isOpen(Block::Motion)) {
        refusal = "a motion block holds only the requests that move";
    } else {
        switch (block) {
            case Block::Frame:
                // An open frame is itself a holder, so frames do not nest either; a frame inside
                // If or Resource alone has no holder and passes.
                if (holder) refusal = "a frame cannot be opened inside another block";
                break;
            case Block::World:
                if (isOpen(Block::World))
                    refusal = "a world is already open";
                else if (holder && *holder != Block::Frame)
                    refusal = "a world cannot be opened inside this block";
                break;
            case Block::Object:
                // Looks at any depth, so an attribute block in between does not make a nested
                // object acceptable.
                if (isOpen(Block::Object)) refusal = "an object cannot be defined inside another";
                break;
            default:
                break;
        }
    }
    if (refusal) {
        report(call, BlocksAsRead::active() ? "%s; written as read" : "%s; ignored", refusal);
        if (!BlocksAsRead::active()) return false;
    }
    // A refused block that is written as read is pushed too, so that its own end later finds it.
    blocks_.push_back(block);
    ++openBlocks_[static_cast<std::size_t>(block)];
    if (savesSizing(block)) {
        // A copy is saved and the current sizing left as it is: the block starts with its
        // surroundings' values, and only its changes are undone at the end.
        savedSizing_.push_back(sizing_);
        attributes_.beginScope();
    }
    // Options are saved by frames alone, so an option set inside a world stays in force after the
    // world ends, until its frame does.
    if (block == Block::Frame) savedOptions_.push_back(options_);
    return true;
}

void RibStream::endBlock(const char* call, Block block) {
    if (openBlocks_[static_cast<std::size_t>(block)] == 0) {
        if (BlocksAsRead::active()) {
            report(call, "no %s to end; written as read", namesOf(block).begin);
            // Only the end request is written. No block was open, so there is no saved state to
            // restore and the stacks stay as they are.
            request(namesOf(block).end);
            endRequest(call);
        } else {
            report(call, "no %s to end; ignored", namesOf(block).begin);
        }
        return;
    }
    if (BlocksAsRead::active() && blocks_.back() != block) {
        report(call, "%s block left open inside; written as read", namesOf(blocks_.back()).begin);
        endBlockUnder(call, block);
        return;
    }
    // The count checked at the top proves that a block of this kind is on the stack, so the loop
    // stops before the stack runs out. With Frame, World and Attribute open, ending World writes
    // AttributeEnd, then WorldEnd.
    while (blocks_.back() != block) {
        report(call, "%s block left open inside; closed", namesOf(blocks_.back()).begin);
        closeBlockOnTop(call);
    }
    closeBlockOnTop(call);
}

// Takes a block out of the middle of the stack. Its saved state is in the middle of the saved
// stacks as well, so it is found by position instead of popped.
void RibStream::endBlockUnder(const char* call, Block block) {
    // The innermost block of the kind ends where the file ends it; the blocks opened
    // inside it stay open for their own ends, which the file may still hold.
    std::size_t at = blocks_.size() - 1;
    while (blocks_[at] != block) --at;
    // Counts the blocks below this one that saved the same kind of state, which is the index of
    // this block's entry. For Frame, Transform, World, Attribute, ending World has `at` 2 and
    // counts only Frame, so its sizing is in slot 1; erasing it leaves the entries of Frame and
    // Attribute in order.
    const auto savedBefore = [this, at](bool (*saves)(Block)) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < at; ++i) n += saves(blocks_[i]) ? 1 : 0;
        return n;
    };
    if (savesSizing(block)) {
        const std::size_t slot = savedBefore(savesSizing);
        sizing_ = savedSizing_[slot];
        savedSizing_.erase(savedSizing_.begin() + static_cast<std::ptrdiff_t>(slot));
        // Attribute scopes open together with savedSizing_ entries, so the same slot names both.
        attributes_.endScope(slot);
    }
    if (block == Block::Frame) {
        // Counted over frames only, since savedOptions_ has an entry for frames and for nothing
        // else. Frames can be nested here, as a refused one is still opened when blocks are
        // written as read.
        const std::size_t slot = savedBefore([](Block b) { return b == Block::Frame; });
        options_ = std::move(savedOptions_[slot]);
        savedOptions_.erase(savedOptions_.begin() + static_cast<std::ptrdiff_t>(slot));
    }
    if (block == Block::Object) openObject_ = nullptr;
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(at));
    --openBlocks_[static_cast<std::size_t>(block)];
    request(namesOf(block).end);
    endRequest(call);
}

// Needs a block on the stack; end() and endBlock() both make sure of it. The popped entries are
// this block's own because it is the innermost.
void RibStream::closeBlockOnTop(const char* call) {
    const Block block = blocks_.back();
    blocks_.pop_back();
    --openBlocks_[static_cast<std::size_t>(block)];
    // isObject() denies the handle still being defined. Clearing it lets the object be recognised
    // once its definition ends.
    if (block == Block::Object) openObject_ = nullptr;
    request(namesOf(block).end);
    endRequest(call);
    if (savesSizing(block)) {
        sizing_ = savedSizing_.back();
        savedSizing_.pop_back();
        // Scopes are numbered from the outermost, so with three open the innermost is 2.
        attributes_.endScope(attributes_.openScopes() - 1);
    }
    if (block == Block::Frame) {
        options_ = std::move(savedOptions_.back());
        savedOptions_.pop_back();
    }
}

void RibStream::setBinary(bool binary) {
    // With a consumer there are no bytes to choose a format for, and switching encoder_ would take
    // requests away from it.
    if (consumer_) return;
    RibEncoder* next = binary ? static_cast<RibEncoder*>(&binary_) : &ascii_;
    // Text after binary starts on a line of its own, for people who look at the file.
    if (encoder_ == &binary_ && next == &ascii_) sink_->put('\n');
    encoder_ = next;
}

void RibStream::setThreads(unsigned threads) {
    // A consumer takes the values as they are: there is no text or compression to share out.
    if (consumer_) return;
    // Stays at its default for one thread or none, and is then still handed on below, which takes
    // the encoder and sink off a pool they were given earlier.
    Parallelism parallelism;
    if (threads > 1) {
        if (!pool_) pool_ = ThreadPool::shared();
        // The one stream of the process decides how many workers the pool keeps.
        pool_->setWorkers(threads - 1);
        // The pool has one worker fewer than the threads asked for: 4 threads mean 3 workers,
        // while the count passed on remains 4.
        parallelism = {pool_.get(), threads};
    }
    ascii_.setParallelism(parallelism);
    sink_->setParallelism(parallelism);
}

// A token without a declaration is accepted and its value read as an integer; only a declaration
// of another type is refused. The value must not be null, which ribOption checks.
void RibStream::threadsOption(const char* call, const ParameterDeclaration* declaration, RtPointer value) {
    if (declaration && declaration->type != ParameterType::Integer) {
        report(call, "\"rib\" \"threads\" takes an integer, not %s; ignored", parameterTypeName(declaration->type));
        return;
    }
    const RtInt wanted = *static_cast<const RtInt*>(value);
    // Must come before the cast to unsigned, where -1 would turn into a huge number and pass as a
    // request for the maximum.
    if (wanted < 1) {
        report(call, "\"rib\" \"threads\" must be at least 1, not %d; ignored", wanted);
        return;
    }
    // A cap, like RI_THREADS: more threads than cores would only take turns.
    setThreads(std::min(static_cast<unsigned>(wanted), maxThreads_));
    // The number asked for is kept, not the capped one: with a cap of 8, a request for 64 runs 8
    // threads and is stored as 64.
    OptionValue kept;
    kept.type = ParameterType::Integer;
    kept.integers.push_back(wanted);
    options_.set("rib:threads", std::move(kept));
}

// Each entry is applied on its own, so one that is refused does not stop those after it. Only
// settings that were accepted are stored as "rib:" options.
void RibStream::ribOption(const char* call, RtInt n, const RtToken tokens[], const RtPointer values[]) {
    if (n > 0 && (!tokens || !values)) {
        report(call, "parameter list of %d entries without token or value array; ignored", n);
        return;
    }
    for (RtInt i = 0; i < n; ++i) {
        // A null token is replaced because building a std::string and printing with %s both need a
        // real string.
        const char* token = tokens[i] ? tokens[i] : "";
        std::string why;
        const auto declaration = declarations_.lookup(token, &why);
        // An undeclared token stands as its own name, so a bare "format" works without any
        // declaration.
        const std::string name = declaration ? declaration->name : token;
        // Handled before stringValue, which would take the integer's bytes for a pointer to text.
        if (name == "threads" && values[i]) {
            threadsOption(call, declaration ? &*declaration : nullptr, values[i]);
            continue;
        }
        const char* value = stringValue(values[i]);
        if (name == "format" && value && (std::strcmp(value, "ascii") == 0 || std::strcmp(value, "binary") == 0)) {
            setBinary(std::strcmp(value, "binary") == 0);
        } else if (name == "compression" && value &&
                   (std::strcmp(value, "none") == 0 || std::strcmp(value, "gzip") == 0)) {
            // Once the body has started, the test below fails before setCompression is called, so
            // the sink keeps the compression it has.
            const Compression wanted = std::strcmp(value, "gzip") == 0 ? Compression::Gzip : Compression::None;
            // Compression wraps the whole file, so it is chosen before the scene starts.
            if (bodyStarted_ || !sink_->setCompression(wanted)) {
                report(call,
                       "\"rib\" \"compression\" must be chosen before the first request other than Option; "
                       "ignored");
                // Skips the store at the end of the loop, so a refused choice does not show up as
                // the current option.
                continue;
            }
        } else {
            report(call,
                   "unknown \"rib\" option \"%s\" or value; expected \"format\" \"ascii\"|\"binary\", "
                   "\"compression\" \"none\"|\"gzip\" or \"threads\" and a count; ignored",
                   token);
            continue;
        }
        // Reached only by an accepted format or compression, for which the conditions above have
        // shown that value is not null.
        OptionValue kept;
        kept.type = ParameterType::String;
        kept.strings.emplace_back(value);
        options_.set("rib:" + name, std::move(kept));
    }
}

// The table is asked first, so a declaration it rejects is never written. Once accepted, it
// applies to the parameters resolved from then on.
bool RibStream::declare(const char* call, const char* name, const char* declaration) {
    std::string why;
    if (!name || !declaration || !declarations_.declare(name, declaration, &why)) {
        report(call, "%s; not declared", name && declaration ? why.c_str() : "no name or declaration");
        return false;
    }
    RibEncoder& e = request(Request::Declare);
    e.string(name);
    e.string(declaration);
    endRequest(call);
    return true;
}

}  // namespace ri
