#include "ReadSession.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <new>

#include "ReadBudget.h"
#include "RibHandles.h"
#include "RibTokenizer.h"
#include "SearchPath.h"

namespace ri::reader {

namespace {

struct Session {
    ReadOptions options;
    Diagnostics* diagnostics;
    ReadBudget* budget;
    int depth;
    Session* outer;
    RibHandles* handles;  // the outermost read's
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
    Session session{taken, &diagnostics, budget, depth, current, current ? current->handles : &handles};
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
    }
    return diagnostics.count();
}

std::uint64_t readArchiveFile(const char* path, const char* request, CommentCallback onComment) {
    if (!path) {
        reportReadProblem(std::string(request) + ": no file named");
        return 1;
    }
    // A name that is not absolute is looked for in the archive search path, where "@",
    // and the path when none is set, stand for the current folder.
    std::string file = path;
    if (path[0] != '/' && path[0] != '\0') {
        const std::vector<std::string> folders = searchFolders("archive", {"."});
        const auto found = std::find_if(folders.begin(), folders.end(), [&](const std::string& folder) {
            std::error_code error;
            return std::filesystem::exists(folder == "." ? file : folder + "/" + file, error);
        });
        if (found != folders.end()) {
            if (*found != ".") file = *found + "/" + file;
        } else if (folders != std::vector<std::string>{"."}) {
            reportReadProblem(std::string(request) + ": cannot open \"" + path +
                              "\": not found in the archive search path \"" + joinedFolders(folders) + "\"");
            return 1;
        }
    }
    std::string why;
    std::unique_ptr<ByteSource> source = openRegularFileSource(file.c_str(), &why);
    if (!source) {
        reportReadProblem(std::string(request) + ": cannot open \"" + file + "\": " + why);
        return 1;
    }
    ReadRequest read;
    read.name = file;
    read.onComment = onComment;
    return readNested(*source, read, nullptr);
}

}  // namespace ri::reader
