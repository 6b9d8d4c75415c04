#include "ReadSession.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <set>

#include "ConditionalBlocks.h"
#include "InlineArchives.h"
#include "ReadBudget.h"
#include "RibHandles.h"
#include "RibTokenizer.h"
#include "RibStream.h"
#include "SearchPath.h"
#include "StreamConditionLookup.h"
#include "VariableSubstitution.h"
#include "ZipArchive.h"
#include "ri.h"

namespace ri::reader {

namespace {

struct Session {
    ReadOptions options;
    Diagnostics* diagnostics;
    ReadBudget* budget;
    int depth;
    Session* outer;
    // The outermost read's: what one part of a read names, the rest of it may use.
    RibHandles* handles;
    InlineArchives* inlineArchives;
    std::set<std::string>* notes;
    ConditionalBlocks* conditions;
    // The conditional blocks open when this read began: they are its reader's.
    std::size_t conditionBase;
    ZipArchives* zips;
    // What sized requests when this read's last untaken branch began.
    std::optional<SizingState> sizesBeforeUntaken;
};

thread_local Session* current = nullptr;

// Counts what the read takes in against its budget; once the budget is spent, every
// input of the read ends.
class BudgetedSource : public ByteSource {
  public:
    BudgetedSource(ByteSource& inner, ReadBudget& budget, Diagnostics& diagnostics)
        : inner_(inner), budget_(budget), diagnostics_(diagnostics) {}

    std::size_t read(unsigned char* destination, std::size_t capacity) override {
        if (budget_.exhausted()) return 0;
        const std::size_t n = inner_.read(destination, capacity);
        if (n == 0) failure_ = inner_.failure();
        const std::string limit = budget_.takeBytes(n);
        if (!limit.empty()) diagnostics_.problem(diagnostics_.source() + ": " + limit);
        return n;
    }

  private:
    ByteSource& inner_;
    ReadBudget& budget_;
    Diagnostics& diagnostics_;
};

}  // namespace

ReadOptions currentReadOptions() { return current ? current->options : ReadOptions{}; }

RibHandles& currentHandles() {
    static thread_local RibHandles outsideAnyRead;
    return current ? *current->handles : outsideAnyRead;
}

void reportReadProblem(const std::string& message) {
    if (current)
        current->diagnostics->problem(message);
    else
        Diagnostics("").problem(message);
}

void noteRead(const std::string& key, const std::string& message) {
    if (current && !current->notes->insert(key).second) return;
    const std::string& source = current ? current->diagnostics->source() : std::string();
    std::fprintf(stderr, "%s%snote: %s\n", source.c_str(), source.empty() ? "" : ": ", message.c_str());
}

namespace {

// Whether the condition of an IfBegin or ElseIf holds. One that cannot be evaluated
// is taken as false, as a renderer takes an expression it cannot evaluate: nothing in
// its branch is read on a guess.
bool conditionHolds(const std::string& request, const std::vector<Argument>& arguments, std::size_t count, int line) {
    if (count == 0 || arguments[0].kind != Argument::Kind::String) return false;
    const std::string& expression = arguments[0].strings.front();
    const ConditionOutcome outcome = evaluateCondition(expression, StreamConditionLookup());
    if (outcome.holds) return *outcome.holds;
    // Shown in part: a condition is a string of the file, which may be any length.
    const std::string shown = expression.size() > 200 ? expression.substr(0, 200) + "..." : expression;
    current->diagnostics->noteOnce("condition " + shown, line, request.c_str(),
                                   "\"" + shown + "\" cannot be evaluated (" + outcome.why + "); taken as false");
    return false;
}

// A Basis or ColorSamples in a branch the renderer does not take sizes the requests of
// that branch only: leaving the branch brings back the sizes in force where it began.
void keepSizesOfTakenBranches(Session& session, bool wasTaken) {
    RibStream* stream = RibStream::active();
    const bool taken = session.conditions->taken();
    if (!stream || wasTaken == taken) return;
    if (!taken) {
        session.sizesBeforeUntaken = stream->sizing();
    } else if (session.sizesBeforeUntaken) {
        stream->sizing() = *session.sizesBeforeUntaken;
        session.sizesBeforeUntaken.reset();
    }
}

void followConditions(const std::string& request, const std::vector<Argument>& arguments, std::size_t count,
                      int line) {
    ConditionalBlocks& blocks = *current->conditions;
    const bool wasTaken = blocks.taken();
    const auto condition = [&] { return conditionHolds(request, arguments, count, line); };
    if (request == "IfBegin")
        blocks.ifBegin(condition);
    else if (request == "ElseIf")
        blocks.elseIf(current->conditionBase, condition);
    else if (request == "Else")
        blocks.otherwise(current->conditionBase);
    else if (request == "IfEnd")
        blocks.ifEnd(current->conditionBase);
    keepSizesOfTakenBranches(*current, wasTaken);
}

}  // namespace

void observeRequest(const std::string& request, const std::vector<Argument>& arguments, std::size_t count,
                    int line) {
    if (!current || !current->options.expandProcedurals) return;
    followConditions(request, arguments, count, line);
    current->inlineArchives->observe(request, arguments, count, current->depth, current->conditions->taken());
}

bool inTakenBranch() { return !current || current->conditions->taken(); }

bool expandsHere() { return current && current->options.expandProcedurals && inTakenBranch(); }

ExpansionScope::ExpansionScope() { RiAttributeBegin(); }
ExpansionScope::~ExpansionScope() { RiAttributeEnd(); }

// Makes the session current for its lifetime, also when replaying throws.
class SessionScope {
  public:
    explicit SessionScope(Session& session) : session_(session) { current = &session_; }
    ~SessionScope() {
        current = session_.outer;
        // The outer read counts what went wrong inside its archives and procedurals.
        if (current) current->diagnostics->add(session_.diagnostics->count());
    }
    SessionScope(const SessionScope&) = delete;
    SessionScope& operator=(const SessionScope&) = delete;

  private:
    Session& session_;
};

std::uint64_t readNested(ByteSource& source, const ReadRequest& request, const ReadOptions* options) {
    const ReadOptions taken = options ? *options : currentReadOptions();
    // The outermost read owns the budget that every read nested in it spends from.
    std::unique_ptr<ReadBudget> ownBudget;
    ReadBudget* budget = current ? current->budget : nullptr;
    if (!budget) {
        ownBudget = std::make_unique<ReadBudget>(taken.limits);
        budget = ownBudget.get();
    }
    if (budget->exhausted()) return 0;
    const int depth = current ? current->depth + 1 : 1;
    if (depth > budget->limits().maxReadDepth) {
        reportReadProblem(request.name + ": files nested more than " + std::to_string(budget->limits().maxReadDepth) +
                          " deep; not read (does it read itself?)");
        return 1;
    }
    const std::string limit = budget->takeInput();
    if (!limit.empty()) {
        reportReadProblem(request.name + ": " + limit);
        return 1;
    }
    Diagnostics diagnostics(request.name, budget);
    RibHandles handles;
    InlineArchives inlineArchives;
    std::set<std::string> notes;
    ConditionalBlocks conditions;
    ConditionalBlocks* sharedConditions = current ? current->conditions : &conditions;
    ZipArchives zips;
    Session session{taken,
                    &diagnostics,
                    budget,
                    depth,
                    current,
                    current ? current->handles : &handles,
                    current ? current->inlineArchives : &inlineArchives,
                    current ? current->notes : &notes,
                    sharedConditions,
                    sharedConditions->depth(),
                    current ? current->zips : &zips,
                    {}};
    // Blocks the whole input leaves open are closed by the stream; a read of the input
    // that was cut short, or of one that never ends them, did not reproduce it.
    const RibStream* stream = RibStream::active();
    const std::size_t blocksBefore = stream ? stream->openBlockCount() : 0;
    {
        SessionScope scope(session);
        std::unique_ptr<ByteSource> decoded;
        ByteSource* raw = &source;
        if (request.detectGzip) {
            decoded = decompressIfGzip(std::make_unique<BorrowedSource>(source));
            raw = decoded.get();
        }
        // Counted as inflated: that is what the read has to work through.
        BudgetedSource input(*raw, *budget, diagnostics);
        RibTokenizer tokenizer(input, request.endByte, budget->limits());
        RibParser parser(tokenizer, diagnostics, request.onComment, budget);
        try {
            parser.run();
        } catch (const std::bad_alloc&) {
            // Whatever the file held is freed as this unwinds; the read goes on after it.
            diagnostics.problem(tokenizer.line(), nullptr, "out of memory; the rest of this file is not read");
        }
        if (request.endByteSeen) *request.endByteSeen = tokenizer.sawEndByte();
        const bool wasTaken = sharedConditions->taken();
        sharedConditions->closeTo(session.conditionBase);
        keepSizesOfTakenBranches(session, wasTaken);
        // A read that gave up has said so; what it left open is no news.
        if (depth == 1 && !budget->exhausted() && stream && stream->openBlockCount() > blocksBefore)
            diagnostics.problem(tokenizer.line(), nullptr,
                                "the input ends with " + std::to_string(stream->openBlockCount() - blocksBefore) +
                                    " block(s) left open");
    }
    return diagnostics.count();
}

namespace {

// Where a file named in an archive request is: as named when absolute, else the first
// folder of the archive search path that holds it ("@", and the path when none is set,
// stand for the current folder). Nothing, with the problem reported, when no folder of
// a search path that was set holds it.
std::optional<std::string> archiveLocation(const std::string& file, const std::string& asNamed, const char* request) {
    if (file.empty() || std::filesystem::path(file).has_root_directory()) return file;
    const std::vector<std::string> folders = searchFolders("archive", {"."});
    const auto found = std::find_if(folders.begin(), folders.end(), [&](const std::string& folder) {
        std::error_code error;
        return std::filesystem::exists(folder == "." ? file : folder + "/" + file, error);
    });
    if (found != folders.end()) return *found == "." ? file : *found + "/" + file;
    if (folders == std::vector<std::string>{"."}) return file;
    // The file looked for may be a zip the name holds, or the name with its variables.
    reportReadProblem(std::string(request) + ": cannot open \"" + asNamed + "\": " +
                      (file == asNamed ? "" : "\"" + file + "\" ") + "not found in the archive search path \"" +
                      joinedFolders(folders) + "\"");
    return std::nullopt;
}

// The source an archive name stands for, and what messages call it.
std::unique_ptr<ByteSource> openArchive(const std::string& asNamed, const char* request, std::string& readName) {
    if (std::shared_ptr<const std::string> inlineArchive = current ? current->inlineArchives->find(asNamed) : nullptr) {
        readName = asNamed;
        // The source keeps the text alive while it is read.
        struct InlineSource : MemorySource {
            explicit InlineSource(std::shared_ptr<const std::string> text)
                : MemorySource(text->data(), text->size()), kept(std::move(text)) {}
            std::shared_ptr<const std::string> kept;
        };
        return std::make_unique<InlineSource>(std::move(inlineArchive));
    }
    const std::string name = substituteVariables(asNamed);
    const std::optional<ZipMemberName> inZip = zipMemberName(name);
    const std::optional<std::string> file = archiveLocation(inZip ? inZip->zipFile : name, asNamed, request);
    if (!file) return nullptr;
    std::string why;
    std::unique_ptr<ByteSource> source;
    if (inZip) {
        readName = *file + "!" + inZip->member;
        ZipArchives outsideAnyRead;
        std::string note;
        source = (current ? *current->zips : outsideAnyRead)
                     .openMember(*file, inZip->member, currentReadOptions().limits.maxBytes, &why, &note);
        if (!note.empty()) noteRead(readName, note);
        std::error_code error;
        if (!source && std::filesystem::exists(readName, error))
            why += "; \"" + readName + "\" is a file of that whole name, but a name holding \".zip!\" names a member of a zip";
    } else {
        readName = *file;
        source = openRegularFileSource(*file, &why);
    }
    if (!source) reportReadProblem(std::string(request) + ": cannot open \"" + readName + "\": " + why);
    return source;
}

}  // namespace

bool readArchiveFile(const char* name, const char* request, CommentCallback onComment, bool scoped) {
    if (!name) {
        reportReadProblem(std::string(request) + ": no file named");
        return false;
    }
    ReadRequest read;
    std::unique_ptr<ByteSource> source = openArchive(name, request, read.name);
    if (!source) return false;
    read.onComment = onComment;
    std::optional<ExpansionScope> scope;
    if (scoped) scope.emplace();
    readNested(*source, read, nullptr);
    return true;
}

}  // namespace ri::reader
